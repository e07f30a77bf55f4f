#pragma once
// The player's hands in the X11 tests: an X client of the test's own that presses keys through XTest as
// separate requests, moves the pointer, clicks, and holds keys as another program would; and a finger
// resting on one key for as long as the test says.
#include <QTest>

#include <X11/keysym.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace support {

// The player's hands: an X client of its own that presses keys through XTest and moves the pointer.
class Player {
public:
    // On the display given, or on DISPLAY's.
    explicit Player(const std::string& display = {}) {
        int screenNumber = 0;
        m_connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_screen = it.data;
        m_keySymbols = xcb_key_symbols_alloc(m_connection);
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

    // Press and release in one batch, as no finger does; kept for the lock keys and one comparison.
    void tap(xcb_keycode_t code) {
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void tapKey(xcb_keysym_t keysym) { tap(keycode(keysym)); }

    // Presses the keys in order (Shift, then Tab), then releases them in reverse order, each a request
    // of its own with a moment between them in which the program's events run.
    void chord(std::initializer_list<xcb_keysym_t> keysyms) {
        std::vector<xcb_keycode_t> codes;
        for (const xcb_keysym_t keysym : keysyms)
            codes.push_back(keycode(keysym));
        for (const xcb_keycode_t code : codes)
            step(XCB_KEY_PRESS, code);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            step(XCB_KEY_RELEASE, *it);
    }

    // The press, then the release after the given time, as two requests sent apart. The program runs in
    // this process and may block (the start's wait): the hand is a thread of its own, and this one
    // goes on running the program's events meanwhile.
    void hold(xcb_keysym_t keysym, int milliseconds) {
        std::thread hand = holdAside(keysym, milliseconds);
        while (!m_handDone)
            QTest::qWait(5);
        hand.join();
    }
    std::thread holdAside(xcb_keysym_t keysym, int milliseconds, std::function<void()> before = {}) {
        m_handDone = false;
        const xcb_keycode_t code = keycode(keysym);
        return std::thread([this, code, milliseconds, before = std::move(before)] {
            if (before)
                before();
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            sync();
            m_handDone = true;
        });
    }
    bool handDone() const { return m_handDone; }

    void moveTo(std::int16_t x, std::int16_t y) {
        xcb_warp_pointer(m_connection, XCB_NONE, m_screen->root, 0, 0, 0, 0, x, y);
        sync();
    }

    void click(std::uint8_t button) {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // The player brings a window to the front as a task bar does: the window manager is asked to
    // activate it (_NET_ACTIVE_WINDOW, from a pager), and focuses and raises it.
    void activate(xcb_window_t window) {
        static constexpr char kName[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof kName - 1, kName), nullptr);
        if (atom == nullptr)
            return;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom->atom;
        message.data.data32[0] = 2;  // from a pager, for the user
        std::free(atom);
        xcb_send_event(m_connection, 0, m_screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        sync();
    }

    // The player clicks into a window: it gets the keyboard focus.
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

    // Toggles Caps Lock and NumLock until they are as asked.
    bool setLocks(bool capsLock, bool numLock) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::uint16_t state = modifierState();
            if (((state & kCapsLockMask) != 0) == capsLock && ((state & kNumLockMask) != 0) == numLock)
                return true;
            if (((state & kCapsLockMask) != 0) != capsLock)
                tapKey(XK_Caps_Lock);
            if (((state & kNumLockMask) != 0) != numLock)
                tapKey(XK_Num_Lock);
        }
        return false;
    }

    // Holds a key as another program would; false when that fails.
    bool grab(xcb_keycode_t code) {
        xcb_generic_error_t* error =
            xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 1, m_screen->root, 0, code,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

    void ungrab(xcb_keycode_t code) {
        xcb_ungrab_key(m_connection, code, m_screen->root, 0);
        sync();
    }

    // A keyboard map row: a keycode and its keysyms.
    struct MapRow {
        xcb_keycode_t keycode;
        std::vector<xcb_keysym_t> keysyms;
    };
    // Takes the keysym off every keycode that gives it, as a keyboard layout without that key has it;
    // the rows as they were, for putBack().
    std::vector<MapRow> takeOffKeyboard(xcb_keysym_t keysym) {
        std::vector<MapRow> before;
        const KeyboardMap map = keyboardMap();
        for (std::size_t i = 0; i * map.perKeycode < map.keysyms.size(); ++i) {
            const auto row = map.keysyms.begin() + static_cast<std::ptrdiff_t>(i * map.perKeycode);
            const auto rowEnd = row + static_cast<std::ptrdiff_t>(map.perKeycode);
            if (std::find(row, rowEnd, keysym) == rowEnd)
                continue;
            const auto code = static_cast<xcb_keycode_t>(map.first + i);
            before.push_back({code, std::vector<xcb_keysym_t>(row, rowEnd)});
            std::vector<xcb_keysym_t> without = before.back().keysyms;
            std::replace(without.begin(), without.end(), keysym, xcb_keysym_t{0});
            xcb_change_keyboard_mapping(m_connection, 1, code, static_cast<std::uint8_t>(map.perKeycode),
                                        without.data());
        }
        sync();
        return before;
    }
    void putBack(const std::vector<MapRow>& rows) {
        for (const MapRow& row : rows)
            xcb_change_keyboard_mapping(m_connection, 1, row.keycode,
                                        static_cast<std::uint8_t>(row.keysyms.size()), row.keysyms.data());
        sync();
    }

    // Gives a keycode without symbols the keysym, as a keyboard layout change would.
    xcb_keycode_t mapSpareKeycodeTo(xcb_keysym_t keysym) {
        const KeyboardMap map = keyboardMap();
        xcb_keycode_t spare = 0;
        for (std::size_t i = map.keysyms.size() / std::max<std::size_t>(map.perKeycode, 1);
             i-- > 0 && spare == 0;) {
            const auto row = map.keysyms.begin() + static_cast<std::ptrdiff_t>(i * map.perKeycode);
            if (std::all_of(row, row + static_cast<std::ptrdiff_t>(map.perKeycode),
                            [](xcb_keysym_t k) { return k == 0; }))
                spare = static_cast<xcb_keycode_t>(map.first + i);
        }
        if (spare != 0)
            mapKeycode(spare, keysym);
        return spare;
    }

    // Gives a keycode this keysym alone (0: none), as a keyboard layout change would; returns the
    // keysyms it had, for mapKeycode(code, row) to give back.
    std::vector<xcb_keysym_t> mapKeycode(xcb_keycode_t code, xcb_keysym_t keysym) {
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, code, 1), nullptr);
        if (reply == nullptr)
            return {};
        const xcb_keysym_t* had = xcb_get_keyboard_mapping_keysyms(reply);
        std::vector<xcb_keysym_t> old(had, had + reply->keysyms_per_keycode);
        std::free(reply);
        std::vector<xcb_keysym_t> row(old.size(), 0);
        row[0] = keysym;
        mapKeycode(code, row);
        return old;
    }
    void mapKeycode(xcb_keycode_t code, const std::vector<xcb_keysym_t>& row) {
        if (row.empty())
            return;
        xcb_change_keyboard_mapping(m_connection, 1, code, static_cast<std::uint8_t>(row.size()), row.data());
        sync();
    }

