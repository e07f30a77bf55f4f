// The clicker with the real X11 back end, on an X server of its own (Xvfb, skipped where it is not
// installed). Another process plays the game (xrecorder: a window over the whole screen with the keyboard
// focus, logging what it is given), and an X client of its own plays the player's hands: it moves the
// pointer and holds the hot keys as a finger does, the press and the release sent apart. Timing is
// checked only from below (the waits must have happened), never from above, so a slow machine passes.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "desktop/native.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "support/child_process.h"
#include "support/game_recorder.h"
#include "support/log_catcher.h"
#include "support/widget_helpers.h"
#include "support/window_fixture.h"
#include "support/x11_player.h"
#include "support/x11_session.h"

namespace {

using support::Finger;
using support::Game;
using support::Given;
using support::KeyboardGrabber;
using support::Player;

// The clicker's state and timers, as the window keeps them.
constexpr auto kCrafting = clicker::ElapsedWording::Crafting;
constexpr auto kIdle = clicker::ElapsedWording::Idle;
clicker::ElapsedWording& stateOf(TForm1& form) { return support::Controls(form).ClickerState(); }
forms::Timer& timerOf(TForm1& form, const char* name) { return support::Controls(form).timer(name); }

constexpr xcb_keysym_t kPrior = XK_Prior, kNext = XK_Next, kInsert = XK_Insert, kHome = XK_Home,
                       kDelete = XK_Delete, kKpPrior = XK_KP_Prior, kNumLock = XK_Num_Lock;

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += part + "; ";
    return text;
}

// Another program holding keys: xholdkey, a process and an X client of its own, grabs them on the root
// window and keeps them until its standard input ends.
class KeyHolder {
public:
    KeyHolder(const std::string& display, const std::vector<std::string>& keys) {
        support::Pipe input, output;
        if (!input.open() || !output.open())
            return;
        std::vector<std::string> argv = {CALC_XHOLDKEY, "--display", display};
        argv.insert(argv.end(), keys.begin(), keys.end());
        if (!m_holder.start(argv, input.read, output.write))
            return;
        output.closeWrite();
        m_stdin = input.write;
        input.write = -1;
        // One line per key once its grab stands.
        while (m_lines.size() < keys.size())
            if (const std::optional<std::string> line = support::readLine(output.read, 20000))
                m_lines.push_back(*line);
            else
                break;
    }
    ~KeyHolder() {
        // It lets go of the keys when its standard input ends.
        if (m_stdin >= 0)
            close(m_stdin);
        m_holder.wait();
    }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    support::ChildProcess m_holder;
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

// Counts the presses of each id it is given, and keeps the failures the back end reports.
struct CountingReceiver : desktop::HotKeyReceiver, desktop::FailureReceiver {
    std::map<std::int32_t, int> presses;
    std::vector<desktop::Failure> failures;
    void hotKey(std::int32_t id) noexcept override { ++presses[id]; }
    void failed(const desktop::Failure& failure) noexcept override { failures.push_back(failure); }
};

// Whether a window of this WM_CLASS is mapped as a child of the root (no window manager frames it).
bool windowOfClassShown(const std::string& display, const std::string& windowClass) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool shown = false;
    if (xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                nullptr);
            if (attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                property != nullptr) {
                const auto* value = static_cast<const char*>(xcb_get_property_value(property));
                const std::string classes(value,
                                          static_cast<std::size_t>(xcb_get_property_value_length(property)));
                shown = classes.find(windowClass) != std::string::npos;
            }
            std::free(attributes);
            std::free(property);
        }
        std::free(tree);
    }
    xcb_disconnect(connection);
    return shown;
}

class X11ClickerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startSession(false); }
    // A display of its own, with a window manager when asked (and openbox can be started).
    static void startSession(bool withManager) {
        s_session = std::make_unique<support::X11Session>();
        // From here on this process's DISPLAY names the session's display.
        if (!s_session->start(withManager, "x11_clicker_test"))
            s_session.reset();
    }
    static void TearDownTestSuite() { s_session.reset(); }

    void SetUp() override {
        if (!s_session)
            GTEST_SKIP() << "Xvfb is not installed (or did not start)";
        m_native = desktop::openNativeDesktop();
        ASSERT_TRUE(m_native.desktop) << m_native.unavailableReason;
        m_player = std::make_unique<Player>(s_session->displayName());
    }

    // The program's window, then the game over it with the keyboard focus (a managed window when a
    // window manager runs).
    std::unique_ptr<TForm1> openWindow() {
        auto form = std::make_unique<TForm1>(m_native.desktop.get());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), support::kExposedWithinMs));
        m_game = std::make_unique<Game>(CALC_XRECORDER);
        EXPECT_TRUE(m_game->start(s_session->displayName(), s_session->managed()))
            << "xrecorder did not come up";
        return form;
    }

    static forms::Edit& box(TForm1& form, const char* name) {
        return support::control<forms::Edit>(form, name);
    }
    static QString text(TForm1& form, const char* name) { return box(form, name).text(); }

    // PageUp over the craft-all place and PageDown over the bag slot, each held, then the two numbers.
    void prepareCycle(TForm1& form, int toolTime, int toolCount) {
        m_player->moveTo(kCraftX, kCraftY);
        m_player->hold(kPrior, 80);
        ASSERT_TRUE(QTest::qWaitFor([&] { return text(form, "Edit35") == QString::number(kCraftX); }));
        m_player->moveTo(kBagX, kBagY);
        m_player->hold(kNext, 80);
        ASSERT_TRUE(QTest::qWaitFor([&] { return text(form, "Edit37") == QString::number(kBagX); }));
        box(form, "Edit39").setText(QString::number(toolTime));
        box(form, "Edit40").setText(QString::number(toolCount));
        m_player->moveTo(0, 0);
    }

    // Until the recorder has logged that many bag clicks since its given()[from], or a few seconds
    // have passed (false): the tests then count what came.
    bool waitForBagClicks(std::size_t from, int count) {
        return QTest::qWaitFor(
            [&] {
                const std::vector<Given> all = m_game->given();
                int clicks = 0;
                for (std::size_t i = from; i < all.size(); ++i)
                    clicks += all[i].kind == "button-up" && all[i].what == "3";
                return clicks >= count;
            },
            5000);
    }

    // No press of a hot key reached the game (their releases do: the press was the program's).
    void expectNoHotKeyPressGiven() {
        for (const std::string& press : m_game->presses())
            for (const char* hotKey : {"Prior", "Next", "Insert", "Delete", "Home"})
                EXPECT_NE(press, std::string("key ") + hotKey);
    }

    static constexpr std::int16_t kCraftX = 150, kCraftY = 120, kBagX = 400, kBagY = 300;
    static inline std::unique_ptr<support::X11Session> s_session;
    desktop::NativeDesktop m_native;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<Game> m_game;
};

