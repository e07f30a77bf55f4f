// The clicker page's notes on what cannot work here, and where they go on the page.
#include <algorithm>
#include <iterator>

#include "Unit1.h"
#include "forms/label.h"
#include "forms/on_resize.h"
#include "forms/text.h"
#include "look/look.h"
#include "ui_Unit1.h"

// Red like the page's other warnings. Its text is also its accessible name, so a screen reader reads it.
void TForm1::addClickerNote(const char* name, std::string_view text) {
    auto* note = new forms::Label(ui->ts1);
    note->setObjectName(QString::fromLatin1(name));
    note->setAutoSize(false);
    note->setWordWrap(true);
    note->setTextColor(look::namedColor(QStringLiteral("red")));
    note->setCaption(forms::qstr(text));
    note->setAccessibleName(forms::qstr(text));
    // A child made while the page is on screen stays hidden unless shown itself.
    note->show();
    if (!m_notesFollowPage)
        forms::onResize(*ui->ts1, [this] { layClickerNotes(); });
    m_notesFollowPage = true;
    m_clickerNotes.push_back(note);
    layClickerNotes();
}

bool TForm1::setClickerNote(const char* name, std::string_view text) {
    const QString objectName = QString::fromLatin1(name);
    const auto shown =
        std::find_if(m_clickerNotes.begin(), m_clickerNotes.end(),
                     [&](const forms::Label* note) { return note->objectName() == objectName; });
    if (shown == m_clickerNotes.end() ? text.empty() : (*shown)->caption() == forms::qstr(text))
        return false;
    if (shown != m_clickerNotes.end()) {
        delete *shown;
        m_clickerNotes.erase(shown);
    }
    if (text.empty())
        layClickerNotes();
    else
        addClickerNote(name, text);
    return true;
}

// The page has room under the three group boxes on the left and, where the usage text ends early enough,
// under it on the right. The notes go there in order, each as tall as its wrapped text; where they do not
// fit in the page's own characters they take smaller ones, down to three pixels smaller.
void TForm1::layClickerNotes() {
    struct Room {
        int left, top, width;
    };
    const int gap = 2;
    const int bottom = ui->ts1->height();
    const Room rooms[] = {{ui->grp3->x(), ui->grp3->geometry().bottom() + 1 + gap, ui->grp3->width()},
                          {ui->lbl6->x(), ui->lbl6->geometry().bottom() + 1 + gap, ui->lbl6->width()}};
    const int pagePixels = ui->ts1->font().pixelSize();
    const int pixelSizes[] = {pagePixels, pagePixels - 1, pagePixels - 2, pagePixels - 3};
    for (const int pixels : pixelSizes) {
        int tops[] = {rooms[0].top, rooms[1].top};
        bool placed = true;
        for (forms::Label* note : m_clickerNotes) {
            QFont font = note->font();
            font.setPixelSize(pixels);
            note->setFont(font);
            std::size_t room = 0;
            while (room < std::size(rooms) && tops[room] + note->heightForWidth(rooms[room].width) > bottom)
                ++room;
            if (room == std::size(rooms)) {
                // Nowhere left: under the group boxes all the same, the last size being the smallest.
                room = 0;
                placed = false;
            }
            const int height = note->heightForWidth(rooms[room].width);
            note->setGeometry(rooms[room].left, tops[room], rooms[room].width, height);
            tops[room] += height + gap;
        }
        if (placed)
            return;
    }
}
