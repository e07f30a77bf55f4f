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

// openbox on the display, until the object ends.
class WindowManager {
public:
    bool start(const std::string& display) {
        const char* argv[] = {"openbox", "--sm-disable", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        setenv("DISPLAY", display.c_str(), 1);
        const int spawned =
            posix_spawnp(&m_pid, "openbox", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_pid = -1;
            return false;
        }
        return waitUntilManaging(display);
    }
    ~WindowManager() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    // A window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
    static bool waitUntilManaging(const std::string& display) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        bool managing = false;
        for (int attempt = 0; atom != nullptr && attempt < 200 && !managing; ++attempt) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                nullptr);
            managing = property != nullptr && xcb_get_property_value_length(property) > 0;
            std::free(property);
            if (!managing)
                usleep(50000);
        }
        std::free(atom);
        xcb_disconnect(connection);
        return managing;
    }

    pid_t m_pid = -1;
};

TEST(X11Window, TheWholeWindowFrameIncludedFirstShowsCentredOnTheWorkArea) {
    VirtualDisplay display;
    if (!display.start())
        GTEST_SKIP() << "Xvfb is not installed (or did not start)";
    WindowManager manager;
    if (!manager.start(display.name()))
        GTEST_SKIP() << "openbox is not installed (or did not start)";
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
