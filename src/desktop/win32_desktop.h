#pragma once
// The Win32 back end, plain Win32 without Qt. Each receiver gets a message-only window of its own that
// takes WM_HOTKEY: thread hot keys (no window) would be lost while a modal loop runs. The window's
// messages are dispatched by whatever message loop runs on the user-interface thread (Qt's included).
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/desktop.h"

struct tagINPUT;  // INPUT of <windows.h>

namespace desktop {

class Win32Desktop final : public Desktop {
public:
    Win32Desktop();
    ~Win32Desktop() override;

    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    std::uint16_t addGlobalAtom(std::string_view text) override;
    bool registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                        std::uint32_t virtualKey) override;
    void releaseHotKeys(HotKeyReceiver& receiver) override;
    std::optional<Point> cursorPos() override;
    void setCursorPos(Point position) override;
    void keyDown(std::uint32_t virtualKey) override;
    void keyUp(std::uint32_t virtualKey) override;
    void mouseDown(MouseButton button) override;
    void mouseUp(MouseButton button) override;
    // SetForegroundWindow of the top-level window under target when ours is in front.
    bool aimKeysAt(Point target, std::uint32_t virtualKey) override;
    void sleep(std::chrono::milliseconds duration) override;
    // The system timer ticks every 15.6 ms unless someone asks for more: a cycle asks for 1 ms
    // (timeBeginPeriod), so that its waits and the window's timers keep to the millisecond.
    void beginPreciseTiming() override;
    void endPreciseTiming() override;
    // GetWindowThreadProcessId of the foreground window, OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION),
    // and the integrity level of its token against that of ours.
    ForegroundStanding foregroundStanding() override;

    // The timer period this back end holds raised, in milliseconds; 0 when it holds none.
    unsigned heldTimerPeriod() const { return m_timerPeriod; }

private:
    // HWND of each receiver's window, kept as a pointer so that this header needs no <windows.h>.
    void* windowFor(HotKeyReceiver& receiver, std::uint32_t virtualKey);
    // One event through SendInput; a refusal is reported.
    void send(const ::tagINPUT& input, std::uint32_t virtualKey, const char* what);

    std::map<HotKeyReceiver*, void*> m_windows;
    // The keys registered without modifiers, by receiver.
    std::vector<std::pair<HotKeyReceiver*, std::uint32_t>> m_hotKeys;
    // Keys and buttons whose press was not sent (it would have reached our own window): their release
    // is not sent either.
    std::vector<std::uint32_t> m_keysWithheld;
    std::vector<MouseButton> m_buttonsWithheld;
    // Where the last cursor move sent since the last click goes.
    std::optional<Point> m_movedTo;
    unsigned m_timerPeriod = 0;
};

}  // namespace desktop
