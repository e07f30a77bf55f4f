#include "forms/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

#include "look/caption_label.h"
#include "look/caption_layout.h"
#include "look/caption_numbers.h"
#include "look/window_style.h"

namespace forms {

namespace {
// The widest text of a box that belongs to no window: as wide as the program's window.
constexpr int kWidestText = 563;

QString& titleStore() {
    static QString title;
    return title;
}

// A font given in points at the size it has at 96 dpi, in pixels: the window's own text is given in
// pixels and grows only with the window's scale, so a box sized from a point size would grow with the
// desktop's resolution (Xft.dpi, a platform theme's font setting, Windows' 125 %) where the window does
// not.
QFont atWindowScale(QFont font) {
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
    return font;
}

// Windows widens a message box to its caption; Qt sizes it to its text, and the title bar then cuts the
// application title. The caption's width in the title-bar font (bold, as most window managers draw it),
// with room for the icon and the title-bar buttons (the numbers: look/caption_numbers.h). Counted in the
// window's units by the caption layout's rules: the font engine's measures and the style's title-bar
// height change with the screen's scale (Wine's at 200 % gave a tenth less), the window's do not.
int titleWidth(const QMessageBox& box) {
    QFont font = atWindowScale(QApplication::font("QMdiSubWindowTitleBar"));
    font.setBold(true);
    const look::CaptionLayout title(box.windowTitle(), font);
    namespace numbers = look::caption_numbers;
    return title.size().width() +
           numbers::kTitleBarButtonRoom * (title.metrics().pitch + numbers::kTitleBarPadding);
}

// The window a box belongs to: the program's window in front, else its main window (a timer's box
// opens while the game is in front). Owned, the box stays above that window, as Windows keeps an owned
// box, and gets no task-bar button of its own.
QWidget* owner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

// The text as the box shows it, no wider than width: a quoted text (an error names what was typed, which
// may be thousands of digits long) gives up its middle to an ellipsis, so that the explanation around it
// stays whole. Anything else is shown as it is.
QString fittedText(const QString& text, const QFont& font, int width) {
    const auto fits = [&](const QString& candidate) {
        return look::CaptionLayout(candidate, font).size().width() <= width;
    };
    const qsizetype open = text.indexOf(QLatin1Char('\''));
    const qsizetype close = text.lastIndexOf(QLatin1Char('\''));
    if (open < 0 || close <= open + 1 || fits(text))
        return text;
    const QString quoted = text.mid(open + 1, close - open - 1);
    // A cut never falls between the two halves of a surrogate pair.
    const auto head = [&](qsizetype n) {
        if (n > 0 && n < quoted.size() && quoted.at(n).isLowSurrogate())
            --n;
        return quoted.left(n);
    };
    const auto tail = [&](qsizetype n) {
        if (n > 0 && n < quoted.size() && quoted.at(quoted.size() - n).isLowSurrogate())
            --n;
        return quoted.right(n);
    };
    const auto shortened = [&](qsizetype kept) {
        return text.left(open + 1) + head(kept - kept / 2) + QChar(0x2026) + tail(kept / 2) + text.mid(close);
    };
    // The most characters of the quoted text that fit.
    qsizetype low = 0, high = quoted.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(shortened(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return shortened(low);
}

// The message in a caption label, measured and drawn with the caption layout as the window's
// captions are: solid strokes under Wine, where Qt's label smooths the Chinese strokes into pale grey.
// Qt's label stays, hidden, for what reads the box's text.
void showTextAsTheWindowDoes(QMessageBox& box, QGridLayout& grid, const QString& text) {
    auto* original = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const int index = original != nullptr ? grid.indexOf(original) : -1;
    if (index < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid.getItemPosition(index, &row, &column, &rows, &columns);
    auto* label = new look::CaptionLabel(&box);
    label->setObjectName(QStringLiteral("messageText"));
    label->setAlignment(original->alignment());
    label->setContentsMargins(original->contentsMargins());
    // No wider than the window the box belongs to.
    const QWidget* window = box.parentWidget();
    label->setText(fittedText(text, box.font(), window != nullptr ? window->width() : kWidestText));
    label->setMinimumSize(label->sizeHint());
    grid.removeWidget(original);
    original->hide();
    grid.addWidget(label, row, column, rows, columns);
}

void showBox(QMessageBox::Icon icon, const QString& text) {
    QWidget* window = owner();
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, window);
    // The text and the button in the window's font, so that the box is at the window's scale.
    box.setFont(window != nullptr ? window->font() : atWindowScale(QApplication::font("QMessageBox")));
    // The program's icon in the title bar, where a window manager draws one.
    box.setWindowIcon(window != nullptr ? window->windowIcon() : QApplication::windowIcon());
    // A plain button, as Windows draws it: desktop themes give the standard buttons an icon, and GTK's a
    // mnemonic ("确定(O)").
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setIcon(QIcon());
    ok->setText(QString::fromUtf8("确定"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // A fixed frame, as a Windows message box has: without the hint Qt gives it a sizing border there,
    // and dragging that border leaves a black area.
    box.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid != nullptr)
        showTextAsTheWindowDoes(box, *grid, text);
    // In the buttons' row, which a zero-height item leaves as it is.
    if (grid != nullptr)
        grid->addItem(new QSpacerItem(titleWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount() - 1, 0, 1, grid->columnCount());
    // Its button's caption laid out and drawn as the window's buttons are.
    look::applyWindowStyle(box);
    box.exec();
}
}  // namespace

// Not Qt's application display name: on X11 Qt appends that to every window caption.
void setApplicationTitle(const QString& title) { titleStore() = title; }

QString applicationTitle() { return titleStore(); }

void showMessage(const QString& text) { showBox(QMessageBox::NoIcon, text); }

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message) { showBox(QMessageBox::Critical, errorBoxText(message)); }

}  // namespace forms
