// The clicker with the real X11 back end, on an X server of its own (Xvfb, skipped where it is not
// installed). A second X client plays the player and the game: it sends the hot keys through XTest,
// moves the pointer, and records with a window over the whole screen which key and button events the
// server hands to the game, and where. Timing is checked only from below (the waits must have happened),
// never from above, so a slow machine passes.
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "desktop/native.h"
#include "forms/edit.h"
#include "forms/timer.h"

extern char** environ;

namespace {

constexpr xcb_keysym_t kPrior = 0xff55, kNext = 0xff56, kInsert = 0xff63, kHome = 0xff50, kKpPrior = 0xff9a,
                       kNumLock = 0xff7f, kOne = 0x31;

// Xvfb on a free display number, for the life of the test process.
class VirtualDisplay {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                              "1024x768x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Neither output may stay tied to the test's: an Xvfb outliving a crashed test would keep ctest
        // waiting on the pipe.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            m_pid = -1;
            return false;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        m_name = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

struct Input {
    std::uint8_t type;    // XCB_KEY_PRESS, XCB_KEY_RELEASE, XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE
    std::uint8_t detail;  // keycode or button
    std::int16_t x, y;    // pointer on the root window
    std::uint32_t time;   // server milliseconds
};

// The player's hands and the game's window: an X client of its own.
class Player {
public:
    explicit Player(const std::string& display) {
        int screenNumber = 0;
        m_connection = xcb_connect(display.c_str(), &screenNumber);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_screen = it.data;
        m_keySymbols = xcb_key_symbols_alloc(m_connection);
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                               XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 0, 0,
                          m_screen->width_in_pixels, m_screen->height_in_pixels, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_connection, m_window);
        focusGame();
    }
    ~Player() {
        xcb_key_symbols_free(m_keySymbols);
        xcb_disconnect(m_connection);
    }

    xcb_keycode_t keycode(xcb_keysym_t keysym) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_keySymbols, keysym);
        const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
        std::free(codes);
        return code;
    }

    void tap(xcb_keycode_t code) {
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void tapKey(xcb_keysym_t keysym) { tap(keycode(keysym)); }

    void moveTo(std::int16_t x, std::int16_t y) {
        xcb_warp_pointer(m_connection, XCB_NONE, m_screen->root, 0, 0, 0, 0, x, y);
        sync();
    }

    // The game's window on top of every other (the program's window too) and with the keyboard focus.
    void focusGame() {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        sync();
    }

    // The player clicks into another window (the program's own): it gets the keyboard focus.
    void focus(xcb_window_t window) {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        sync();
    }

    std::uint16_t modifierState() {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_screen->root), nullptr);
        const std::uint16_t state = reply != nullptr ? reply->mask & 0xff : 0;
        std::free(reply);
        return state;
    }

    // Holds a key as another program would; false when that fails.
    bool grab(xcb_keycode_t code) {
        xcb_generic_error_t* error =
            xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 1, m_screen->root, 0, code,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

    // Gives a keycode without symbols the keysym, as a keyboard layout change would.
    xcb_keycode_t mapSpareKeycodeTo(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, static_cast<xcb_keycode_t>(first),
                                     static_cast<std::uint8_t>(count)),
            nullptr);
        if (reply == nullptr)
            return 0;
        const int perKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        xcb_keycode_t spare = 0;
        for (int i = count - 1; i >= 0 && spare == 0; --i) {
            bool empty = true;
            for (int j = 0; j < perKeycode; ++j)
                empty = empty && keysyms[i * perKeycode + j] == 0;
            if (empty)
                spare = static_cast<xcb_keycode_t>(first + i);
        }
        if (spare != 0) {
            std::vector<xcb_keysym_t> row(static_cast<std::size_t>(perKeycode), 0);
            row[0] = keysym;
            xcb_change_keyboard_mapping(m_connection, 1, spare, static_cast<std::uint8_t>(perKeycode),
                                        row.data());
            sync();
        }
        std::free(reply);
        return spare;
    }

    // Every key and button event the game's window has received so far.
    std::vector<Input> received() {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const std::uint8_t type = event->response_type & 0x7f;
            if (type >= XCB_KEY_PRESS && type <= XCB_BUTTON_RELEASE) {
                auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);  // same layout for all four
                m_received.push_back({type, e->detail, e->root_x, e->root_y, e->time});
            }
            std::free(event);
        }
        return m_received;
    }
    void forget() {
        received();
        m_received.clear();
    }

