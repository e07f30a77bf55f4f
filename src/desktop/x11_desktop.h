#pragma once
// The X11 back end, on Qt's own xcb connection.
//
// Hot keys are passive key grabs on the root window, made with checked requests so that a key another
// client holds is a failed registration (an Xlib-style error handler would end the program instead).
// Qt reads the connection on a thread of its own, so every answer waited for costs a hand-over between
// threads besides the trip to the server: the requests whose answers are needed together (the start's,
// a batch of atoms, the grabs of all the keys registered at once) are sent before any answer is waited
// for.
// Each key is grabbed with every combination of the lock modifiers (CapsLock, NumLock, ScrollLock), so
// a player with NumLock on still gets it; the keypad keys that act as PageUp, PageDown, Home, Insert and
// Delete while NumLock is off are grabbed too, without NumLock, as Windows treats them. Keys map to
// keysyms through a fixed table and are re-resolved when the keyboard mapping changes. Key presses come
// through a native event filter (Qt ignores key events of windows it does not own) and are handed to the
// receiver as a queued call, so a handler that opens a modal box runs outside Qt's xcb event processing.
// A grabbed press keeps the keyboard with us until the key goes up; the filter ends that grab at once, so
// that what the handler synthesises while the player still holds the key reaches the focused window.
// While a popup of ours (a context menu) holds the keyboard, the hot keys reach it instead of the root:
// the filter takes them there too, and the popup closes. While another client holds the keyboard (a
// window manager's menu, a full-screen game) no passive grab fires: XInput 2 raw key events, which come
// whatever holds the keyboard, then carry the keys set through grabs, and tell of the other hot keys'
// presses that were kept from us. A press that comes both ways acts once (the server stamps both with
// the same time).
// Input is synthesised with XTest, each request checked, and the cursor is moved with a pointer warp; a
// click returns once the server has delivered its release (a window manager may hold it a moment), or
// after a bound, so that nothing sent next overtakes it. Every request is flushed at once.
// Our own windows are told by their top-level windows (the root's children that hold them, a window
// manager's frames): a key is not sent while the focus is in one of them, nor a click over one of them
// or while a popup of ours holds the pointer. To aim keys elsewhere, the focus goes to the client window
// under the point, through the window manager (_NET_ACTIVE_WINDOW) where there is one, else directly.
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

#include "desktop/desktop.h"

typedef struct xcb_input_raw_key_press_event_t xcb_input_raw_key_press_event_t;

namespace desktop {

class X11Desktop final : public Desktop, private QAbstractNativeEventFilter {
public:
    // Null, with the reason in whyNot, when the connection lacks what the back end needs (XTest).
    // The connection must outlive the back end; the QCoreApplication must exist.
    static std::unique_ptr<X11Desktop> open(xcb_connection_t* connection, std::string& whyNot);
    ~X11Desktop() override;

    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    std::uint16_t addGlobalAtom(std::string_view text) override;
    std::vector<std::uint16_t> addGlobalAtoms(std::span<const std::string_view> texts) override;
    bool registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                        std::uint32_t virtualKey) override;
    std::vector<bool> registerHotKeys(HotKeyReceiver& receiver, std::span<const HotKey> keys) override;
    void releaseHotKeys(HotKeyReceiver& receiver) override;
    void setThroughGrabs(HotKeyReceiver& receiver, std::int32_t id, bool on) override;
    std::optional<Point> cursorPos() override;
    void setCursorPos(Point position) override;
    void keyDown(std::uint32_t virtualKey) override;
    void keyUp(std::uint32_t virtualKey) override;
    void mouseDown(MouseButton button) override;
    void mouseUp(MouseButton button) override;
    bool aimKeysAt(Point target, std::uint32_t virtualKey) override;
    void sleep(std::chrono::milliseconds duration) override;
    void sleepUntil(Clock::time_point deadline) override;

private:
    struct Grab {
        xcb_keycode_t keycode;
        std::uint16_t state;  // the exact modifier state the grab matches
        friend bool operator==(const Grab&, const Grab&) = default;
    };
    struct Registration {
        HotKeyReceiver* receiver;
        std::int32_t id;
        std::uint32_t modifiers;
        std::uint32_t virtualKey;
        std::vector<Grab> grabs;
    };

    // One press of a key: its keycode and the server's time of it, the same in its raw event and in
    // the event a grab gives.
    struct Press {
        xcb_keycode_t keycode;
        std::uint32_t time;
        friend bool operator==(const Press&, const Press&) = default;
    };
    struct AwaitedPress {
        Press press;
        std::uint32_t virtualKey;
    };

    // The server's keyboard mapping: each keycode's keysyms, perKeycode of them, from minKeycode on.
    struct KeyboardMap {
        xcb_keycode_t minKeycode = 0;
        int perKeycode = 0;
        std::vector<xcb_keysym_t> keysyms;
    };
    // Asks for the mapping (nothing when the connection's setup has no keycodes); the answer is read by
    // readKeyboardMap(), false when there is none.
    static std::optional<xcb_get_keyboard_mapping_cookie_t> askKeyboardMap(xcb_connection_t* connection);
    static bool readKeyboardMap(xcb_connection_t* connection,
                                std::optional<xcb_get_keyboard_mapping_cookie_t> asked, KeyboardMap& map);

