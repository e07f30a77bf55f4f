// A short session over the whole window, as a user would run it: types into the boxes of every page,
// clicks the buttons, shows each page, copies both result labels (closing the confirmations), runs one
// short crafting cycle of the clicker through its hot keys, then quits. tests/no_io_check.sh runs it
// under strace to see what the program opens.
//
// On X11 the window gets the program's real desktop back end, as Project1 gives it. The player's keys
// then go through XTest like the clicker's own input: the session synthesises PageUp, PageDown and
// Insert, the server hands them to the program's key grabs, and the cycle's key 1 and clicks follow.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "Unit1.h"
#include "desktop/native.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "scripted_session: %s\n", what);
    std::exit(1);
}

template <class T>
T* child(TForm1& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "scripted_session: no control %s\n", name);
        std::exit(1);
    }
    return found;
}

void typeInto(TForm1& form, const char* name, const char* keys) {
    forms::Edit* box = child<forms::Edit>(form, name);
    box->setFocus();
    box->setSelection(0, static_cast<int>(box->text().size()));
    QTest::keyClicks(box, QString::fromLatin1(keys));
}

// The player taps a key on the keyboard.
void tap(desktop::Desktop& desk, std::uint32_t virtualKey) {
    desk.keyDown(virtualKey);
    desk.keyUp(virtualKey);
}

// Aims at a point and presses a capture key; the capture has to arrive in the box.
void capture(TForm1& form, desktop::Desktop& desk, std::uint32_t key, QPoint at, const char* xBox) {
    desk.setCursorPos({at.x(), at.y()});
    tap(desk, key);
    forms::Edit* box = child<forms::Edit>(form, xBox);
    if (!QTest::qWaitFor([&] { return box->text() == QString::number(at.x()); }, 5000))
        fail("a capture hot key never arrived");
}

// One tool of one second (N = 1, M = 1): Insert presses 1, waits a second and clicks craft all, and a
// second later the cycle ends by itself after one bag click. Both positions lie outside the window,
// on the bare screen, and no box of the window has the focus: the clicks and the key 1 reach no
// control of the program.
void craftOneTool(TForm1& form, desktop::Desktop& desk) {
    const QRect screen = form.screen()->geometry();
    const QPoint craftAll = screen.bottomRight() - QPoint(40, 40);
    const QPoint bagSlot = screen.bottomRight() - QPoint(80, 40);
    if (form.frameGeometry().contains(craftAll) || form.frameGeometry().contains(bagSlot))
        fail("the window covers the whole screen: no room for the clicker's positions");
    capture(form, desk, desktop::kVkPrior, craftAll, "Edit35");
    capture(form, desk, desktop::kVkNext, bagSlot, "Edit37");
    typeInto(form, "Edit39", "1");
    typeInto(form, "Edit40", "1");
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    tap(desk, desktop::kVkInsert);
    // The two number boxes are greyed while a cycle runs.
    const forms::Edit& toolTime = *child<forms::Edit>(form, "Edit39");
    if (!QTest::qWaitFor([&] { return !toolTime.isEnabled(); }, 10000))
        fail("the cycle never started");
    if (!QTest::qWaitFor(
            [&] { return toolTime.isEnabled() && !child<forms::Timer>(form, "tmr5")->enabled(); }, 10000))
        fail("the cycle never ended");
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const desktop::NativeDesktop native = desktop::openNativeDesktop();
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (onX11 && !native.desktop) {
        std::fprintf(stderr, "scripted_session: no desktop back end on X11: %s\n",
                     native.unavailableReason.c_str());
        return 1;
    }
    if (!native.desktop)
        std::fputs("scripted_session: not on X11, the clicker's cycle is left out\n", stderr);
    const auto window = std::make_unique<TForm1>(native.desktop.get());
    TForm1& form = *window;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        fail("the window was never shown");
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);

    // Confirmations and error boxes are closed as soon as they show.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
    });
    closer.start(10);

    auto* pages = child<QTabWidget>(form, "PageControl1");
    const auto show = [&](const char* page) {
        pages->setCurrentWidget(child<QWidget>(form, page));
        QTest::qWait(50);
    };

    show("TabSheet1");
    for (const char* name : {"Edit1", "Edit2", "Edit10", "Edit3", "Edit4"})
        typeInto(form, name, "120");
    for (const char* name : {"Edit5", "Edit6", "Edit7", "Edit8"})
        typeInto(form, name, "3.5");
    QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
    QTest::mouseClick(child<forms::Label>(form, "Label7"), Qt::LeftButton);

    show("TabSheet2");
    for (const char* name : {"Edit9", "Edit11", "Edit12", "Edit13", "Edit19", "Edit20", "Edit21", "Edit22"})
        typeInto(form, name, "12");

    show("ts1");
    if (native.desktop) {
        craftOneTool(form, *native.desktop);
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
    } else {
        for (const char* name : {"Edit39", "Edit40"})
            typeInto(form, name, "1");
    }

    show("ts2");
    typeInto(form, "Edit41", "8.5");
    for (const char* name : {"Edit42", "Edit43", "Edit44", "Edit53"})
        typeInto(form, name, "45");
    QTest::mouseClick(child<QPushButton>(form, "btn1"), Qt::LeftButton);
    QTest::mouseClick(child<forms::Label>(form, "lbl13"), Qt::LeftButton);

    show("TabSheet1");
    QTimer::singleShot(0, &form, &QWidget::close);
    return app.exec();
}
