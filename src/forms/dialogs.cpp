#include "forms/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include "look/caption_label.h"
#include "look/caption_numbers.h"
#include "look/window_style.h"

namespace forms {

namespace {
QString& titleStore() {
    static QString title;
    return title;
}

// Windows widens a message box to its caption; Qt sizes it to its text, and the title bar then cuts the
// application title. The caption's width in the title-bar font (bold, as most window managers draw it),
// with room for the icon and the title-bar buttons (the numbers: look/caption_numbers.h).
int titleWidth(const QMessageBox& box) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    namespace numbers = look::caption_numbers;
    const int barHeight = qMax(box.style()->pixelMetric(QStyle::PM_TitleBarHeight),
                               metrics.height() + numbers::kTitleBarPadding);
    return metrics.horizontalAdvance(box.windowTitle()) + numbers::kTitleBarButtonRoom * barHeight;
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
    label->setText(text);
    label->setMinimumSize(label->sizeHint());
    grid.removeWidget(original);
    original->hide();
    grid.addWidget(label, row, column, rows, columns);
}

void showBox(QMessageBox::Icon icon, const QString& text) {
    QWidget* window = owner();
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, window);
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