private:
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen;
    xcb_key_symbols_t* m_keySymbols;
    xcb_window_t m_window;
    std::vector<Input> m_received;
};

struct NoReceiver : desktop::HotKeyReceiver {
    void hotKey(std::int32_t) noexcept override {}
};

class X11ClickerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_display = std::make_unique<VirtualDisplay>();
        if (!s_display->start()) {
            s_display.reset();
            return;
        }
        setenv("DISPLAY", s_display->name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "x11_clicker_test";
        static char* argv[] = {name, nullptr};
        s_application = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() {
        s_application.reset();
        s_display.reset();
    }

    void SetUp() override {
        if (!s_display)
            GTEST_SKIP() << "Xvfb is not installed (or did not start)";
        m_native = desktop::openNativeDesktop();
        ASSERT_TRUE(m_native.desktop) << m_native.unavailableReason;
        m_player = std::make_unique<Player>(s_display->name());
    }

    std::unique_ptr<TForm1> openWindow() {
        auto form = std::make_unique<TForm1>(*m_native.desktop);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        m_player->focusGame();
        return form;
    }

    static QString text(TForm1& form, const char* box) {
        return form.findChild<forms::Edit*>(QString::fromLatin1(box))->text();
    }

    static inline std::unique_ptr<VirtualDisplay> s_display;
    static inline std::unique_ptr<QApplication> s_application;
    desktop::NativeDesktop m_native;
    std::unique_ptr<Player> m_player;
};

TEST_F(X11ClickerTest, HotKeysFromAnotherClientReachTheWindowAlsoWithNumLockOn) {
    auto form = openWindow();
    Player& player = *m_player;

    player.moveTo(101, 202);
    player.tapKey(kPrior);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == "101"; }));
    EXPECT_EQ(text(*form, "Edit36"), "202");

    player.tapKey(kNumLock);
    ASSERT_NE(player.modifierState(), 0) << "NumLock is on";
    player.moveTo(303, 404);
    player.tapKey(kNext);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit37") == "303"; }))
        << "PageDown with NumLock on";
    EXPECT_EQ(text(*form, "Edit38"), "404");

    // The keypad's 9 types a digit while NumLock is on and acts as PageUp while it is off.
    player.moveTo(5, 6);
    player.tapKey(kKpPrior);
    QTest::qWait(300);
    EXPECT_EQ(text(*form, "Edit35"), "101");
    player.tapKey(kNumLock);
    ASSERT_EQ(player.modifierState(), 0);
    player.tapKey(kKpPrior);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == "5"; })) << "keypad PageUp";

    // A changed keyboard mapping is followed: a key newly carrying PageDown is a hot key at once.
    const xcb_keycode_t spare = player.mapSpareKeycodeTo(kNext);
    ASSERT_NE(spare, 0);
    player.moveTo(7, 8);
    // The change reaches the program some time after it is made; until then the key goes to the game.
    bool remapped = false;
    for (int attempt = 0; attempt < 40 && !remapped; ++attempt) {
        player.tap(spare);
        remapped = QTest::qWaitFor([&] { return text(*form, "Edit37") == "7"; }, 250);
    }
    EXPECT_TRUE(remapped) << "remapped PageDown";

    // The hot keys belong to the program: besides NumLock (and the remapped key before the change
    // arrived) the game saw only the keypad digit.
    const xcb_keycode_t keypad = player.keycode(kKpPrior);
    std::vector<std::uint8_t> keys;
    const xcb_keycode_t numLock = player.keycode(kNumLock);
    for (const Input& input : player.received())
        if (input.type == XCB_KEY_PRESS && input.detail != numLock && input.detail != spare)
            keys.push_back(input.detail);
    EXPECT_EQ(keys, std::vector<std::uint8_t>{keypad});
}

TEST_F(X11ClickerTest, AKeyAnotherClientHoldsIsAFailedRegistration) {
    ASSERT_TRUE(m_player->grab(m_player->keycode(kHome)));
    desktop::Desktop& desk = *m_native.desktop;
    NoReceiver first, second;
    EXPECT_FALSE(desk.registerHotKey(first, 1, 0, desktop::kVkHome));
    EXPECT_TRUE(desk.registerHotKey(first, 2, 0, desktop::kVkPrior));
    EXPECT_FALSE(desk.registerHotKey(second, 3, 0, desktop::kVkPrior)) << "taken by another window of ours";
    desk.releaseHotKeys(first);
    EXPECT_TRUE(desk.registerHotKey(second, 3, 0, desktop::kVkPrior));
    desk.releaseHotKeys(second);

    // A window whose Home is taken still gets the other keys.
    auto form = openWindow();
    m_player->moveTo(11, 12);
    m_player->tapKey(kPrior);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == "11"; }));
}

