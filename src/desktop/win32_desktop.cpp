#include "desktop/win32_desktop.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace desktop {

namespace {

const wchar_t kWindowClass[] = L"LanshaCalculatorHotKeys";

LRESULT CALLBACK hotKeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) {
        auto* receiver = reinterpret_cast<HotKeyReceiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (receiver != nullptr)
            receiver->hotKey(static_cast<std::int32_t>(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = hotKeyWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    // A second back end in the same process finds the class already there; that is fine.
    RegisterClassExW(&windowClass);
}

INPUT keyInput(std::uint32_t virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.dwFlags = flags;
    return input;
}

INPUT mouseInput(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return input;
}

// The system's own text for an error code, as FormatMessageW gives it in UTF-8, without its closing line
// break; empty when the system has none.
std::string systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr) {
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        if (bytes > 0) {
            text.resize(static_cast<std::size_t>(bytes));
            WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), bytes, nullptr,
                                nullptr);
        }
    }
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// "error 5 (Access is denied.)", for the log.
std::string errorText(DWORD code) {
    const std::string text = systemText(code);
    return "error " + std::to_string(code) + (text.empty() ? std::string() : " (" + text + ")");
}

bool ownedByUs(HWND window) {
    DWORD processId = 0;
    return window != nullptr && GetWindowThreadProcessId(window, &processId) != 0 &&
           processId == GetCurrentProcessId();
}

// The top-level window under a point of the virtual desktop, or null.
HWND topLevelAt(std::int32_t x, std::int32_t y) {
    HWND window = WindowFromPoint(POINT{x, y});
    return window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
}

// Keys go to the foreground window: whether that is one of ours, or there is none.
bool keysReachNoOtherProgram() {
    HWND foreground = GetForegroundWindow();
    return foreground == nullptr || ownedByUs(foreground);
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

// The mandatory integrity level of a process (SECURITY_MANDATORY_*_RID), or nothing with the failing
// call's name in failedCall and its error in GetLastError().
std::optional<DWORD> integrityOf(HANDLE process, const char*& failedCall) {
    HANDLE token = nullptr;
    if (OpenProcessToken(process, TOKEN_QUERY, &token) == 0) {
        failedCall = "OpenProcessToken";
        return std::nullopt;
    }
    std::optional<DWORD> level;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size > 0 ? size : 1);
    if (size > 0 && GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size) != 0) {
        const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
        const DWORD count = *GetSidSubAuthorityCount(label->Label.Sid);
        if (count > 0)
            level = *GetSidSubAuthority(label->Label.Sid, count - 1);
    }
    if (!level)
        failedCall = "GetTokenInformation(TokenIntegrityLevel)";
    const DWORD error = GetLastError();
    CloseHandle(token);
    SetLastError(error);
    return level;
}

// A pixel offset on the virtual desktop as the absolute coordinate (0 to 65535 across its extent) that
// the system maps back onto that pixel: the smallest one at or past the pixel's left (top) edge.
LONG normalised(std::int64_t offset, int extent) {
    if (extent <= 0)
        return 0;
    const std::int64_t value = (offset * 65536 + extent - 1) / extent;
    return static_cast<LONG>(std::clamp<std::int64_t>(value, 0, 65535));
}

}  // namespace

Win32Desktop::Win32Desktop() { registerWindowClass(); }

Win32Desktop::~Win32Desktop() {
    endPreciseTiming();
    for (const auto& [receiver, window] : m_windows)
        DestroyWindow(static_cast<HWND>(window));
}

// virtualKey: the key it is made for, named in the report of a failure.
void* Win32Desktop::windowFor(HotKeyReceiver& receiver, std::uint32_t virtualKey) {
    const auto it = m_windows.find(&receiver);
    if (it != m_windows.end())
        return it->second;
    HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        const DWORD error = GetLastError();
        report({Failure::Call::HotKeyWindow, virtualKey, false, static_cast<std::int64_t>(error),
                "CreateWindowExW (the hot keys' message-only window) failed with " + errorText(error)});
        return nullptr;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&receiver));
    m_windows.emplace(&receiver, window);
    return window;
}

std::uint16_t Win32Desktop::addGlobalAtom(std::string_view text) {
    const std::string terminated(text);
    return GlobalAddAtomA(terminated.c_str());
}

