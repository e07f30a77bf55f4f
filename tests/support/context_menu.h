#pragma once
// Opens a widget's context menu as a right click does and triggers the action of the given object
// name from inside the menu's own event loop. False when the menu had no such enabled action.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

inline bool triggerContextMenuAction(QWidget& widget, const QString& actionName) {
    bool triggered = false;
    QTimer inMenu;  // destroyed with this frame, so it never fires after the menu is gone
    inMenu.setSingleShot(true);
    QObject::connect(&inMenu, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions())
            if (action->objectName() == actionName && action->isEnabled()) {
                action->trigger();
                triggered = true;
            }
        menu->close();
    });
    inMenu.start(0);
    const QPoint at(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
    // Closing the popup can leave the window inactive; the next keystrokes need it active again.
    QWidget* window = widget.window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
    }
    return triggered;
}