    // Xvfb's keyboard puts NumLock on Mod2.
    static constexpr std::uint16_t kCapsLockMask = XCB_MOD_MASK_LOCK, kNumLockMask = XCB_MOD_MASK_2;

private:
    // The whole keyboard map: perKeycode keysyms for each keycode from first on.
    struct KeyboardMap {
        int first = 0;
        std::size_t perKeycode = 0;
        std::vector<xcb_keysym_t> keysyms;
    };
    KeyboardMap keyboardMap() {
        KeyboardMap map;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        map.first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, static_cast<xcb_keycode_t>(map.first),
                                     static_cast<std::uint8_t>(count)),
            nullptr);
        if (reply == nullptr)
            return map;
        map.perKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        map.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
        return map;
    }
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    void step(std::uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
        QTest::qWait(60);
    }

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen;
    xcb_key_symbols_t* m_keySymbols;
    std::atomic<bool> m_handDone{true};
};

// Another client holding the whole keyboard (an active grab), as a window manager's open menu or a
// full-screen game does; it lets go when it goes.
class KeyboardGrabber {
public:
    explicit KeyboardGrabber(const std::string& display)
        : m_connection(xcb_connect(display.c_str(), nullptr)),
          m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root) {}
    ~KeyboardGrabber() { xcb_disconnect(m_connection); }
    KeyboardGrabber(const KeyboardGrabber&) = delete;
    KeyboardGrabber& operator=(const KeyboardGrabber&) = delete;

    // True once the keyboard is this client's; false while another client holds it.
    bool grab() {
        xcb_grab_keyboard_reply_t* reply =
            xcb_grab_keyboard_reply(m_connection,
                                    xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
        const bool grabbed = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return grabbed;
    }
    void letGo() {
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // Whether another client holds the keyboard now (a grab tried and, when it was had, let go again).
    static bool heldElsewhere(const std::string& display) {
        KeyboardGrabber probe(display);
        if (!probe.grab())
            return true;
        probe.letGo();
        return false;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

// A finger resting on one key: the press and the release are requests of their own, sent when the test
// says, with the key's auto-repeat off meanwhile. A repeat is a release and a press again, and the first
// repeat's release would stand in for the finger's own.
class Finger {
public:
    Finger(const std::string& display, xcb_keycode_t code)
        : m_connection(xcb_connect(display.c_str(), nullptr)), m_code(code) {
        setRepeat(XCB_AUTO_REPEAT_MODE_OFF);
    }
    ~Finger() {
        if (m_down)
            lift();
        setRepeat(XCB_AUTO_REPEAT_MODE_DEFAULT);
        xcb_disconnect(m_connection);
    }
    void press() { send(XCB_KEY_PRESS); }
    void lift() { send(XCB_KEY_RELEASE); }

private:
    void send(std::uint8_t type) {
        xcb_test_fake_input(m_connection, type, m_code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        m_down = type == XCB_KEY_PRESS;
        sync();
    }
    void setRepeat(std::uint32_t mode) {
        const std::uint32_t values[] = {m_code, mode};
        xcb_change_keyboard_control(m_connection, XCB_KB_KEY | XCB_KB_AUTO_REPEAT_MODE, values);
        sync();
    }
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_keycode_t m_code;
    bool m_down = false;
};

}  // namespace support
