#include "forms/on_resize.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace forms {

namespace {
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget& watched, std::function<void()> action)
        : QObject(&watched), m_action(std::move(action)) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};
}  // namespace

void onResize(QWidget& watched, std::function<void()> action) { new ResizeWatch(watched, std::move(action)); }

}  // namespace forms
