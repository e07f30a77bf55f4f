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
#include "shell/control_characters.h"

namespace forms {

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_written) {
            // As a Windows edit box after its text is set: the start shows, however long the text, and
            // the change handler sees the caret there.
            m_written = false;
            setCursorPosition(0);
        }
        if (m_change)
            guarded([this] { m_change(*this); });
    });
}

void Edit::setText(const QString& text) {
    if (text == QLineEdit::text())
        return;
    m_written = true;
    QLineEdit::setText(text);
    m_written = false;
}

void Edit::setVisible(bool visible) {
    // A hidden box only carries a value from one step to the next: with nothing to echo, Qt does not lay its
    // text out again on every write, which is most of what a keystroke on the stall page costs.
    setEchoMode(visible ? QLineEdit::Normal : QLineEdit::NoEcho);
    QLineEdit::setVisible(visible);
}

int Edit::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

int Edit::selLength() const { return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0; }

void Edit::setCaretToEnd() {
    deselect();
    setCursorPosition(static_cast<int>(text().size()));
}

namespace {

// Alt or the Windows key, as a shortcut: a key pressed with them types nothing in an edit box. Ctrl and Alt
// together are AltGr as Windows reports it, and what AltGr types is typed (on X11 AltGr comes as a level of
// the key, without Alt).
bool shortcutModifiers(Qt::KeyboardModifiers mods) {
    const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
    return (mods & (Qt::AltModifier | Qt::MetaModifier)) && !altGr;
}

bool printable(char16_t c) { return c >= 0x20 && c != 0x7F; }

}  // namespace

char16_t Edit::typedCharacter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    switch (event.key()) {
    case Qt::Key_Backspace:  // Ctrl+Backspace and Shift+Backspace too
        return shortcutModifiers(mods) ? 0 : shell::kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return shell::kEnter;
    case Qt::Key_Escape:
        return shell::kEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return shell::kTab;
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    if (shortcutModifiers(mods))
        return 0;
    // Ctrl+letter types the control character, whatever text the platform attaches to the event
    // (QTest gives "v" for Ctrl+V, xcb gives 0x16).
    const bool ctrlOnly = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (ctrlOnly && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
    if (ctrlOnly)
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

void Edit::typeCharacters(const QString& text) {
    for (const QChar ch : text) {
        char16_t key = ch.unicode();
        if (letThrough(key) && printable(key))
            insertLimited(QString(QChar(key)));
    }
}

void Edit::clearPreedit() {
    if (!m_preeditShown)
        return;
    m_preeditShown = false;
    // QLineEdit removes the selected text when a composition changes; one made since (with the mouse)
    // is put back as it was.
    const int start = selStart(), length = selLength();
    const bool caretInFront = length > 0 && cursorPosition() == start;
    if (length > 0)
        deselect();
    QInputMethodEvent clear;
    QLineEdit::inputMethodEvent(&clear);
    if (length > 0) {
        if (caretInFront)
            QLineEdit::setSelection(start + length, -length);
        else
            QLineEdit::setSelection(start, length);
    }
}

void Edit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    const bool typesText =
        event->key() == Qt::Key_Backspace || (!text.isEmpty() && printable(text.at(0).unicode()));
    if (typesText && shortcutModifiers(event->modifiers())) {
        // Types nothing (QLineEdit would insert the text, or undo on Alt+Backspace); the window may
        // still use the key.
        event->ignore();
        return;
    }
    char16_t key = typedCharacter(*event);
    if (key == 0 && typesText) {
        // A key whose text is more than one UTF-16 unit (a character beyond the basic plane, a dead key
        // that did not combine): each unit is typed, as Windows sends them. Ctrl with a key that is no
        // letter types nothing.
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (text.size() > 1 && !((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))) {
            event->accept();
            typeCharacters(text);
        } else {
            event->ignore();
        }
        return;
    }
    if (key == 0 || key == shell::kTab) {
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
    if (printable(key)) {
        insertLimited(QString(QChar(key)));
        return;
    }
    if (key == shell::kCtrlV) {  // let through: paste, within the length limit
        pasteLimited(false);
        return;
    }
    if (key == shell::kBackspace) {  // the selection, or the character in front of the caret
        backspace();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Entering by Tab selects the whole text (Qt does that), and so does the focus that the program puts
// into a box: a caret the player did not place would turn the next digit into a different number.
void Edit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::OtherFocusReason)
        selectAll();
}

void Edit::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    event->accept();
    // The pre-edit is no text of the box. QLineEdit would remove the selection as soon as a composition
    // starts, so it is shown only at a bare caret, where showing it changes nothing.
    const bool showPreedit = !hasSelectedText();
    clearPreedit();
    // The committed characters are typed one by one, as if keyed; a character let through replaces the
    // selection, a swallowed one leaves text and selection as they were.
    typeCharacters(event->commitString());
    if (showPreedit && !hasSelectedText() && !event->preeditString().isEmpty()) {
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&preedit);
        m_preeditShown = true;
    }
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
    // A box with a key-press handler hands Ctrl+Z, X, C, V and A to it as characters, and the program's
    // filters swallow them all: the menu names no shortcut that does nothing here.
    const bool filtered = m_keyPress && !isReadOnly();
    for (QAction* action : menu->actions()) {
        if (filtered) {
            action->setText(action->text().section(QLatin1Char('\t'), 0, 0));
            action->setShortcut(QKeySequence());
        }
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
