#pragma once
// Page-show events of a tab widget: a page's handler runs when it becomes the shown page, and for the
// page in front when the window first shows. Restoring the window from minimised shows no page anew.
// Connect it after the pages exist: the currentChanged(0) of the first page added is no page show.
#include <QObject>

#include <functional>
#include <map>

class QTabWidget;
class QWidget;

namespace forms {

// A click on a tab gives the focus to the tab bar, as Windows gives it to the page control: Qt would
// move a focus left in a box of the old page into the new page, caret in front of its text, and the
// player's next digit would go into that box. From the bar the arrow keys move between the pages.
void focusTabBarOnClick(QTabWidget& pages);

// The mouse wheel over the tab row changes no page, as on Windows' page control: Qt's tab bar turns the
// pages with it, and a wheel turned on the way to a box would show another page.
void keepPageOnWheel(QTabWidget& pages);

class PageShowEvents : public QObject {
    Q_OBJECT

public:
    using ShowHandler = std::function<void()>;

    // Watches window (for its first show) and pages (for page changes).
    PageShowEvents(QWidget& window, QTabWidget& pages);

    // One handler per page: a second call for the same page replaces the first.
    void onShow(QWidget& page, ShowHandler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageShown(int index);

    QWidget& m_window;
    QTabWidget& m_pages;
    bool m_windowShown = false;
    std::map<QWidget*, ShowHandler> m_handlers;
};

}  // namespace forms
