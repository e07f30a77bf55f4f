#pragma once
// Helpers for widget tests on any widget: checked look-ups of controls by object name and kind, showing a
// window, page switching, and timers kept from ticking by themselves. The window tests use them through
// support/window_fixture.h.
//
// A look-up of a name that is not there, or of a control of another kind, throws MissingControl;
// GoogleTest reports it as the failure of the test with its message, e.g.
//   no forms::Label named "Edit9" in TForm1 (a forms::Edit has that name)
#include <QAnyStringView>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace support {

class MissingControl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message for a look-up that found nothing of the wanted kind.
std::string missingControlMessage(const QObject& owner, const QString& name, const char* wantedKind);

// The child of the given object name and kind (searched recursively, as QObject::findChild does).
template <class T>
T& control(const QObject& owner, QAnyStringView name) {
    const QString objectName = name.toString();
    if (T* found = owner.findChild<T*>(objectName))
        return *found;
    throw MissingControl(missingControlMessage(owner, objectName, T::staticMetaObject.className()));
}

// Shows the window and waits until it is exposed; with activate also until it is the active window
// (keystrokes need the focus, also on a display without a window manager).
::testing::AssertionResult showWindow(QWidget& window, bool activate = false);

// Shows the page of the tab widget that holds the control.
void showPageHolding(QTabWidget& pages, const QWidget& control);

// Keeps timers from ticking by themselves (their timer events are swallowed), so that the test alone
// decides when a tick happens (forms::Timer::tick()); enabled(), interval() and the timers' rules stay the
// real ones.
class FrozenTimers : public QObject {
public:
    void freeze(std::initializer_list<QObject*> timers);

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

// A test name from a row's description: its words in camel case, everything but letters and digits
// dropped ("Tab entry, point gives 0." -> "TabEntryPointGives0").
std::string camelCaseName(std::string_view words);

}  // namespace support
