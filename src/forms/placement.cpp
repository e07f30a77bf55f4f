#include "forms/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace forms {

namespace {

QMargins frameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

class Centring : public QObject {
public:
    explicit Centring(QWidget& window) : QObject(&window), m_window(window) {
        window.installEventFilter(this);
    }

    void place() {
        const QMargins margins = frameMargins(m_window);
        if (m_placed && margins == m_margins)
            return;
        const QScreen* screen =
            m_window.screen() != nullptr ? m_window.screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        QRect wanted(QPoint(), m_window.size().grownBy(margins));
        wanted.moveCenter(screen->availableGeometry().center());
        // A window's move places its frame.
        m_window.move(wanted.topLeft());
        m_placed = true;
        m_margins = margins;
        if (!margins.isNull())
            m_window.removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
                place();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_placed = false;
    QMargins m_margins;
};

}  // namespace

void centreOnScreen(QWidget& window) { (new Centring(window))->place(); }

}  // namespace forms