// Each lock state with each capture key and the stop, held as a finger holds them: the program acts on
// every one of them, and the game is given none of their presses.
TEST_F(X11ClickerTest, HeldHotKeysReachTheProgramInEveryLockState) {
    auto form = openWindow();
    Player& player = *m_player;
    const struct {
        const char* locks;
        bool capsLock, numLock;
    } states[] = {
        {"none", false, false}, {"NumLock", false, true}, {"CapsLock", true, false}, {"both", true, true}};
    int row = 0;
    for (const auto& state : states) {
        SCOPED_TRACE(state.locks);
        ASSERT_TRUE(player.setLocks(state.capsLock, state.numLock));
        const int heldFor = 50 + 25 * row++;
        const auto x = static_cast<std::int16_t>(10 + row), y = static_cast<std::int16_t>(20 + row);
        player.moveTo(x, y);
        player.hold(kPrior, heldFor);
        EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == QString::number(x); })) << "PageUp";
        EXPECT_EQ(text(*form, "Edit36"), QString::number(y));
        player.hold(kNext, heldFor);
        EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit37") == QString::number(x); }))
            << "PageDown";
        stateOf(*form) = kCrafting;
        player.hold(kDelete, heldFor);
        EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(*form) == kIdle; })) << "Delete";
        player.hold(kHome, heldFor);
    }
    ASSERT_TRUE(player.setLocks(false, false));
    QTest::qWait(200);
    for (const std::string& press : m_game->presses())
        EXPECT_TRUE(press == "key Num_Lock" || press == "key Caps_Lock") << press;
}

// A hot key's press makes the keyboard ours until the key goes up. While the player still holds
// PageUp, the keys typed meanwhile go to the game, as they would without the hot key.
TEST_F(X11ClickerTest, WhileAHotKeyIsHeldTheGameStillGetsTheOtherKeys) {
    auto form = openWindow();
    m_player->moveTo(31, 32);
    std::thread hand = m_player->holdAside(kPrior, 800);
    const bool captured = QTest::qWaitFor([&] { return text(*form, "Edit35") == "31"; });
    m_player->tapKey(XK_a);
    const bool stillHeld = !m_player->handDone();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_player->handDone(); }));
    hand.join();
    ASSERT_TRUE(captured);
    ASSERT_TRUE(stillHeld) << "the key was typed while PageUp was held";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const std::vector<std::string> presses = m_game->presses();
        return std::find(presses.begin(), presses.end(), "key a") != presses.end();
    })) << joined(m_game->presses());
}

// Each hot key acts at its press, while the finger is still on the key: the two captures, the start (key
// 1 reaching the game) and the stop; the main keys, then the keypad's with NumLock off. The finger waits
// for the key's work before it lets go.
TEST_F(X11ClickerTest, EachHotKeyActsWhileItIsStillHeld) {
    auto form = openWindow();
    ASSERT_EQ(m_player->modifierState(), 0) << "NumLock is off";
    box(*form, "Edit39").setText(QStringLiteral("60"));
    box(*form, "Edit40").setText(QStringLiteral("1"));
    int starts = 0;
    const auto started = [&] {
        const std::vector<std::string> presses = m_game->presses();
        return std::count(presses.begin(), presses.end(), "key 1") == starts;
    };
    const struct {
        const char* key;
        xcb_keysym_t keysym, keypad;
        std::int16_t x, y;  // where the pointer is
        std::function<bool()> done;
    } steps[] = {
        {"PageUp captures", kPrior, XK_KP_Prior, kCraftX, kCraftY,
         [&] { return text(*form, "Edit35") == "150"; }},
        {"PageDown captures", kNext, XK_KP_Next, kBagX, kBagY,
         [&] { return text(*form, "Edit37") == "400"; }},
        {"Insert gives the game key 1", kInsert, XK_KP_Insert, 0, 0, started},
        {"Delete stops", kDelete, XK_KP_Delete, 0, 0, [&] { return stateOf(*form) == kIdle; }},
    };
    for (const bool keypad : {false, true}) {
        box(*form, "Edit35").setText(QString());
        box(*form, "Edit37").setText(QString());
        ++starts;
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.key) + (keypad ? " on the keypad" : ""));
            m_player->moveTo(step.x, step.y);
            Finger finger(s_session->displayName(), m_player->keycode(keypad ? step.keypad : step.keysym));
            finger.press();
            const bool whileHeld = QTest::qWaitFor(step.done, 5000);
            finger.lift();
            EXPECT_TRUE(whileHeld) << (QTest::qWaitFor(step.done) ? "it acted at the release"
                                                                  : "it never acted");
        }
    }
    EXPECT_EQ(text(*form, "Edit36"), "120");
    EXPECT_EQ(text(*form, "Edit38"), "300");
    EXPECT_FALSE(timerOf(*form, "tmr5").enabled());
    for (const std::string& press : m_game->presses())
        EXPECT_TRUE(press == "key 1" || press.rfind("button ", 0) == 0) << press;
}

// With Shift, Ctrl, Alt or the Windows key held the five keys are no hot keys: each reaches the game as
// it would without the program, and the program does nothing with it.
TEST_F(X11ClickerTest, WithAModifierHeldTheKeysAreNoHotKeysAndReachTheGame) {
    auto form = openWindow();
    // Ready to start and crafting, so that any capture, start or stop would show.
    const char* const boxes[] = {"Edit35", "Edit36", "Edit37", "Edit38", "Edit39", "Edit40"};
    for (const char* name : boxes)
        box(*form, name).setText(QStringLiteral("9"));
    stateOf(*form) = kCrafting;
    m_player->moveTo(kCraftX, kCraftY);
    const struct {
        const char* name;
        xcb_keysym_t keysym;
        std::uint16_t mask;
    } modifiers[] = {{"Shift_L", XK_Shift_L, XCB_MOD_MASK_SHIFT},
                     {"Control_L", XK_Control_L, XCB_MOD_MASK_CONTROL},
                     {"Alt_L", XK_Alt_L, XCB_MOD_MASK_1},
                     {"Super_L", XK_Super_L, XCB_MOD_MASK_4}};
    for (const auto& modifier : modifiers) {
        SCOPED_TRACE(modifier.name);
        const std::size_t before = m_game->given().size();
        {
            Finger finger(s_session->displayName(), m_player->keycode(modifier.keysym));
            finger.press();
            for (const xcb_keysym_t key : {kPrior, kNext, kInsert, kDelete, kHome})
                m_player->hold(key, 50);
        }
        std::vector<std::string> got;
        const auto given = [&] {
            got.clear();
            const std::vector<Given> all = m_game->given();
            for (std::size_t i = before; i < all.size(); ++i)
                if (all[i].kind == "key")
                    got.push_back(all[i].what + ((all[i].state & modifier.mask) != 0 ? " held" : ""));
            return got.size() >= 6;
        };
        EXPECT_TRUE(QTest::qWaitFor(given, 5000));
        EXPECT_EQ(got, (std::vector<std::string>{modifier.name, "Prior held", "Next held", "Insert held",
                                                 "Delete held", "Home held"}));
    }
    for (const char* name : boxes)
        EXPECT_EQ(text(*form, name), "9") << name;
    EXPECT_EQ(stateOf(*form), kCrafting) << "no stop";
    EXPECT_FALSE(timerOf(*form, "tmr1").enabled()) << "no start";
}