TEST_F(X11ClickerTest, TheCycleClicksWhereCapturedInTheTimelineOrder) {
    auto form = openWindow();
    Player& player = *m_player;
    const std::int16_t craftX = 150, craftY = 120, bagX = 400, bagY = 300;
    // The capture reads the pointer when the key is handled: wait for it before moving on.
    player.moveTo(craftX, craftY);
    player.tapKey(kPrior);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == QString::number(craftX); }));
    player.moveTo(bagX, bagY);
    player.tapKey(kNext);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit37") == QString::number(bagX); }));
    form->findChild<forms::Edit*>(QStringLiteral("Edit39"))->setText("1");
    form->findChild<forms::Edit*>(QStringLiteral("Edit40"))->setText("2");
    player.moveTo(0, 0);
    player.focusGame();
    player.forget();

    player.tapKey(kInsert);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ClickerState == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ClickerState == 2 && !form->tmr5->enabled(); }, 30000));

    // N = 1, M = 2: key 1, craft all, a bag click; the renewal's key 1 and craft all; a last bag click
    // unless the end's tick came first in that second.
    const std::uint8_t one = player.keycode(kOne);
    struct Expected {
        std::uint8_t type, detail;
        std::int16_t x, y;
    };
    std::vector<Expected> expected = {
        {XCB_KEY_PRESS, one, -1, -1},          {XCB_KEY_RELEASE, one, -1, -1},
        {XCB_BUTTON_PRESS, 1, craftX, craftY}, {XCB_BUTTON_RELEASE, 1, craftX, craftY},
        {XCB_BUTTON_PRESS, 3, bagX, bagY},     {XCB_BUTTON_RELEASE, 3, bagX, bagY},
        {XCB_KEY_PRESS, one, -1, -1},          {XCB_KEY_RELEASE, one, -1, -1},
        {XCB_BUTTON_PRESS, 1, craftX, craftY}, {XCB_BUTTON_RELEASE, 1, craftX, craftY},
        {XCB_BUTTON_PRESS, 3, bagX, bagY},     {XCB_BUTTON_RELEASE, 3, bagX, bagY},
    };
    const std::vector<Input> seen = player.received();
    std::string trace;
    for (const Input& input : seen)
        trace += std::to_string(input.type) + "/" + std::to_string(input.detail) + "@" +
                 std::to_string(input.x) + "," + std::to_string(input.y) + " t" + std::to_string(input.time) +
                 "  ";
    ASSERT_TRUE(seen.size() == expected.size() || seen.size() == expected.size() - 2) << trace;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].detail, expected[i].detail);
        if (expected[i].x >= 0) {
            EXPECT_EQ(seen[i].x, expected[i].x);
            EXPECT_EQ(seen[i].y, expected[i].y);
        }
    }
    // The waits happened: 1 s before the start's click, 2 s between the renewal's key and its click.
    EXPECT_GE(seen[2].time - seen[0].time, 950u);
    EXPECT_GE(seen[8].time - seen[6].time, 1950u);
    EXPECT_GE(seen[4].time - seen[2].time, 950u) << "the first bag click a second after craft all";
}

TEST_F(X11ClickerTest, TheProgramsOwnBoxesNeverSeeTheHotKeys) {
    auto form = openWindow();
    auto* box = form->findChild<forms::Edit*>(QStringLiteral("Edit39"));
    box->setText("12");
    form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);  // the clicker's page
    box->setFocus();
    m_player->focus(static_cast<xcb_window_t>(form->winId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus() && form->isActiveWindow(); }));
    box->setCursorPosition(0);
    form->ClickerState = 1;  // as while crafting; the stop sets it to 2
    m_player->tapKey(kHome);
    m_player->tapKey(0xffff);  // Delete: stops the clicker instead of deleting the "1"
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ClickerState == 2; }));
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(box->cursorPosition(), 0) << "Home never reached the box either";
}

}  // namespace
