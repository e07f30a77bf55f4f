#pragma once
// The desktop-input layer: what the clicker needs from the user's desktop, in Win32 terms (global atoms,
// hot keys delivered to a window, the cursor, synthesised keys and mouse buttons, a blocking wait). Each back
// end provides all of it; the clicker never asks which one it talks to. Plain C++, no Qt: the win32 back end
// is built without it.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace desktop {

// Virtual-key codes of the keys the program uses (the Windows numbering; each back end maps them).
inline constexpr std::uint32_t kVkPrior = 0x21;  // PageUp
inline constexpr std::uint32_t kVkNext = 0x22;   // PageDown
inline constexpr std::uint32_t kVkHome = 0x24;
inline constexpr std::uint32_t kVkInsert = 0x2D;
inline constexpr std::uint32_t kVkDelete = 0x2E;
inline constexpr std::uint32_t kVk1 = 0x31;  // the main keyboard's 1 key

// Screen coordinates in pixels; negative on monitors left of or above the main one.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

enum class MouseButton { Left, Right };

// A window that receives hot keys. hotKey() runs on the user-interface thread, with the id the key was
// registered under; it must not throw.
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

    // From now on every press of the key with exactly these modifiers (0: none) anywhere on the desktop
    // goes to receiver as hotKey(id) and to no other window. False when the key is held by someone else.
    virtual bool registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                                std::uint32_t virtualKey) = 0;
    // Ends every registration of receiver, as destroying its window does.
    virtual void releaseHotKeys(HotKeyReceiver& receiver) = 0;

    // The cursor position, or nothing when it cannot be read.
    virtual std::optional<Point> cursorPos() = 0;
    virtual void setCursorPos(Point position) = 0;

    // Synthesised input, to the window with the keyboard focus or under the cursor.
    virtual void keyDown(std::uint32_t virtualKey) = 0;
    virtual void keyUp(std::uint32_t virtualKey) = 0;
    virtual void mouseDown(MouseButton button) = 0;
    virtual void mouseUp(MouseButton button) = 0;

    // Blocks the calling thread (the user-interface thread) for the given time.
    virtual void sleep(std::int32_t milliseconds) = 0;

    // The clock the waits run on: monotonic, in microseconds from an arbitrary start.
    virtual std::int64_t clockMicroseconds() {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // Blocks until the clock reads deadline (not at all once it has passed), so that a chain of waits
    // keeps its schedule whatever the calls between them cost. Here to the nearest millisecond.
    virtual void sleepUntil(std::int64_t deadline) {
        const std::int64_t left = deadline - clockMicroseconds();
        if (left > 0)
            sleep(static_cast<std::int32_t>((left + 500) / 1000));
    }

    // A cycle of timed input begins or ends (they come in pairs): a back end whose system timer is
    // coarse makes it fine meanwhile.
    virtual void beginPreciseTiming() {}
    virtual void endPreciseTiming() {}
};

}  // namespace desktop