// The keypad key acts as PageUp only while NumLock is off, and a changed keyboard mapping is followed.
// Pressed and released in one batch.
TEST_F(X11ClickerTest, KeypadKeysAndRemappedKeysInOneBatch) {
    auto form = openWindow();
    Player& player = *m_player;

    player.tapKey(kNumLock);
    ASSERT_NE(player.modifierState() & Player::kNumLockMask, 0) << "NumLock is on";
    player.moveTo(5, 6);
    player.tapKey(kKpPrior);
    QTest::qWait(300);
    EXPECT_EQ(text(*form, "Edit35"), "");
    player.tapKey(kNumLock);
    ASSERT_EQ(player.modifierState(), 0);
    player.tapKey(kKpPrior);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == "5"; })) << "keypad PageUp";

    // A key newly carrying PageDown is a hot key as soon as the change reaches the program; until then
    // it goes to the game.
    const xcb_keycode_t spare = player.mapSpareKeycodeTo(kNext);
    ASSERT_NE(spare, 0);
    player.moveTo(7, 8);
    bool remapped = false;
    for (int attempt = 0; attempt < 40 && !remapped; ++attempt) {
        player.tap(spare);
        remapped = QTest::qWaitFor([&] { return text(*form, "Edit37") == "7"; }, 250);
    }
    EXPECT_TRUE(remapped) << "remapped PageDown";

    // Besides NumLock (and the remapped key before the change arrived) the game got the keypad digit.
    std::vector<std::string> keys;
    for (const std::string& press : m_game->presses())
        if (press != "key Num_Lock" && press.rfind("key 0x", 0) != 0 && press != "key Next")
            keys.push_back(press);
    EXPECT_EQ(keys, std::vector<std::string>{"key KP_Prior"}) << joined(m_game->presses());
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
    m_player->hold(kPrior, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == "11"; }));
}

// Atoms and keys asked for together are answered each as it would be alone, though the server is asked
// for them all at once: the same atoms, and each key's outcome and failures its own (a key another
// client holds, a keypad key another client holds, a key asked twice in one call, a key ours already).
TEST_F(X11ClickerTest, AtomsAndKeysAskedForTogetherAreAnsweredEachAsAlone) {
    desktop::Desktop& desk = *m_native.desktop;
    const std::vector<std::string_view> names{"lansha batch atom", "0", "lansha batch atom", "4"};
    const std::vector<std::uint16_t> atoms = desk.addGlobalAtoms(names);
    ASSERT_EQ(atoms.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(atoms[i], desk.addGlobalAtom(names[i])) << names[i];
    EXPECT_EQ(atoms[0], atoms[2]);
    EXPECT_NE(atoms[0], atoms[1]);
    EXPECT_NE(atoms[1], atoms[3]);

    ASSERT_TRUE(m_player->grab(m_player->keycode(kHome)));
    ASSERT_TRUE(m_player->grab(m_player->keycode(XK_KP_Next)));
    CountingReceiver first;
    NoReceiver second;
    desk.setFailureReceiver(&first);
    const std::vector<desktop::HotKey> keys{{1, 0, desktop::kVkPrior},
                                            {2, 0, desktop::kVkHome},
                                            {3, 0, desktop::kVkPrior},
                                            {1, 0, desktop::kVkPrior},
                                            {4, 0, desktop::kVkNext}};
    EXPECT_EQ(desk.registerHotKeys(first, keys), (std::vector<bool>{true, false, false, true, true}));
    EXPECT_EQ(desk.registerHotKeys(second, std::vector<desktop::HotKey>{{5, 0, desktop::kVkPrior},
                                                                        {6, 0, desktop::kVkInsert}}),
              (std::vector<bool>{false, true}));
    desk.setFailureReceiver(nullptr);
    struct Told {
        std::uint32_t virtualKey;
        bool taken, stillHad;
        std::string says;
    };
    const std::vector<Told> told{{desktop::kVkHome, true, false, "another X client holds it"},
                                 {desktop::kVkPrior, true, false, "held by another window of this program"},
                                 {desktop::kVkNext, true, true, "keypad PageDown: another X client holds it"},
                                 {desktop::kVkPrior, true, false, "held by another window of this program"}};
    ASSERT_EQ(first.failures.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        const desktop::Failure& failure = first.failures[i];
        EXPECT_EQ(failure.call, desktop::Failure::Call::RegisterHotKey) << failure.detail;
        EXPECT_EQ(failure.virtualKey, told[i].virtualKey) << failure.detail;
        EXPECT_EQ(failure.keyTaken, told[i].taken) << failure.detail;
        EXPECT_EQ(failure.keyStillHad, told[i].stillHad) << failure.detail;
        EXPECT_NE(failure.detail.find(told[i].says), std::string::npos) << failure.detail;
    }

    // What was had is held, and what was not had is left to others.
    EXPECT_FALSE(m_player->grab(m_player->keycode(kNext)));
    EXPECT_FALSE(m_player->grab(m_player->keycode(kInsert)));
    m_player->ungrab(m_player->keycode(kHome));
    EXPECT_TRUE(m_player->grab(m_player->keycode(kHome))) << "the failed Home left nothing grabbed";
    desk.releaseHotKeys(first);
    desk.releaseHotKeys(second);
    // The releases reach the server before the player's grabs.
    xcb_connection_t* ours = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(ours, xcb_get_input_focus(ours), nullptr));
    EXPECT_TRUE(m_player->grab(m_player->keycode(kPrior)));
    EXPECT_TRUE(m_player->grab(m_player->keycode(kInsert)));
}

// A keyboard mapping without the 1 key: key 1 cannot be sent, and that is reported, not dropped; the
// page's note on refused input then says so.
TEST_F(X11ClickerTest, AKeyTheKeyboardMappingLacksIsReported) {
    struct Log : desktop::FailureReceiver {
        std::vector<desktop::Failure> failures;
        void failed(const desktop::Failure& failure) noexcept override { failures.push_back(failure); }
    } log;
    desktop::Desktop& desk = *m_native.desktop;
    desk.setFailureReceiver(&log);
    const xcb_keycode_t one = m_player->keycode(XK_1);
    ASSERT_NE(one, 0);
    const std::vector<xcb_keysym_t> had = m_player->mapKeycode(one, 0);
    // The back end follows the mapping once the change reaches it.
    const bool reported = QTest::qWaitFor(
        [&] {
            desk.keyDown(desktop::kVk1);
            desk.keyUp(desktop::kVk1);
            return !log.failures.empty();
        },
        5000);
    m_player->mapKeycode(one, had);
    desk.setFailureReceiver(nullptr);
    ASSERT_TRUE(reported);
    const desktop::Failure& failure = log.failures.front();
    EXPECT_EQ(failure.call, desktop::Failure::Call::Input);
    EXPECT_EQ(failure.virtualKey, desktop::kVk1);
    EXPECT_NE(failure.detail.find("no keycode"), std::string::npos) << failure.detail;
}

