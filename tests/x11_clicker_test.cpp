// The clicker with the real X11 back end, on an X server of its own (Xvfb, skipped where it is not
// installed). A second X client plays the player and the game: it sends the hot keys through XTest,
// moves the pointer, and records with a window over the whole screen which key and button events the
// server hands to the game, and where. Timing is checked only from below (the waits must have happened),
// never from above, so a slow machine passes.
#include <QApplication>
#include <QLabel>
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
#include <utility>
#include <vector>

#include "Unit1.h"
#include "desktop/native.h"
#include "forms/edit.h"
#include "forms/timer.h"
#include "support/virtual_display.h"
#include "support/widget_helpers.h"

extern char** environ;

namespace {

constexpr xcb_keysym_t kPrior = 0xff55, kNext = 0xff56, kInsert = 0xff63, kHome = 0xff50, kKpPrior = 0xff9a,
                       kNumLock = 0xff7f, kOne = 0x31;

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

// Another program holding keys: xholdkey, a process and an X client of its own, grabs them on the root
// window and keeps them until its standard input ends.
class KeyHolder {
public:
    KeyHolder(const std::string& display, const std::vector<std::string>& keys) {
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        std::vector<std::string> args = {CALC_XHOLDKEY, "--display", display};
        args.insert(args.end(), keys.begin(), keys.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_stdin = input[1];
        // One line per key once its grab stands.
        std::string line;
        pollfd ready{output[0], POLLIN, 0};
        char c = 0;
        while (m_lines.size() < keys.size() && poll(&ready, 1, 20000) > 0 && read(output[0], &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            m_lines.push_back(line);
            line.clear();
        }
        close(output[0]);
    }
    ~KeyHolder() {
        if (m_stdin >= 0)
            close(m_stdin);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    std::vector<std::string> m_lines;
};

// Sets environment variables for one scope, as a desktop session sets them for the programs it starts.
class SessionVariables {
public:
    explicit SessionVariables(std::vector<std::pair<const char*, const char*>> variables)
        : m_variables(std::move(variables)) {
        for (const auto& [name, value] : m_variables)
            setenv(name, value, 1);
    }
    ~SessionVariables() {
        for (const auto& [name, value] : m_variables)
            unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, const char*>> m_variables;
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
        // A plain X11 session unless a test says otherwise.
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("WAYLAND_DISPLAY");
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
        return support::control<forms::Edit>(form, box).text();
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
    support::control<forms::Edit>(*form, "Edit39").setText("1");
    support::control<forms::Edit>(*form, "Edit40").setText("2");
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
    auto* box = &support::control<forms::Edit>(*form, "Edit39");
    box->setText("12");
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(2);  // the clicker's page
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

TEST_F(X11ClickerTest, ThePageNamesTheHotKeyAnotherProgramHolds) {
    {
        auto form = openWindow();
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("clickerHeldKeys")), nullptr)
            << "all five were had";
    }
    KeyHolder holder(s_display->name(), {"Insert"});
    ASSERT_EQ(holder.lines(), std::vector<std::string>{"held Insert"});
    const desktop::NativeDesktop native = desktop::openNativeDesktop();
    ASSERT_TRUE(native.desktop);
    TForm1 form(*native.desktop, native.situation);
    form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* note = form.findChild<QLabel*>(QStringLiteral("clickerHeldKeys"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QString::fromUtf8("注意：Insert键被其他程序占用，其他热键仍可用。"));
    EXPECT_EQ(note->accessibleName(), note->text());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("clickerWaylandNote")), nullptr);
    // The other keys still work.
    m_player->focusGame();
    m_player->moveTo(21, 22);
    m_player->tapKey(kPrior);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(form, "Edit35") == "21"; }));
}

TEST_F(X11ClickerTest, UnderAWaylandSessionThePageSaysWhichWindowsTheInputReaches) {
    EXPECT_FALSE(m_native.situation.waylandSession) << "a plain X11 session";
    const QString expected =
        QString::fromUtf8("注意：Wayland下热键与点击只对X11窗口（如Wine游戏）有效，对原生Wayland窗口无效。");
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> variables;
    };
    const Row rows[] = {
        {"GNOME or KDE on Wayland", {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}},
        {"only the display's name", {{"WAYLAND_DISPLAY", "wayland-1"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SessionVariables session(row.variables);
        const desktop::NativeDesktop native = desktop::openNativeDesktop();
        ASSERT_TRUE(native.desktop) << "XWayland is an X server: the x11 back end opens";
        EXPECT_TRUE(native.situation.waylandSession);
        TForm1 form(*native.desktop, native.situation);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* note = form.findChild<QLabel*>(QStringLiteral("clickerWaylandNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), expected);
        EXPECT_EQ(note->accessibleName(), expected);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("clickerUnavailable")), nullptr);
    }
}

}  // namespace
