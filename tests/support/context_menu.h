#pragma once
// Opens a widget's context menu as a right click does and acts on it from inside the menu's own event
// loop, then closes it.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace support {

inline void inContextMenu(QWidget& widget, const std::function<void(QMenu&)>& act) {
    QTimer inMenu;  // destroyed with this frame, so it never fires after the menu is gone
    inMenu.setSingleShot(true);
    QObject::connect(&inMenu, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        act(*menu);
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
}

// Triggers the enabled action of the given object name; false when the menu had none.
inline bool triggerContextMenuAction(QWidget& widget, const QString& actionName) {
    bool triggered = false;
    inContextMenu(widget, [&](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->objectName() == actionName && action->isEnabled()) {
                action->trigger();
                triggered = true;
            }
    });
    return triggered;
}

// Triggers the enabled entry whose text, shortcut left out, is the given one; false when there is none.
inline bool triggerContextMenuEntry(QWidget& widget, const QString& text) {
    bool triggered = false;
    inContextMenu(widget, [&](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->text().section(QLatin1Char('\t'), 0, 0) == text && action->isEnabled()) {
                action->trigger();
                triggered = true;
            }
    });
    return triggered;
}

// The entries as the menu shows them, separators left out: the text, and a tab and the shortcut where
// the menu shows one (in the text, or as the action's own shortcut).
inline QStringList contextMenuTexts(QWidget& widget) {
    QStringList texts;
    inContextMenu(widget, [&](QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            QString text = action->text();
            if (!action->shortcut().isEmpty())
                text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
            texts << text;
        }
    });
    return texts;
}

}  // namespace support