// Insert held while the start already presses key 1: the game is given key 1 at the start and at the
// renewal, and the clicks where they were captured, in the cycle's order and with its waits.
TEST_F(X11ClickerTest, AHeldInsertStartsTheCycleWithTheToolKeyForTheGame) {
    const struct {
        int heldFor;
        bool numLock;
    } holds[] = {{50, false}, {150, true}};
    for (const auto& held : holds) {
        SCOPED_TRACE("Insert held " + std::to_string(held.heldFor) + " ms, NumLock " +
                     (held.numLock ? "on" : "off"));
        ASSERT_TRUE(m_player->setLocks(false, held.numLock));
        auto form = openWindow();
        prepareCycle(*form, 1, 2);
        const std::size_t before = m_game->given().size();

        m_player->hold(kInsert, held.heldFor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(*form) == kCrafting; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return stateOf(*form) == kIdle && !timerOf(*form, "tmr5").enabled(); }, 30000));
        // The recorder logs what the server hands it a moment later on a loaded machine: the last bag
        // click may not be in its log yet.
        EXPECT_TRUE(waitForBagClicks(before, 2));
        ASSERT_TRUE(m_game->waitForReleases());

        // N = 1, M = 2: key 1, craft all, a bag click; the renewal's key 1 and craft all; the last bag
        // click, whose tick falls due with the end's and comes first.
        const std::vector<Given> all = m_game->given();
        std::vector<Given> seen;
        std::vector<std::string> trace;
        for (std::size_t i = before; i < all.size(); ++i) {
            const Given& e = all[i];
            if ((e.kind == "key" || e.kind == "key-up") && e.what != "1")
                continue;  // the releases of the held hot keys
            seen.push_back(e);
            trace.push_back(e.kind + " " + e.what + "@" + std::to_string(e.x) + "," + std::to_string(e.y) +
                            " t" + std::to_string(e.time));
        }
        const std::string craft = std::to_string(kCraftX) + "," + std::to_string(kCraftY);
        const std::string bag = std::to_string(kBagX) + "," + std::to_string(kBagY);
        const std::vector<std::string> expected = {
            "key 1",
            "key-up 1",
            "button 1@" + craft,
            "button-up 1@" + craft,
            "button 3@" + bag,
            "button-up 3@" + bag,
            "key 1",
            "key-up 1",
            "button 1@" + craft,
            "button-up 1@" + craft,
            "button 3@" + bag,
            "button-up 3@" + bag,
        };
        ASSERT_EQ(seen.size(), expected.size()) << joined(trace);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const bool button = seen[i].kind.rfind("button", 0) == 0;
            EXPECT_EQ(seen[i].kind + " " + seen[i].what +
                          (button ? "@" + std::to_string(seen[i].x) + "," + std::to_string(seen[i].y) : ""),
                      expected[i])
                << joined(trace);
        }
        // The waits happened: 1 s before the start's click, 2 s between the renewal's key and its click,
        // 1 s from the click to the first bag click. From below only, and with slack: the timers count
        // from when a step was due, which may be up to the late margin before it was sent, and the
        // server stamps an event when it handles it, later on a busy machine.
        constexpr std::uint32_t kSlack = 100;
        EXPECT_GE(seen[2].time - seen[0].time, 1000u - kSlack);
        EXPECT_GE(seen[8].time - seen[6].time, 2000u - kSlack);
        EXPECT_GE(seen[4].time - seen[2].time, 1000u - kSlack)
            << "the first bag click a second after craft all";
        expectNoHotKeyPressGiven();
    }
    ASSERT_TRUE(m_player->setLocks(false, false));
}

// Every run makes N × M bag clicks: the last second's bag click and the end of the cycle fall due at
// the same moment, and the bag click, enabled first, comes first. M tools: M key 1 presses and M clicks
// of craft all.
TEST_F(X11ClickerTest, EveryRunMakesNTimesMBagClicks) {
    const struct { int n, m; } runs[] = {{1, 1}, {2, 2}, {1, 3}};
    for (const auto& run : runs) {
        SCOPED_TRACE("N = " + std::to_string(run.n) + ", M = " + std::to_string(run.m));
        auto form = openWindow();
        prepareCycle(*form, run.n, run.m);
        const std::size_t before = m_game->presses().size();
        m_player->hold(kInsert, 80);
        ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(*form) == kCrafting; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return stateOf(*form) == kIdle && !timerOf(*form, "tmr5").enabled(); }, 60000));
        EXPECT_TRUE(waitForBagClicks(0, run.n * run.m));
        ASSERT_TRUE(m_game->waitForReleases());
        const std::vector<std::string> presses = m_game->presses();
        const std::string bag = "button 3@" + std::to_string(kBagX) + "," + std::to_string(kBagY);
        const std::string craft = "button 1@" + std::to_string(kCraftX) + "," + std::to_string(kCraftY);
        int bagClicks = 0, craftClicks = 0, toolKeys = 0;
        for (std::size_t i = before; i < presses.size(); ++i) {
            bagClicks += presses[i] == bag;
            craftClicks += presses[i] == craft;
            toolKeys += presses[i] == "key 1";
        }
        EXPECT_EQ(bagClicks, run.n * run.m) << joined(presses);
        EXPECT_EQ(craftClicks, run.m);
        EXPECT_EQ(toolKeys, run.m);
        EXPECT_EQ(presses.back(), bag) << "the last item made is sold";
    }
}

// Delete held while the renewal waits between its key 1 and its click: the renewal ends as it began (the
// wait blocks the window), then the stop comes and nothing more is sent.
TEST_F(X11ClickerTest, DeleteHeldWhileARenewalWaitsStopsTheCycleAfterIt) {
    auto form = openWindow();
    prepareCycle(*form, 1, 5);
    Game& game = *m_game;
    const auto toolKeys = [&game] {
        int count = 0;
        for (const std::string& press : game.presses())
            count += press == "key 1" ? 1 : 0;
        return count;
    };
    m_player->hold(kInsert, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(*form) == kCrafting; }, 10000));
    // The hand waits for the renewal's key 1, then holds Delete.
    std::thread hand = m_player->holdAside(kDelete, 120, [&] {
        while (toolKeys() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    const bool stopped =
        QTest::qWaitFor([&] { return m_player->handDone() && stateOf(*form) == kIdle; }, 30000);
    hand.join();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(timerOf(*form, "tmr1").enabled());
    EXPECT_FALSE(timerOf(*form, "tmr5").enabled());
    QTest::qWait(3000);  // a third tool's key 1 would be due within this time

    const std::vector<std::string> presses = game.presses();
    std::vector<std::string> cycle;
    for (const std::string& press : presses)
        if (press == "key 1" || press.rfind("button 1@", 0) == 0)
            cycle.push_back(press);
    const std::string craft = "button 1@" + std::to_string(kCraftX) + "," + std::to_string(kCraftY);
    EXPECT_EQ(cycle, (std::vector<std::string>{"key 1", craft, "key 1", craft})) << joined(presses);
    expectNoHotKeyPressGiven();
}

TEST_F(X11ClickerTest, TheProgramsOwnBoxesNeverSeeTheHotKeys) {
    auto form = openWindow();
    auto& edit = box(*form, "Edit39");
    edit.setText("12");
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(2);  // the clicker's page
    edit.setFocus();
    m_player->focus(static_cast<xcb_window_t>(form->winId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.hasFocus() && form->isActiveWindow(); }));
    edit.setCursorPosition(0);
    stateOf(*form) = kCrafting;  // as while crafting; the stop sets it to 2
    m_player->hold(kHome, 100);
    m_player->hold(kDelete, 100);  // stops the clicker instead of deleting the "1"
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(*form) == kIdle; }));
    QTest::qWait(100);
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(edit.cursorPosition(), 0) << "Home never reached the box either";
}

TEST_F(X11ClickerTest, ThePageNamesTheHotKeyAnotherProgramHolds) {
    {
        auto form = openWindow();
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("clickerHeldKeys")), nullptr)
            << "all five were had";
    }
    KeyHolder holder(s_session->displayName(), {"Insert"});
    ASSERT_EQ(holder.lines(), std::vector<std::string>{"held Insert"});
    const desktop::NativeDesktop native = desktop::openNativeDesktop();
    ASSERT_TRUE(native.desktop);
    TForm1 form(native.desktop.get(), native.situation);
    form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, support::kExposedWithinMs));
    auto* note = form.findChild<QLabel*>(QStringLiteral("clickerHeldKeys"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QString::fromUtf8("注意：Insert键被其他程序占用，其他热键仍可用。"));
    EXPECT_EQ(note->accessibleName(), note->text());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("clickerWaylandNote")), nullptr);
    // The other keys still work.
    m_player->moveTo(21, 22);
    m_player->hold(kPrior, 80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(form, "Edit35") == "21"; }));
}

