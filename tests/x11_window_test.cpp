// The window on a real X server under a real window manager (Xvfb and openbox; skipped where either is
// missing): where it first shows, frame included.
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Unit1.h"
#include "support/virtual_display.h"

namespace {

TEST(X11Window, TheWholeWindowFrameIncludedFirstShowsCentredOnTheWorkArea) {
    support::VirtualDisplay display;
    if (!display.start())
        GTEST_SKIP() << "Xvfb is not installed (or did not start)";
    support::WindowManager manager;
    if (!manager.start(display.name()))
        GTEST_SKIP() << "openbox is not installed (or did not start)";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "x11_window_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The frame is known once the manager has framed the window; then the window is placed again.
    const QRect area = form.screen()->availableGeometry();
    const auto centred = [&] {
        const QRect frame = form.frameGeometry();
        return frame != form.geometry() && std::abs(frame.center().x() - area.center().x()) <= 1 &&
               std::abs(frame.center().y() - area.center().y()) <= 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, 10000));
    const QRect frame = form.frameGeometry();
    EXPECT_GT(frame.height(), form.height()) << "framed, with a title bar";
    EXPECT_NEAR(frame.left() - area.left(), area.right() - frame.right(), 1);
    EXPECT_NEAR(frame.top() - area.top(), area.bottom() - frame.bottom(), 1);
    EXPECT_EQ(form.size(), QSize(563, 310)) << "the client area keeps its size";

    // A move by the user afterwards stays where the user put it.
    QTest::qWait(300);
    form.move(frame.topLeft() + QPoint(40, 30));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form.frameGeometry().topLeft() == frame.topLeft() + QPoint(40, 30); }));
    QTest::qWait(300);
    EXPECT_EQ(form.frameGeometry().topLeft(), frame.topLeft() + QPoint(40, 30));
}

}  // namespace
