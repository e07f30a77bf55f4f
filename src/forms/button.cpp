#include "forms/button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace forms {

namespace {
class EnterPresses : public QObject {
public:
    explicit EnterPresses(QPushButton& button) : QObject(&button), m_button(button) {
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || mods != Qt::NoModifier)
            return false;
        if (m_button.isEnabled())
            m_button.click();
        return true;
    }

private:
    QPushButton& m_button;
};
}  // namespace

void pressOnEnter(QPushButton& button) { new EnterPresses(button); }

}  // namespace forms