// A key set through grabs (Delete while a cycle runs) comes whatever holds the keyboard, and once for
// each press, also where the grab brings the same press. Another hot key's press that another client's
// hold on the keyboard kept from us is reported, naming the key. Held as a finger holds them.
TEST_F(X11ClickerTest, AKeySetThroughGrabsComesOnceWhateverHoldsTheKeyboard) {
    desktop::Desktop& desk = *m_native.desktop;
    CountingReceiver receiver;
    desk.setFailureReceiver(&receiver);
    constexpr std::int32_t kPageUpId = 1, kDeleteId = 2;
    ASSERT_TRUE(desk.registerHotKey(receiver, kPageUpId, 0, desktop::kVkPrior));
    ASSERT_TRUE(desk.registerHotKey(receiver, kDeleteId, 0, desktop::kVkDelete));
    struct Row {
        const char* name;
        bool through;       // Delete set through grabs
        bool keyboardHeld;  // another client holds the keyboard
        xcb_keysym_t key;
        bool withShift;
        std::int32_t arrives;  // the id that comes once, or 0 for none
        const char* blocked;   // the key reported as kept from us, or null
    };
    const Row rows[] = {
        {"Delete through grabs, the keyboard free", true, false, kDelete, false, kDeleteId, nullptr},
        {"Delete through grabs, the keyboard held", true, true, kDelete, false, kDeleteId, nullptr},
        {"Shift+Delete through grabs, the keyboard held", true, true, kDelete, true, 0, nullptr},
        {"PageUp, the keyboard free", true, false, kPrior, false, kPageUpId, nullptr},
        {"PageUp, the keyboard held", true, true, kPrior, false, 0, "PageUp"},
        {"Delete no longer through grabs, the keyboard held", false, true, kDelete, false, 0, "Delete"},
        {"Delete, the keyboard free", false, false, kDelete, false, kDeleteId, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        desk.setThroughGrabs(receiver, kDeleteId, row.through);
        receiver.presses.clear();
        receiver.failures.clear();
        std::unique_ptr<KeyboardGrabber> other;
        if (row.keyboardHeld) {
            other = std::make_unique<KeyboardGrabber>(s_session->displayName());
            ASSERT_TRUE(other->grab());
        }
        {
            std::unique_ptr<Finger> shift;
            if (row.withShift) {
                shift = std::make_unique<Finger>(s_session->displayName(), m_player->keycode(XK_Shift_L));
                shift->press();
            }
            Finger finger(s_session->displayName(), m_player->keycode(row.key));
            finger.press();
            if (row.arrives != 0) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return receiver.presses[row.arrives] > 0; }, 5000))
                    << "while still held";
            } else {
                QTest::qWait(150);
            }
            finger.lift();
        }
        if (row.blocked != nullptr) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !receiver.failures.empty(); }, 5000));
        }
        // A second coming of the press would follow the first at once; the report of a kept press
        // comes within a moment.
        QTest::qWait(800);
        const std::map<std::int32_t, int> expected =
            row.arrives != 0 ? std::map<std::int32_t, int>{{row.arrives, 1}} : std::map<std::int32_t, int>{};
        std::erase_if(receiver.presses, [](const auto& entry) { return entry.second == 0; });
        EXPECT_EQ(receiver.presses, expected);
        if (row.blocked == nullptr) {
            EXPECT_TRUE(receiver.failures.empty()) << receiver.failures.front().detail;
            continue;
        }
        ASSERT_EQ(receiver.failures.size(), 1u);
        const desktop::Failure& failure = receiver.failures.front();
        EXPECT_EQ(failure.call, desktop::Failure::Call::HotKeyBlocked);
        EXPECT_EQ(desktop::keyName(failure.virtualKey), row.blocked);
        EXPECT_NE(failure.detail.find(row.blocked), std::string::npos) << failure.detail;
    }
    desk.releaseHotKeys(receiver);
    desk.setFailureReceiver(nullptr);
}

// A run goes on while another client holds the keyboard. Delete stops it, once (the run's first stop
// ends the bag clicks), and PageUp pressed meanwhile did nothing: the page says why.
TEST_F(X11ClickerTest, DeleteStopsARunWhileAnotherClientHoldsTheKeyboard) {
    auto form = openWindow();
    prepareCycle(*form, 60, 1);
    m_player->hold(kInsert, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(*form) == kCrafting; }, 10000));
    KeyboardGrabber other(s_session->displayName());
    ASSERT_TRUE(other.grab());
    m_player->moveTo(33, 34);
    m_player->hold(kPrior, 80);
    {
        Finger finger(s_session->displayName(), m_player->keycode(kDelete));
        finger.press();
        EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(*form) == kIdle; }, 5000)) << "while still held";
        finger.lift();
    }
    EXPECT_FALSE(timerOf(*form, "tmr1").enabled());
    EXPECT_FALSE(timerOf(*form, "tmr5").enabled());
    EXPECT_TRUE(box(*form, "Edit39").isEnabled());
    EXPECT_EQ(text(*form, "Edit35"), QString::number(kCraftX)) << "PageUp captured nothing";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->findChild<QLabel*>(QStringLiteral("clickerBlockedKeys")); }));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("clickerBlockedKeys"))->text(),
              QString::fromUtf8("注意：按PageUp键时其他程序（菜单或全屏游戏）独占了键盘，那次按键无效。"));
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(2);  // the player comes back
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("clickerBlockedKeys"))->isVisible());
    const std::size_t given = m_game->given().size();
    QTest::qWait(1500);
    EXPECT_EQ(m_game->given().size(), given) << "no bag click after the stop";

    // Once the keyboard is free again PageUp acts, and the page no longer speaks of it.
    other.letGo();
    m_player->hold(kPrior, 80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == "33"; }));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !form->findChild<QLabel*>(QStringLiteral("clickerBlockedKeys")); }));
}

// Two copies of the program: the second, started while the first holds the keys, names all five as
// taken. Once the first has quit, the second takes them when its window comes to the front with the
// clicker's page, its page says so no longer, and they act.
TEST_F(X11ClickerTest, ASecondCopyTakesTheKeysOnceTheFirstHasQuit) {
    support::ChildProcess first;
    ASSERT_TRUE(first.start({CALC_PROJECT1}));
    // Its window shows once its keys are had (they are registered while it is made).
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return windowOfClassShown(s_session->displayName(), "Project1"); }, 20000));
    auto form = std::make_unique<TForm1>(m_native.desktop.get());
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(2);  // the clicker's page
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), support::kExposedWithinMs));
    const auto heldNote = [&] { return form->findChild<QLabel*>(QStringLiteral("clickerHeldKeys")); };
    ASSERT_NE(heldNote(), nullptr);
    EXPECT_EQ(
        heldNote()->text(),
        QString::fromUtf8("注意：PageUp、PageDown、Insert、Delete、Home键都被其他程序占用（如另一个本程序），"
                          "热键全部无效。"));
    // The game takes the focus; then the first copy quits, and the server lets its keys go.
    m_game = std::make_unique<Game>(CALC_XRECORDER);
    ASSERT_TRUE(m_game->start(s_session->displayName()));
    first.stop();
    const xcb_keycode_t home = m_player->keycode(kHome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_player->grab(home); }, 10000));
    m_player->ungrab(home);
    ASSERT_NE(heldNote(), nullptr) << "not taken before a moment that costs nothing";

    m_player->focus(static_cast<xcb_window_t>(form->winId()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return heldNote() == nullptr; }, 5000)) << "the note tells the truth";
    m_player->moveTo(41, 42);
    m_player->hold(kPrior, 80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == "41"; }));
}

