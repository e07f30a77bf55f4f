#pragma once
// The desktop-input layer: what the clicker needs from the user's desktop, in Win32 terms (global atoms,
// hot keys delivered to a window, the cursor, synthesised keys and mouse buttons, a blocking wait). Each back
// end provides all of it; the clicker never asks which one it talks to. Plain C++, no Qt: the win32 back end
// is built without it.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The clock of the waits and of the window's timers: one monotonic clock for both.
using Clock = std::chrono::steady_clock;

// Modifier flags of a hot key (the Windows numbering; each back end maps them). A hot key registered
// with kNone comes only while none of the others is held.
namespace modifier {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kAlt = 0x1;
inline constexpr std::uint32_t kControl = 0x2;
inline constexpr std::uint32_t kShift = 0x4;
inline constexpr std::uint32_t kWin = 0x8;
}  // namespace modifier

// Virtual-key codes of the keys the program uses (the Windows numbering; each back end maps them).
inline constexpr std::uint32_t kVkPrior = 0x21;  // PageUp
inline constexpr std::uint32_t kVkNext = 0x22;   // PageDown
inline constexpr std::uint32_t kVkHome = 0x24;
inline constexpr std::uint32_t kVkInsert = 0x2D;
inline constexpr std::uint32_t kVkDelete = 0x2E;
inline constexpr std::uint32_t kVk1 = 0x31;  // the main keyboard's 1 key

// The key as the player knows it ("PageUp"), for the page and the log; empty for a key not listed above.
constexpr std::string_view keyName(std::uint32_t virtualKey) {
    switch (virtualKey) {
    case kVkPrior:
        return "PageUp";
    case kVkNext:
        return "PageDown";
    case kVkHome:
        return "Home";
    case kVkInsert:
        return "Insert";
    case kVkDelete:
        return "Delete";
    case kVk1:
        return "1";
    default:
        return {};
    }
}

// Screen coordinates in pixels; negative on monitors left of or above the main one.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

enum class MouseButton { Left, Right };

// Where the back end's input reaches, as far as the player should be told.
struct Situation {
    // An X11 back end in a Wayland session (through XWayland): the hot keys arrive only while an X11
    // window has the keyboard focus, and the synthesised keys and clicks reach only X11 windows.
    bool waylandSession = false;
};

// A Wayland session as its variables show it: XDG_SESSION_TYPE is "wayland", or WAYLAND_DISPLAY is set.
// Either may be null (unset).
inline bool isWaylandSession(const char* sessionType, const char* waylandDisplay) {
    return (sessionType != nullptr && std::string_view(sessionType) == "wayland") ||
           (waylandDisplay != nullptr && *waylandDisplay != '\0');
}

// The standing of the process whose window is in the foreground (the game's, while the player is in it)
// against ours. Windows drops synthesised input into the windows of a process of higher integrity (a
// game run as administrator) and gives no sign of it: SendInput still returns its count.
enum class ForegroundStanding {
    Ours,        // a window of this process
    Lower,       // another process, of lower integrity than ours
    Same,        // another process of our integrity; also where the system knows no integrity levels
    Higher,      // another process, of higher integrity: it gets none of our input
    Unreadable,  // no foreground window, or its process or token could not be read
};

// A call to the system that failed in a back end, handed to the window: what the player can act on
// goes to the clicker's page, the rest to the program's log.
struct Failure {
    enum class Call {
        HotKeyWindow,     // the window that receives the hot keys could not be made
        RegisterHotKey,   // a hot key could not be had
        Input,            // synthesised input was refused, wholly or in part
        ForegroundQuery,  // the foreground window's standing could not be read
        OwnWindow,        // synthesised input would have reached this program's own window: not sent
        HotKeyBlocked,    // a hot key was pressed while another program held the whole keyboard (a menu,
                          // a full-screen game): the press did not reach the receiver
    };
    Call call = Call::Input;
    std::uint32_t virtualKey = 0;  // the key being registered (HotKeyWindow, RegisterHotKey), the key of a
                                   // key's input or OwnWindow; else 0
    bool keyTaken = false;         // RegisterHotKey: another program (or another copy) holds the key
    std::int64_t code = 0;         // the system's error code: GetLastError, the X error code
    std::string detail;            // what failed, in plain English, naming the key, for the log
    bool keyMissing = false;       // RegisterHotKey: no key of the keyboard gives it (its layout lacks it)
    bool keyStillHad = false;      // RegisterHotKey: only a further key that gives it failed (the keypad's)
};

// A hot key to register: the id it is delivered under, its modifiers and its key.
struct HotKey {
    std::int32_t id = 0;
    std::uint32_t modifiers = modifier::kNone;
    std::uint32_t virtualKey = 0;
};

// Receives the back end's failures on the thread that made the failing call; it must not throw.
class FailureReceiver {
public:
    virtual void failed(const Failure& failure) noexcept = 0;

protected:
    ~FailureReceiver() = default;
};

