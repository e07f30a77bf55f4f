#include "forms/edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <memory>

#include "forms/guard.h"

namespace forms {

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_change)
            guarded([this] { m_change(*this); });
    });
}

void Edit::setText(const QString& text) {
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
}

void Edit::setVisible(bool visible) {
    // A hidden box only carries a value from one step to the next: with nothing to echo, Qt does not lay its
    // text out again on every write, which is most of what a keystroke on the stall page costs.
    setEchoMode(visible ? QLineEdit::Normal : QLineEdit::NoEcho);
    QLineEdit::setVisible(visible);
}

int Edit::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

int Edit::selLength() const { return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0; }

void Edit::setSelection(int start, int length) { QLineEdit::setSelection(start, length); }

void Edit::setCaretToEnd() {
    deselect();
    setCursorPosition(static_cast<int>(text().size()));
}

char16_t Edit::typedCharacter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    if (mods & Qt::AltModifier)
        return 0;
    // Ctrl+letter types the control character, whatever text the platform attaches to the event
    // (QTest gives "v" for Ctrl+V, xcb gives 0x16).
    if ((mods & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
    if (mods & Qt::ControlModifier)
        return 0;
    const QString text = event.text();
    if (text.size() != 1)
        return 0;
    const char16_t c = text.at(0).unicode();
    return c == 0x7F ? 0 : c;
}

bool Edit::letThrough(char16_t& key) {
    if (m_keyPress)
        guarded([&] { m_keyPress(*this, key); });
    return key != 0;
}

int Edit::roomLeft() const {
    if (m_lengthLimit == 0)
        return -1;
    const int kept = static_cast<int>(text().size()) - selLength();
    return m_lengthLimit > kept ? m_lengthLimit - kept : 0;
}

void Edit::insertLimited(const QString& text) {
    QString piece = text;
    const int room = roomLeft();
    if (room >= 0 && piece.size() > room)
        piece.truncate(room);
    if (piece.isEmpty() && !hasSelectedText())
        return;
    insert(piece);
}

void Edit::pasteLimited(bool fromSelection) {
    if (isReadOnly())
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    const QString text = clipboard->text(fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
    if (text.isEmpty() && !hasSelectedText())
        return;
    insertLimited(text);
}

void Edit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char16_t key = typedCharacter(*event);
    if (key == 0 || key == 9) {
        if (event->matches(QKeySequence::Paste)) {  // Shift+Insert: no character, so no filter
            pasteLimited(false);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!letThrough(key))
        return;
    if (key >= 0x20) {
        insertLimited(QString(QChar(key)));
        return;
    }
    if (key == 22) {  // Ctrl+V let through: paste, within the length limit
        pasteLimited(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Edit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (isReadOnly() || commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The preedit part goes to the box as it is; the committed characters are typed one by one.
    QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
    for (const QChar ch : commit) {
        char16_t key = ch.unicode();
        if (letThrough(key) && key >= 0x20)
            insertLimited(QString(QChar(key)));
    }
    QLineEdit::inputMethodEvent(&preeditOnly);
    event->accept();
}

namespace {
// Newer Qt names the standard paste action; Qt 6.4 does not, and there its text (the same translation,
// then a tab and the shortcut) is what tells it apart.
bool isPasteAction(const QAction& action) {
    return action.objectName() == QLatin1String("edit-paste") ||
           action.text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}
}  // namespace

void Edit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (isPasteAction(*action)) {
            action->setObjectName(QStringLiteral("edit-paste"));
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { pasteLimited(false); });
        }
    }
    menu->exec(event->globalPos());
}

void Edit::mouseReleaseEvent(QMouseEvent* event) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard != nullptr && clipboard->supportsSelection() &&
        !isReadOnly()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteLimited(true);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void Edit::dropEvent(QDropEvent* event) {
    if (m_lengthLimit == 0 || isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertLimited(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace forms