// A hot key the keyboard map lacks (a layout without PageUp) is named as missing, on the page and in
// the log, not as one another program holds.
TEST_F(X11ClickerTest, AHotKeyTheKeyboardLacksIsNamedAsMissing) {
    struct PutBack {
        Player& player;
        std::vector<Player::MapRow> rows;
        ~PutBack() { player.putBack(rows); }
    } map{*m_player, m_player->takeOffKeyboard(kPrior)};
    ASSERT_FALSE(map.rows.empty());
    support::DesktopLog log;
    const desktop::NativeDesktop native = desktop::openNativeDesktop();
    ASSERT_TRUE(native.desktop);
    TForm1 form(native.desktop.get(), native.situation);
    const auto note = [&](const char* name) { return form.findChild<QLabel*>(QString::fromLatin1(name)); };
    ASSERT_NE(note("clickerMissingKeys"), nullptr);
    EXPECT_EQ(note("clickerMissingKeys")->text(),
              QString::fromUtf8("注意：当前键盘布局里没有PageUp键，按不了。"));
    EXPECT_EQ(note("clickerHeldKeys"), nullptr);
    EXPECT_EQ(note("clickerFailedKeys"), nullptr);
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        log.lines().front(),
        QStringLiteral("lansha.desktop: hot key PageUp: no key of the keyboard map gives it (keysym Prior)"));
}

// A layout change that takes a hot key away while the window is open (the player switches to a layout
// without PageUp) is named on the page as missing. When the key comes back with the next change, the
// page stops naming it as soon as the key acts again, or as soon as the page asks for the keys again
// (shown, activated). The other keys act throughout.
TEST_F(X11ClickerTest, AHotKeyALayoutChangeTakesAwayIsNamedUntilItIsHadAgain) {
    auto form = openWindow();
    const auto missing = [&] { return form->findChild<QLabel*>(QStringLiteral("clickerMissingKeys")); };
    const QString pageUpMissing = QString::fromUtf8("注意：当前键盘布局里没有PageUp键，按不了。");
    ASSERT_EQ(missing(), nullptr);

    std::vector<Player::MapRow> rows = m_player->takeOffKeyboard(kPrior);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return missing() != nullptr && missing()->text() == pageUpMissing; }))
        << "the lost key is named";
    m_player->moveTo(kBagX, kBagY);
    m_player->hold(kNext, 80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit37") == QString::number(kBagX); }))
        << "PageDown still acts";

    // Back with the next change: the first press acts and the note goes.
    m_player->putBack(rows);
    m_player->moveTo(13, 14);
    bool acted = false;
    for (int attempt = 0; attempt < 20 && !acted; ++attempt) {
        m_player->hold(kPrior, 80);
        acted = QTest::qWaitFor([&] { return text(*form, "Edit35") == "13"; }, 250);
    }
    EXPECT_TRUE(acted) << "PageUp acts again";
    EXPECT_TRUE(QTest::qWaitFor([&] { return missing() == nullptr; })) << "no note of a key that acts";

    // Lost and given back again; this time the page's own asking finds it had.
    rows = m_player->takeOffKeyboard(kPrior);
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing() != nullptr; }));
    m_player->putBack(rows);
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    const int clicker = pages->indexOf(form->findChild<QWidget*>(QStringLiteral("ts1")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            pages->setCurrentIndex((clicker + 1) % pages->count());
            pages->setCurrentIndex(clicker);
            return missing() == nullptr;
        },
        5000))
        << "showing the page finds PageUp had again";
}

TEST_F(X11ClickerTest, UnderAWaylandSessionThePageSaysWhichWindowsTheInputReaches) {
    EXPECT_FALSE(m_native.situation.waylandSession) << "a plain X11 session";
    const QString expected = QString::fromUtf8(clicker::kXWaylandNote.data(), clicker::kXWaylandNote.size());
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
        TForm1 form(native.desktop.get(), native.situation);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, support::kExposedWithinMs));
        auto* note = form.findChild<QLabel*>(QStringLiteral("clickerWaylandNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), expected);
        EXPECT_EQ(note->accessibleName(), expected);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("clickerUnavailable")), nullptr);
    }
}

// The same desktop with a window manager (openbox), and the game a window it manages: a button press on
// the game is held by the manager for a moment (to focus and raise it) before the game gets it.
class X11ClickerUnderAWindowManagerTest : public X11ClickerTest {
protected:
    static void SetUpTestSuite() { startSession(true); }

    void SetUp() override {
        X11ClickerTest::SetUp();
        if (!IsSkipped() && !s_session->managed())
            GTEST_SKIP() << "openbox is not installed (or did not start)";
    }

    int count(const char* kind, const char* what) const { return count(m_game->given(), kind, what); }

    // Every press and release of the cycle's clicks is where that click was made (left on craft all,
    // right on the bag slot), and key 1 never comes while a button is held.
    void expectEveryClickWhereItWasMade() const {
        const std::vector<Given> events = m_game->given();
        std::vector<std::string> trace;
        for (const Given& e : events) {
            char state[16];
            std::snprintf(state, sizeof state, "%x", e.state);
            trace.push_back(e.kind + " " + e.what + "@" + std::to_string(e.x) + "," + std::to_string(e.y) +
                            " s" + state);
        }
        constexpr std::uint32_t kButtonsHeld =
            XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
        for (const Given& e : events) {
            if (e.kind == "button" || e.kind == "button-up") {
                const bool left = e.what == "1";
                const std::pair<int, int> made =
                    left ? std::pair<int, int>(kCraftX, kCraftY) : std::pair<int, int>(kBagX, kBagY);
                EXPECT_EQ(std::make_pair(e.x, e.y), made)
                    << e.kind << " " << e.what << " at " << e.time << "; " << joined(trace);
            } else if (e.kind == "key" && e.what == "1") {
                EXPECT_EQ(e.state & kButtonsHeld, 0u) << "key 1 at " << e.time << "; " << joined(trace);
            }
        }
        EXPECT_EQ(count(events, "button", "1"), count(events, "button-up", "1")) << joined(trace);
        EXPECT_EQ(count(events, "button", "3"), count(events, "button-up", "3")) << joined(trace);
    }

    static int count(const std::vector<Given>& events, const char* kind, const char* what) {
        int n = 0;
        for (const Given& event : events)
            n += event.kind == kind && event.what == what ? 1 : 0;
        return n;
    }

    bool crafting(TForm1& form) { return !box(form, "Edit39").isEnabled(); }
};