bool Win32Desktop::registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                                  std::uint32_t virtualKey) {
    HWND window = static_cast<HWND>(windowFor(receiver, virtualKey));
    if (window == nullptr)
        return false;
    if (RegisterHotKey(window, id, modifiers, virtualKey) != 0) {
        if (modifiers == modifier::kNone)
            m_hotKeys.push_back({&receiver, virtualKey});
        return true;
    }
    const DWORD error = GetLastError();
    report({Failure::Call::RegisterHotKey, virtualKey, error == ERROR_HOTKEY_ALREADY_REGISTERED,
            static_cast<std::int64_t>(error),
            "RegisterHotKey of " + std::string(keyName(virtualKey)) + " with modifiers " + hex(modifiers) +
                " failed with " + errorText(error)});
    return false;
}

// SendInput says how many of the events it put into the input stream; fewer than given means another
// thread blocks input or the desktop is not ours (locked, a secure desktop). A game of higher integrity
// loses the events without any sign here.
void Win32Desktop::send(const INPUT& input, std::uint32_t virtualKey, const char* what) {
    INPUT copy = input;
    if (SendInput(1, &copy, sizeof copy) == 1)
        return;
    const DWORD error = GetLastError();
    report({Failure::Call::Input, virtualKey, false, static_cast<std::int64_t>(error),
            std::string("SendInput (") + what + ") put 0 of 1 events into the input stream, " +
                errorText(error)});
}

void Win32Desktop::releaseHotKeys(HotKeyReceiver& receiver) {
    // Destroying the window ends its hot keys, as it does for any window.
    const auto it = m_windows.find(&receiver);
    if (it == m_windows.end())
        return;
    DestroyWindow(static_cast<HWND>(it->second));
    m_windows.erase(it);
    std::erase_if(m_hotKeys, [&](const auto& key) { return key.first == &receiver; });
}

std::optional<Point> Win32Desktop::cursorPos() {
    POINT point{};
    if (GetCursorPos(&point) == 0)
        return std::nullopt;
    return Point{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
}

// A move queued with the clicks: SetCursorPos would apply at once, ahead of a click's events still
// waiting in the input queue, and they would be handled at the new position. Absolute coordinates on
// the whole virtual desktop, so that monitors left of or above the main one are reached too.
void Win32Desktop::setCursorPos(Point position) {
    m_movedTo = position;
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    send(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
                    normalised(std::int64_t{position.x} - left, width),
                    normalised(std::int64_t{position.y} - top, height)),
         0, "cursor move");
}

void Win32Desktop::keyDown(std::uint32_t virtualKey) {
    // A key that is one of our hot keys goes to our hot-key window, whatever window is in front.
    const bool hotKey = std::any_of(m_hotKeys.begin(), m_hotKeys.end(),
                                    [&](const auto& key) { return key.second == virtualKey; });
    if (!hotKey && keysReachNoOtherProgram()) {
        if (std::find(m_keysWithheld.begin(), m_keysWithheld.end(), virtualKey) == m_keysWithheld.end())
            m_keysWithheld.push_back(virtualKey);
        report({Failure::Call::OwnWindow, virtualKey, false, 0,
                "key " + hex(virtualKey) +
                    " not sent: the foreground window is this program's own, or there is none"});
        return;
    }
    send(keyInput(virtualKey, 0), virtualKey, "key down");
}
void Win32Desktop::keyUp(std::uint32_t virtualKey) {
    const auto withheld = std::find(m_keysWithheld.begin(), m_keysWithheld.end(), virtualKey);
    if (withheld != m_keysWithheld.end()) {
        m_keysWithheld.erase(withheld);
        return;
    }
    send(keyInput(virtualKey, KEYEVENTF_KEYUP), virtualKey, "key up");
}

// The click lands where the last move put the cursor (the move may still be on its way in the input
// stream), else where the cursor is.
void Win32Desktop::mouseDown(MouseButton button) {
    const bool left = button == MouseButton::Left;
    std::optional<Point> at = m_movedTo;
    if (!at)
        at = cursorPos();
    if (at && ownedByUs(topLevelAt(at->x, at->y))) {
        m_buttonsWithheld.push_back(button);
        report({Failure::Call::OwnWindow, 0, false, 0,
                std::string(left ? "left" : "right") + " click not sent: a window of this program lies at " +
                    std::to_string(at->x) + "," + std::to_string(at->y)});
        return;
    }
    send(mouseInput(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN), 0,
         left ? "left button down" : "right button down");
}

