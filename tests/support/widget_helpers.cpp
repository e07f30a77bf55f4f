#include "support/widget_helpers.h"

#include <QTest>

#include <QMetaObject>

#include <cctype>

namespace support {

std::string missingControlMessage(const QObject& owner, const QString& name, const char* wantedKind) {
    std::string message = std::string("no ") + wantedKind + " named \"" + name.toStdString() + "\" in " +
                          owner.metaObject()->className();
    if (const QObject* other = owner.findChild<QObject*>(name))
        message += std::string(" (a ") + other->metaObject()->className() + " has that name)";
    return message;
}

::testing::AssertionResult showWindow(QWidget& window, bool activate) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return ::testing::AssertionFailure() << "the window was not exposed";
    if (activate) {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return ::testing::AssertionFailure() << "the window did not become active";
    }
    return ::testing::AssertionSuccess();
}

void showPageHolding(QTabWidget& pages, const QWidget& control) {
    for (int i = 0; i < pages.count(); ++i)
        if (pages.widget(i)->isAncestorOf(&control))
            pages.setCurrentIndex(i);
}

void FrozenTimers::freeze(std::initializer_list<QObject*> timers) {
    for (QObject* timer : timers)
        timer->installEventFilter(this);
}

std::string camelCaseName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

}  // namespace support