// The start's wait holds back the bag click that fell due in it; it runs right after the craft-all
// click. Pressed at three moments of the second.
TEST_F(X11ClickerUnderAWindowManagerTest, InsertWhileCraftingLeavesEveryClickWhereItWasMade) {
    auto form = openWindow();
    prepareCycle(*form, 60, 1);
    m_player->hold(kInsert, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crafting(*form) && count("button", "3") >= 1; }, 10000));
    for (const int after : {100, 450, 800}) {
        SCOPED_TRACE("Insert " + std::to_string(after) + " ms after a bag click");
        const int bagClicks = count("button", "3"), craftClicks = count("button-up", "1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return count("button", "3") > bagClicks; }, 5000));
        QTest::qWait(after);
        m_player->hold(kInsert, 80);
        ASSERT_TRUE(QTest::qWaitFor([&] { return count("button-up", "1") > craftClicks; }, 5000));
    }
    const int bagClicks = count("button-up", "3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("button-up", "3") > bagClicks; }, 5000));
    m_player->hold(kDelete, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crafting(*form); }));
    ASSERT_TRUE(m_game->waitForReleases());
    EXPECT_EQ(count("button", "1"), 4) << "the start and three Inserts";
    expectEveryClickWhereItWasMade();
    expectNoHotKeyPressGiven();
}

// The player looks at another page during a run and comes back to the clicker's page (N = 5, M = 2):
// the run goes on as if no page had been shown, its display keeps the crafting wording, and it ends
// after N × M bag clicks and M tools.
TEST_F(X11ClickerUnderAWindowManagerTest, LookingAtTheClickersPageDuringARunLeavesTheRunAlone) {
    auto form = openWindow();
    auto& pages = support::control<QTabWidget>(*form, "PageControl1");
    const auto& display = support::control<forms::Label>(*form, "lbl3");
    const QString craftingWording = QString::fromUtf8("计时器-已经开始制造时间：");
    const QString idleWording = QString::fromUtf8("未制造>>看来巷主是比较懒<<");
    pages.setCurrentIndex(2);  // 前台自动练生活技能
    prepareCycle(*form, 5, 2);
    m_player->hold(kInsert, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crafting(*form); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("button-up", "3") >= 1; }, 10000));
    pages.setCurrentIndex(0);  // 塔装耗材计算
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("button-up", "3") >= 2; }, 10000));
    const std::int32_t cycleTicks = support::Controls(*form).CycleTicks();
    pages.setCurrentIndex(2);
    EXPECT_EQ(support::Controls(*form).CycleTicks(), cycleTicks);
    EXPECT_EQ(stateOf(*form), kCrafting);
    // The display's next tick keeps the crafting wording.
    const QString shown = display.caption();
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.caption() != shown; }, 5000));
    EXPECT_TRUE(display.caption().startsWith(craftingWording)) << display.caption().toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !crafting(*form); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.caption().startsWith(idleWording); }, 5000));
    QTest::qWait(1500);  // a bag click more would be due within this time
    ASSERT_TRUE(m_game->waitForReleases());
    EXPECT_EQ(count("button", "3"), 10) << "N × M bag clicks; " << joined(m_game->presses());
    EXPECT_EQ(count("button", "1"), 2) << "M tools";
    EXPECT_EQ(count("key", "1"), 2);
    const std::string bag = "button 3@" + std::to_string(kBagX) + "," + std::to_string(kBagY);
    EXPECT_EQ(m_game->presses().back(), bag) << "the last item made is sold";
    expectEveryClickWhereItWasMade();
}

// Insert while a renewal is pending: the renewal falls due during the start's wait and runs right after
// its craft-all click, beginning with key 1.
TEST_F(X11ClickerUnderAWindowManagerTest, InsertWithARenewalPendingLeavesEveryClickWhereItWasMade) {
    auto form = openWindow();
    prepareCycle(*form, 2, 5);
    forms::Timer& renewal = support::control<forms::Timer>(*form, "tmr2");
    m_player->hold(kInsert, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crafting(*form); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return renewal.enabled(); }, 10000));
    m_player->hold(kInsert, 80);
    // The Insert's key 1, then the renewal's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("key", "1") >= 3; }, 10000));
    const int craftClicks = count("button-up", "1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("button-up", "1") > craftClicks; }, 10000))
        << "the renewal's craft-all click";
    m_player->hold(kDelete, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crafting(*form); }));
    ASSERT_TRUE(m_game->waitForReleases());
    // Insert enabled the per-tool count again, so a second renewal may have come before the stop.
    EXPECT_GE(count("key", "1"), 3) << "the start, the Insert and the renewal; " << joined(m_game->presses());
    expectEveryClickWhereItWasMade();
    expectNoHotKeyPressGiven();
}

// The context menu of one of the program's boxes grabs the keyboard for itself; the hot keys still act,
// and the menu closes as a click outside it would close it.
TEST_F(X11ClickerUnderAWindowManagerTest, TheHotKeysActWhileAContextMenuOfOursIsOpen) {
    TForm1 form(m_native.desktop.get());
    support::control<QTabWidget>(form, "PageControl1").setCurrentIndex(2);  // the clicker's page
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, support::kExposedWithinMs));
    // Framed and placed by the manager, so that the box is where the click goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry() != form.geometry(); }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    forms::Edit& edit = box(form, "Edit39");
    const QPoint at = edit.mapToGlobal(edit.rect().center());

    // Right-clicks the box, and holds the key once its menu is open. The menu runs a loop of its own
    // until it closes; should the key not close it, it is closed after a while, and that is a failure.
    const auto holdWithTheMenuOpen = [&](xcb_keysym_t key) {
        std::atomic<bool> open{false};
        bool forced = false;
        QElapsedTimer since;
        since.start();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup != nullptr)
                open = true;
            if (popup != nullptr && since.elapsed() > 8000) {
                forced = true;
                popup->close();
            }
        });
        watch.start(5);
        std::thread hand = m_player->holdAside(key, 80, [&] {
            for (int i = 0; i < 1000 && !open; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        });
        m_player->moveTo(static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()));
        m_player->click(XCB_BUTTON_INDEX_3);
        const bool done = QTest::qWaitFor([&] { return m_player->handDone(); }, 15000);
        hand.join();
        EXPECT_TRUE(done);
        EXPECT_TRUE(open) << "the context menu opened";
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 9000));
        EXPECT_FALSE(forced) << "the key closed the menu";
    };

    holdWithTheMenuOpen(kPrior);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(form, "Edit35") == QString::number(at.x()); }))
        << "PageUp captured";
    EXPECT_EQ(text(form, "Edit36"), QString::number(at.y()));

    // The stop enables the two boxes again: one of them disabled shows that it ran.
    box(form, "Edit40").setEnabled(false);
    holdWithTheMenuOpen(kDelete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box(form, "Edit40").isEnabled(); })) << "Delete stopped";
    EXPECT_EQ(edit.text(), "") << "no key reached the box";
}

// The player who stays at the window while a run goes on: the window lies aside, over neither captured
// position, and the player brings it to the front as a task bar does.
class X11ClickerWithThePlayerAtTheWindowTest : public X11ClickerUnderAWindowManagerTest {
protected:
    // The window down on the right, clear of the craft-all place and the bag slot, and the game over it.
    std::unique_ptr<TForm1> openWindowAside() {
        auto form = openWindow();
        form->move(440, 420);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QRect frame = form->frameGeometry();
            return frame.left() >= 430 && !frame.contains(kCraftX, kCraftY) && !frame.contains(kBagX, kBagY);
        }));
        return form;
    }

    // The player brings the window to the front and clicks into the box, which then has the focus.
    bool clickInto(TForm1& form, QWidget& target, Qt::MouseButton button = Qt::LeftButton) {
        m_player->activate(static_cast<xcb_window_t>(form.winId()));
        if (!QTest::qWaitFor([&] { return form.isActiveWindow(); }, 3000))
            return false;
        QTest::qWait(50);  // raised too
        const QPoint at = target.mapToGlobal(target.rect().center());
        m_player->moveTo(static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()));
        m_player->click(button == Qt::LeftButton ? XCB_BUTTON_INDEX_1 : XCB_BUTTON_INDEX_3);
        return true;
    }

    // Every box's text, by name.
    static std::map<QString, QString> boxTexts(TForm1& form) {
        std::map<QString, QString> texts;
        for (const forms::Edit* edit : form.findChildren<forms::Edit*>())
            texts[edit->objectName()] = edit->text();
        return texts;
    }
};