// A window that receives hot keys. hotKey() runs on the user-interface thread, with the id the key was
// registered under; it must not throw. Every back end delivers it queued: from the thread's event loop
// (the loop of an open message box included) after the press, never from inside a call to the Desktop,
// so a handler that is running (a wait of the cycle) finishes before the next key is handled.
class HotKeyReceiver {
public:
    virtual void hotKey(std::int32_t id) noexcept = 0;

protected:
    ~HotKeyReceiver() = default;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Adds text to the global atom table and returns its atom; the same text gives the same atom.
    virtual std::uint16_t addGlobalAtom(std::string_view text) = 0;
    // The atoms of several texts, in their order, as addGlobalAtom() gives them one by one; a back end
    // whose atoms come from a server asks for them all in one exchange.
    virtual std::vector<std::uint16_t> addGlobalAtoms(std::span<const std::string_view> texts) {
        std::vector<std::uint16_t> atoms;
        atoms.reserve(texts.size());
        for (const std::string_view text : texts)
            atoms.push_back(addGlobalAtom(text));
        return atoms;
    }

    // From now on every press of the key with exactly these modifiers (modifier::kNone and the flags of
    // namespace modifier) anywhere on the desktop goes to receiver as hotKey(id) and to no other window.
    // False when the key is held by someone else. Every failure it reports names the key (virtualKey).
    virtual bool registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                                std::uint32_t virtualKey) = 0;
    // Registers the keys one after the other as registerHotKey() does, with its reports, and says of each
    // whether it was had; a back end whose keys are grabbed at a server sends all the grabs before it
    // waits for the answers.
    virtual std::vector<bool> registerHotKeys(HotKeyReceiver& receiver, std::span<const HotKey> keys) {
        std::vector<bool> had;
        had.reserve(keys.size());
        for (const HotKey& key : keys)
            had.push_back(registerHotKey(receiver, key.id, key.modifiers, key.virtualKey));
        return had;
    }
    // Ends every registration of receiver, as destroying its window does.
    virtual void releaseHotKeys(HotKeyReceiver& receiver) = 0;
    // While on, a press of the receiver's key of this id reaches it even while another program holds the
    // whole keyboard (a menu, a full-screen game), where the registration alone would not fire; it then
    // reaches that program too. Each press comes once. Holds for a registration made later as well. A
    // back end whose registrations fire whatever holds the keyboard, or that cannot do it, ignores it.
    virtual void setThroughGrabs(HotKeyReceiver&, std::int32_t, bool) {}

    // The cursor position, or nothing when it cannot be read.
    virtual std::optional<Point> cursorPos() = 0;
    virtual void setCursorPos(Point position) = 0;

    // Synthesised input, to the window with the keyboard focus or under the cursor. Cursor moves, keys
    // and buttons reach the windows in the order they were made, a button's release at the place of its
    // press: nothing made after mouseUp() overtakes the release, even where a window manager holds the
    // pointer's events for a moment after a press.
    // None of it ever reaches this program's own windows: a key while one of them has the keyboard
    // focus (but for a key registered here as a hot key, which comes back as one), or a button press
    // over one of them, is not sent (nor its release) and is reported as an OwnWindow failure.
    virtual void keyDown(std::uint32_t virtualKey) = 0;
    virtual void keyUp(std::uint32_t virtualKey) = 0;
    virtual void mouseDown(MouseButton button) = 0;
    virtual void mouseUp(MouseButton button) = 0;

    // Makes the keys synthesised next reach another program: when one of this program's windows has
    // the keyboard focus (or no window has it), gives the focus to the top-level window under target,
    // as a click there would. False, reported as an OwnWindow failure for virtualKey, when the keys
    // would still reach no other program's window (ours lies there, or none does, or it took no focus).
    virtual bool aimKeysAt(Point target, std::uint32_t virtualKey) {
        (void)target;
        (void)virtualKey;
        return true;
    }

    // Blocks the calling thread (the user-interface thread) for the given time.
    virtual void sleep(std::chrono::milliseconds duration) = 0;

    // The time on Clock. A back end whose waits do not block (a test's) moves it on by what they skip.
    virtual Clock::time_point time() { return Clock::now(); }
    // Blocks until time() reaches deadline (not at all once it has passed), so that a chain of waits
    // keeps its schedule whatever the calls between them cost. Here to the nearest millisecond.
    virtual void sleepUntil(Clock::time_point deadline) {
        const Clock::duration left = deadline - time();
        if (left > Clock::duration::zero())
            sleep(std::chrono::round<std::chrono::milliseconds>(left));
    }

    // A cycle of timed input begins or ends (they come in pairs): a back end whose system timer is
    // coarse makes it fine meanwhile.
    virtual void beginPreciseTiming() {}
    virtual void endPreciseTiming() {}

    // The standing of the foreground window's process; a failure to read it is also reported.
    virtual ForegroundStanding foregroundStanding() { return ForegroundStanding::Same; }

    // Where this back end reports its failures (null: nowhere); the receiver must outlive the setting.
    void setFailureReceiver(FailureReceiver* receiver) { m_failures = receiver; }
    FailureReceiver* failureReceiver() const { return m_failures; }

protected:
    void report(const Failure& failure) {
        if (m_failures != nullptr)
            m_failures->failed(failure);
    }

private:
    FailureReceiver* m_failures = nullptr;
};

}  // namespace desktop
