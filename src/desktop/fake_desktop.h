#pragma once
// A desktop for tests: records every call with the time it was made and its arguments, keeps its own
// clock (sleep() advances it at once instead of blocking), has a cursor the test sets, and lets the test
// press a hot key or hold a key as another program would.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop/desktop.h"

namespace desktop {

class FakeDesktop : public Desktop {
public:
    struct Call {
        std::int64_t time;  // milliseconds on the fake clock
        std::string what;   // e.g. "keyDown 0x31", "setCursorPos 812,455", "mouseUp right", "sleep 1000"
        friend bool operator==(const Call&, const Call&) = default;
    };

    std::uint16_t addGlobalAtom(std::string_view text) override;
    bool registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                        std::uint32_t virtualKey) override;
    void releaseHotKeys(HotKeyReceiver& receiver) override;
    void setThroughGrabs(HotKeyReceiver& receiver, std::int32_t id, bool on) override;
    std::optional<Point> cursorPos() override;
    void setCursorPos(Point position) override;
    void keyDown(std::uint32_t virtualKey) override;
    void keyUp(std::uint32_t virtualKey) override;
    void mouseDown(MouseButton button) override;
    void mouseUp(MouseButton button) override;
    void sleep(std::chrono::milliseconds duration) override;
    // The fake clock on Clock, from when the fake was made; sleepUntil() waits on it through sleep(), so a
    // wait is recorded as "sleep 1000".
    Clock::time_point time() override { return m_origin + std::chrono::milliseconds(m_now); }
    void beginPreciseTiming() override;
    void endPreciseTiming() override;
    ForegroundStanding foregroundStanding() override;
    // Recorded as "aimKeysAt 812,455"; fails when keepKeysHere() says so.
    bool aimKeysAt(Point target, std::uint32_t virtualKey) override;

    // The test's side.
    const std::vector<Call>& calls() const { return m_calls; }
    // The calls that reach the desktop's input (keys, cursor moves, buttons, waits), without the
    // atom, registration and cursor-read calls.
    std::vector<Call> inputCalls() const;
    void clearCalls() { m_calls.clear(); }

    std::int64_t now() const { return m_now; }
    void advance(std::int64_t milliseconds) { m_now += milliseconds; }

    // Where the cursor is; nothing makes cursorPos() fail as an unreadable cursor does.
    void placeCursor(std::optional<Point> position) { m_cursor = position; }

    // Another program holds this key: registering it fails. letGo(): it no longer does (it quit).
    void holdElsewhere(std::uint32_t virtualKey, std::uint32_t modifiers = 0);
    void letGo(std::uint32_t virtualKey, std::uint32_t modifiers = 0);
    // No key of the keyboard gives this one (its layout lacks it): registering it fails so.
    void leaveOffKeyboard(std::uint32_t virtualKey) { m_offKeyboard.insert(virtualKey); }

    // The standing of the foreground window's process from now on (Same at first); Unreadable is also
    // reported as a failure, as the system's query fails.
    void setForeground(ForegroundStanding standing) { m_foreground = standing; }

    // Calls that fail as the system's do, each reported to the failure receiver with its error code:
    // the hot keys' window cannot be made (every registration fails); one key cannot be registered,
    // though no one holds it; every synthesised input is refused (code 0: accepted again).
    void failHotKeyWindow(std::int64_t code) { m_windowError = code; }
    void failRegistration(std::uint32_t virtualKey, std::int64_t code) {
        m_registrationErrors[virtualKey] = code;
    }
    void failInput(std::int64_t code) { m_inputError = code; }
    // This program's own window has the keyboard focus and no other lies under the place the keys are
    // aimed at: aimKeysAt() fails and reports it, as the real back ends do.
    void keepKeysHere(bool here) { m_keysHere = here; }

    // Every cursor move is refused as the system refuses one (code 0: accepted again), reported as a
    // refused input without a key, and the cursor stays where it was; keys and buttons still go through.
    void failCursorMoves(std::int64_t code) { m_moveError = code; }

    // Each mouse button press takes this long (0 at first): the fake clock moves on by it, as a real
    // press may take a while to go out on a busy machine, and what follows comes late.
    void slowButtonPresses(std::int64_t milliseconds) { m_buttonPressCost = milliseconds; }

    // Presses a key as the user would; true when it went to a receiver as a hot key. The receiver gets
    // it at once, inside this call, as an event loop would hand it over.
    bool pressKey(std::uint32_t virtualKey, std::uint32_t modifiers = 0);
    // The same while another program holds the whole keyboard: only a key set through grabs arrives;
    // any other hot key's press is reported as blocked.
    bool pressKeyWhileKeyboardHeld(std::uint32_t virtualKey, std::uint32_t modifiers = 0);

private:
    using KeyCombination = std::pair<std::uint32_t, std::uint32_t>;  // virtual key, modifiers
    struct Registration {
        HotKeyReceiver* receiver;  // null: held by another program
        std::int32_t id;
    };

    void record(std::string what);
    // Records an input call, refused when failInput() says so.
    void input(std::string what, std::uint32_t virtualKey = 0);

    Clock::time_point m_origin = Clock::now();
    std::int64_t m_now = 0;
    std::optional<Point> m_cursor = Point{};
    std::vector<Call> m_calls;
    std::map<std::string, std::uint16_t, std::less<>> m_atoms;
    std::map<KeyCombination, Registration> m_hotKeys;
    ForegroundStanding m_foreground = ForegroundStanding::Same;
    std::int64_t m_windowError = 0;
    std::map<std::uint32_t, std::int64_t> m_registrationErrors;
    std::set<std::uint32_t> m_offKeyboard;
    std::set<std::pair<HotKeyReceiver*, std::int32_t>> m_throughGrabs;
    std::int64_t m_inputError = 0;
    bool m_keysHere = false;
    std::int64_t m_moveError = 0;
    std::int64_t m_buttonPressCost = 0;
};

}  // namespace desktop