// N = 2, M = 4: before each renewal the player clicks into 已完成熟练度 (Edit2) on the first page and types
// a digit. The digit goes into the box; the renewal's key 1 goes to the game, whose window the renewal
// brings to the front first; no box of ours changes otherwise, and the game gets every key 1.
TEST_F(X11ClickerWithThePlayerAtTheWindowTest, TheRunsKeyReachesTheGameWhileThePlayerTypesInABox) {
    auto form = openWindowAside();
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(0);
    prepareCycle(*form, 2, 4);
    forms::Edit& edit = box(*form, "Edit2");
    forms::Timer& renewal = timerOf(*form, "tmr2");
    m_player->hold(kInsert, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crafting(*form); }, 10000));

    // Each renewal falls due within 0.9 s of the tick that arms it, before the next bag click raises the
    // game again. A player too slow for that on this machine tries again at the next one.
    const QString before = edit.text();
    int typed = 0, typedAtARenewal = 0;
    bool allTyped = true;
    for (int renewals = 0; renewals < 3; ++renewals) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return renewal.enabled(); }, 10000));
        if (clickInto(*form, edit) && QTest::qWaitFor([&] { return edit.hasFocus(); }, 500)) {
            m_player->tapKey(XK_7);
            if (QTest::qWaitFor([&] { return edit.text().count(QLatin1Char('7')) == typed + 1; }, 500)) {
                ++typed;
                // The renewal runs on this thread: while it is still pending, it will find the focus in
                // the box.
                typedAtARenewal += renewal.enabled() && edit.hasFocus() && form->isActiveWindow() ? 1 : 0;
            } else {
                allTyped = false;
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !renewal.enabled(); }, 10000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crafting(*form); }, 30000));
    EXPECT_TRUE(waitForBagClicks(0, 8));
    ASSERT_TRUE(m_game->waitForReleases());
    if (typedAtARenewal == 0)
        GTEST_SKIP() << "the player's click never came before a renewal on this machine";

    EXPECT_FALSE(edit.text().contains(QLatin1Char('1'))) << edit.text().toStdString();
    if (allTyped) {
        EXPECT_EQ(edit.text().toStdString(), (before + QString(typed, QLatin1Char('7'))).toStdString())
            << "the player's digits, in place";
    }
    EXPECT_EQ(count("key", "1"), 4) << joined(m_game->presses());
    EXPECT_EQ(count("button", "1"), 4) << "craft all at the start and at each renewal";
    EXPECT_EQ(count("button", "3"), 8) << "N x M bag clicks; " << joined(m_game->presses());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("clickerKeyNotSent")), nullptr);
    expectEveryClickWhereItWasMade();
}

// The same with the focus in our box and our own window over the craft-all place: there is no game
// there to give the key to. The key is not sent, the page says so, and the box keeps its text.
TEST_F(X11ClickerWithThePlayerAtTheWindowTest, TheKeyIsNotSentWhereOurWindowCoversTheGame) {
    auto form = openWindowAside();
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(0);
    forms::Edit& edit = box(*form, "Edit2");
    const QPoint inside = form->mapToGlobal(QPoint(form->width() - 20, 20));
    // The craft-all place on our own window (captured there), the bag slot on the game.
    m_player->moveTo(static_cast<std::int16_t>(inside.x()), static_cast<std::int16_t>(inside.y()));
    m_player->activate(static_cast<xcb_window_t>(form->winId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow(); }, 3000));
    m_player->hold(kPrior, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit35") == QString::number(inside.x()); }));
    m_player->moveTo(kBagX, kBagY);
    m_player->hold(kNext, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(*form, "Edit37") == QString::number(kBagX); }));
    box(*form, "Edit39").setText(QStringLiteral("2"));
    box(*form, "Edit40").setText(QStringLiteral("1"));
    ASSERT_TRUE(clickInto(*form, edit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.hasFocus(); }, 3000));
    const std::map<QString, QString> before = boxTexts(*form);

    m_player->hold(kInsert, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crafting(*form); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crafting(*form); }, 30000));
    ASSERT_TRUE(m_game->waitForReleases());
    EXPECT_EQ(boxTexts(*form), before);
    EXPECT_EQ(count("key", "1"), 0) << joined(m_game->presses());
    auto* keyNote = form->findChild<QLabel*>(QStringLiteral("clickerKeyNotSent"));
    ASSERT_NE(keyNote, nullptr);
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(2);  // the clicker's page
    EXPECT_TRUE(keyNote->isVisible()) << "shown when the player looks at the page";
    EXPECT_EQ(keyNote->text(),
              QString::fromUtf8(clicker::kKeyNotSentNote.data(), clicker::kKeyNotSentNote.size()));
    // The craft-all click on our own window was not sent either.
    EXPECT_EQ(count("button", "1"), 0);
    auto* clickNote = form->findChild<QLabel*>(QStringLiteral("clickerClickNotSent"));
    ASSERT_NE(clickNote, nullptr);
    EXPECT_TRUE(clickNote->isVisible());
}

// The calculator page shown; after the craft-all click the player right-clicks 全部熟练度 (Edit1), and its
// context menu is open at the next bag click. The menu closes first, as a click outside it would close
// it, and the game gets every bag click.
TEST_F(X11ClickerWithThePlayerAtTheWindowTest, TheGameGetsEveryBagClickWhileOurContextMenuIsOpen) {
    auto form = openWindowAside();
    support::control<QTabWidget>(*form, "PageControl1").setCurrentIndex(0);
    prepareCycle(*form, 5, 1);
    forms::Edit& edit = box(*form, "Edit1");
    const std::map<QString, QString> before = boxTexts(*form);
    m_player->hold(kInsert, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crafting(*form); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("button-up", "1") == 1; }, 10000));

    // The menu runs a loop of its own until it closes; the cycle's ticks go on inside it.
    bool menuOpen = false;
    int bagClicksWithTheMenuOpen = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != nullptr && !menuOpen) {
            menuOpen = true;
            bagClicksWithTheMenuOpen = count("button", "3");
        }
    });
    watch.start(5);
    ASSERT_TRUE(clickInto(*form, edit, Qt::RightButton));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuOpen; }, 3000)) << "the context menu opened";
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000))
        << "the next bag click closed it";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crafting(*form); }, 30000));
    EXPECT_TRUE(waitForBagClicks(0, 5));
    ASSERT_TRUE(m_game->waitForReleases());
    watch.stop();
    EXPECT_LT(bagClicksWithTheMenuOpen, 5) << "a bag click came while the menu was open";
    EXPECT_EQ(count("button", "3"), 5) << joined(m_game->presses());
    EXPECT_EQ(count("key", "1"), 1);
    EXPECT_EQ(boxTexts(*form), before);
    expectEveryClickWhereItWasMade();
}

}  // namespace
