#include "forms/pages.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "forms/guard.h"

namespace forms {

void focusTabBarOnClick(QTabWidget& pages) {
    // Qt gives a click focus to the widget pressed before the press reaches it, so before the page
    // changes; the bar's own policy takes the focus by Tab only.
    pages.tabBar()->setFocusPolicy(Qt::StrongFocus);
}

namespace {

class SwallowWheel : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void keepPageOnWheel(QTabWidget& pages) {
    QTabBar* bar = pages.tabBar();
    bar->installEventFilter(new SwallowWheel(bar));
}

PageShowEvents::PageShowEvents(QWidget& window, QTabWidget& pages)
    : QObject(&window), m_window(window), m_pages(pages) {
    window.installEventFilter(this);
    connect(&pages, &QTabWidget::currentChanged, this, &PageShowEvents::pageShown);
}

void PageShowEvents::onShow(QWidget& page, ShowHandler handler) { m_handlers[&page] = std::move(handler); }

bool PageShowEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Show && !event->spontaneous() && !m_windowShown) {
        m_windowShown = true;
        pageShown(m_pages.currentIndex());
    }
    return QObject::eventFilter(watched, event);
}

void PageShowEvents::pageShown(int index) {
    const auto it = m_handlers.find(m_pages.widget(index));
    if (it != m_handlers.end() && it->second)
        guarded([&] { it->second(); });
}

}  // namespace forms