void Win32Desktop::mouseUp(MouseButton button) {
    m_movedTo.reset();
    const auto withheld = std::find(m_buttonsWithheld.begin(), m_buttonsWithheld.end(), button);
    if (withheld != m_buttonsWithheld.end()) {
        m_buttonsWithheld.erase(withheld);
        return;
    }
    const bool left = button == MouseButton::Left;
    send(mouseInput(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP), 0,
         left ? "left button up" : "right button up");
}

// A process may bring a window to the foreground while it owns the foreground window itself, which is
// the case here; where the system still declines (no window was in front), the call is made again with
// our input state joined to the window's thread, as the foreground rules allow.
bool Win32Desktop::aimKeysAt(Point target, std::uint32_t virtualKey) {
    if (!keysReachNoOtherProgram())
        return true;
    const auto refuse = [&](const std::string& why) {
        report({Failure::Call::OwnWindow, virtualKey, false, 0,
                "keys cannot reach the window at " + std::to_string(target.x) + "," +
                    std::to_string(target.y) + ": " + why});
        return false;
    };
    HWND window = topLevelAt(target.x, target.y);
    if (window == nullptr)
        return refuse("no window lies there");
    if (ownedByUs(window))
        return refuse("a window of this program lies there");
    const auto inFront = [&] {
        for (int i = 0; i < 50; ++i) {
            if (GetForegroundWindow() == window)
                return true;
            Sleep(2);
        }
        return false;
    };
    if (SetForegroundWindow(window) != 0 && inFront())
        return true;
    const DWORD theirs = GetWindowThreadProcessId(window, nullptr), ours = GetCurrentThreadId();
    const bool joined = theirs != 0 && theirs != ours && AttachThreadInput(ours, theirs, TRUE) != 0;
    SetForegroundWindow(window);
    if (joined)
        AttachThreadInput(ours, theirs, FALSE);
    if (!inFront())
        return refuse("SetForegroundWindow did not bring it to the foreground");
    return true;
}

ForegroundStanding Win32Desktop::foregroundStanding() {
    const auto unreadable = [this](const std::string& what, DWORD error) {
        report({Failure::Call::ForegroundQuery, 0, false, static_cast<std::int64_t>(error),
                "the foreground window's integrity: " + what + " failed with " + errorText(error)});
        return ForegroundStanding::Unreadable;
    };
    // No window in front (a moment while the foreground changes, the desktop locked) is no failure of
    // a call, and GetForegroundWindow sets no error code for it.
    HWND window = GetForegroundWindow();
    if (window == nullptr) {
        report({Failure::Call::ForegroundQuery, 0, false, 0,
                "the foreground window's integrity: no window is in the foreground"});
        return ForegroundStanding::Unreadable;
    }
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0 || processId == 0)
        return unreadable("GetWindowThreadProcessId", GetLastError());
    if (processId == GetCurrentProcessId())
        return ForegroundStanding::Ours;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return unreadable(
            "OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION) of process " + std::to_string(processId),
            GetLastError());
    const char* failedCall = "";
    const std::optional<DWORD> theirs = integrityOf(process, failedCall);
    const DWORD theirError = GetLastError();
    CloseHandle(process);
    if (!theirs)
        return unreadable(std::string(failedCall) + " of process " + std::to_string(processId), theirError);
    const std::optional<DWORD> ours = integrityOf(GetCurrentProcess(), failedCall);
    if (!ours)
        return unreadable(std::string(failedCall) + " of this process", GetLastError());
    if (*theirs > *ours)
        return ForegroundStanding::Higher;
    return *theirs < *ours ? ForegroundStanding::Lower : ForegroundStanding::Same;
}

void Win32Desktop::sleep(std::chrono::milliseconds duration) {
    if (duration.count() > 0)
        Sleep(static_cast<DWORD>(duration.count()));
}

void Win32Desktop::beginPreciseTiming() {
    if (m_timerPeriod == 0 && timeBeginPeriod(1) == TIMERR_NOERROR)
        m_timerPeriod = 1;
}

void Win32Desktop::endPreciseTiming() {
    if (m_timerPeriod == 0)
        return;
    timeEndPeriod(m_timerPeriod);
    m_timerPeriod = 0;
}

}  // namespace desktop
