#pragma once
// The program's edit box: a QLineEdit with the behaviour the pages rely on.
//
// - Change event: `changed` after every change of the text, typed or set by code, and only when the
//   text differs. A handler that writes a box through setText() runs that box's handler at once, nested.
// - Length limit: limits typed, pasted, dropped and input-method text only; code may write longer text.
// - Key press: a handler sees each typed character (control characters included: Backspace 8,
//   Ctrl+A..Ctrl+Z 1..26, Enter 13, Escape 27) before the box takes it and may swallow it by setting the
//   character to 0. Every key event that would put text into the box goes through it and the length
//   limit, whatever modifiers are held: Alt+key and the Windows key type nothing, AltGr characters are
//   typed, a key whose text is several UTF-16 units types them one by one, Ctrl+H and Ctrl+Backspace are
//   Backspace. Keys that produce no character, and paste through the context menu, Shift+Insert or the
//   middle button, are not filtered. The context menu of a box with a key-press handler names no
//   shortcut keys (they come to the handler as characters).
// - Input methods: while one composes, the box's text and selection stay as they were (the composition
//   is drawn at a bare caret, and is no text of the box). Its commit is typed one character at a time
//   through the key-press handler and the length limit.
// - Entering the box with Tab or Backtab selects its whole text.
// - A hidden box keeps its text, events and caret but displays nothing until it is shown again.
#include <QLineEdit>

#include <functional>

namespace forms {

class Edit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int lengthLimit READ lengthLimit WRITE setLengthLimit)

public:
    using KeyPressHandler = std::function<void(Edit& sender, char16_t& key)>;
    using ChangeHandler = std::function<void(Edit& sender)>;

    explicit Edit(QWidget* parent = nullptr);

    // 0 means no limit.
    int lengthLimit() const { return m_lengthLimit; }
    void setLengthLimit(int limit) { m_lengthLimit = limit < 0 ? 0 : limit; }

    // Replaces the text only when it differs (a change event follows at once); no length limit applies.
    // The caret goes to the start of the new text with nothing selected, so the text shows from its
    // start; a handler that wants the caret at the end puts it there (setCaretToEnd).
    void setText(const QString& text);

    int selStart() const;   // characters in front of the caret, or of the selection
    int selLength() const;  // 0 when nothing is selected
    void setCaretToEnd();

    // Handlers run inside the error guard; an error is shown and the box goes on working. A box holds one
    // handler of each kind: a second call replaces the first.
    void onKeyPress(KeyPressHandler handler) { m_keyPress = std::move(handler); }
    void onChange(ChangeHandler handler) { m_change = std::move(handler); }

    // The character a key event types, as a key-press handler sees it; 0 for keys that type nothing.
    static char16_t typedCharacter(const QKeyEvent& event);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs the key-press handler; true when the character is let through.
    bool letThrough(char16_t& key);
    // Runs each UTF-16 unit through the key-press handler and takes the printable ones let through.
    void typeCharacters(const QString& text);
    // Takes a composition drawn at the caret away again.
    void clearPreedit();
    // Inserts user text at the caret, cut to what the length limit leaves room for.
    void insertLimited(const QString& text);
    int roomLeft() const;
    void pasteLimited(bool fromSelection);

    int m_lengthLimit = 0;
    bool m_written = false;       // setText() is replacing the text
    bool m_preeditShown = false;  // an input method's composition is drawn at the caret
    KeyPressHandler m_keyPress;
    ChangeHandler m_change;
};

}  // namespace forms