    X11Desktop(xcb_connection_t* connection, xcb_window_t root, KeyboardMap keyboard,
               xcb_get_modifier_mapping_cookie_t modifiers);
    void askRawKeys();
    void settleRawKeys();
    std::string lockNames(std::uint16_t state) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The grabs of one registration's key, sent and not yet checked.
    struct SentGrab {
        Grab grab;
        xcb_void_cookie_t cookie;
    };
    struct SentGrabs {
        bool unknownKey = false;  // a key the keysym table lacks: nothing sent
        bool missing = false;     // no key of the keyboard map gives it: nothing sent
        std::vector<SentGrab> main;
        std::vector<SentGrab> keypad;  // the keypad key that acts as it while NumLock is off
    };
    // What the server answered to one part of them.
    struct GrabOutcome {
        bool failed = false;
        bool allTaken = true;  // every failure was BadAccess: another client holds the key
        std::uint8_t firstError = 0;
        std::string failedStates;  // the lock states whose grab failed, for the log
    };

    // registerHotKeys() for keys none of which is asked twice.
    std::vector<bool> registerDistinct(HotKeyReceiver& receiver, std::span<const HotKey> keys);
    // Grabs the keys of the registrations, all sent before the answers are read; for each, false (and
    // nothing of it left grabbed) when its main key is not had. The failures are reported in their order.
    std::vector<bool> grab(std::span<Registration* const> registrations);
    SentGrabs sendGrabs(const Registration& registration);
    GrabOutcome checkGrabs(Registration& registration, const std::vector<SentGrab>& sent) const;
    bool settleGrabs(Registration& registration, const SentGrabs& sent, const GrabOutcome& main,
                     const GrabOutcome& keypad);
    // Ends the grabs of a registration but those another registration holds too (a keycode that gives
    // both keys).
    void ungrab(Registration& registration);
    // Follows a change of the keyboard's modifiers, and of its keys when keyboardChanged.
    void remap(bool keyboardChanged);
    void findLockMasks(xcb_get_modifier_mapping_cookie_t asked);
    std::vector<xcb_keycode_t> keycodesOf(std::uint32_t keysym) const;
    const Registration* registrationFor(xcb_keycode_t keycode, std::uint16_t state) const;
    bool popupKey(std::uint8_t type, const xcb_key_press_event_t& key);
    void rawKeyPress(const xcb_input_raw_key_press_event_t& raw);
    bool firstComing(Press press);
    void pressKept(Press press);
    // Hands the key to its receiver as a queued call, closing our popups first when asked.
    void queue(const Registration& registration, bool closingPopups);
    void deliver(HotKeyReceiver* receiver, std::int32_t id);
    void awaitRelease(std::uint16_t buttonMask);
    // Sends one XTest event and checks it; false (reported) when the server refused it.
    bool fakeInput(std::uint8_t type, std::uint8_t detail, std::uint32_t virtualKey, const char* what);
    void fakeKey(std::uint8_t type, std::uint32_t virtualKey);

    // The root's child that holds window (itself when it is one); XCB_NONE when it cannot be read.
    xcb_window_t topLevelOf(xcb_window_t window);
    // The root's child under a point of the screen; XCB_NONE over the bare root.
    xcb_window_t topLevelAt(Point position);
    // Whether a root's child holds a shown window of this program.
    bool ours(xcb_window_t topLevel);
    // Whether keys would now reach one of our windows or none at all (nothing has the focus).
    bool keysReachNoOtherProgram();
    // The client window (the one with WM_STATE) inside a root's child; the child itself when none is.
    xcb_window_t clientOf(xcb_window_t topLevel);
    bool managerActivatesWindows();
    xcb_atom_t atom(const char* name);

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    KeyboardMap m_keyboard;
    std::uint16_t m_numLockMask = 0;
    std::uint16_t m_scrollLockMask = 0;
    std::vector<Registration> m_registrations;
    std::vector<xcb_keycode_t> m_keysTakenFromPopups;
    std::uint8_t m_xinputOpcode = 0;  // 0: no raw key events
    // The XInput version asked for and the selection of raw key events, sent at the start and read once
    // an XInput event comes (raw key events are XInput events): nothing waits for them before.
    struct RawKeysAsked {
        unsigned int versionSequence;
        xcb_void_cookie_t selection;
        std::uint8_t opcode;
    };
    std::optional<RawKeysAsked> m_rawKeysAsked;
    std::vector<std::pair<HotKeyReceiver*, std::int32_t>> m_throughGrabs;
    std::vector<Press> m_pressesCome;            // the last presses that acted or were taken
    std::vector<AwaitedPress> m_pressesAwaited;  // raw presses whose grabbed press has not come yet
    // Keys and buttons whose press was not sent (it would have reached our own window): their release
    // is not sent either.
    std::vector<std::uint32_t> m_keysWithheld;
    std::vector<MouseButton> m_buttonsWithheld;
    // Hot-key ids for texts once the server's atoms no longer fit 16 bits.
    std::vector<std::string> m_ownAtoms;
    // Queued hot-key calls die with it when the back end goes.
    QObject m_deliveries;
};

}  // namespace desktop
