#include "desktop/win32_desktop.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <string>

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

void sendKey(std::uint32_t virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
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

void* Win32Desktop::windowFor(HotKeyReceiver& receiver) {
    const auto it = m_windows.find(&receiver);
    if (it != m_windows.end())
        return it->second;
    HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        return nullptr;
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
    HWND window = static_cast<HWND>(windowFor(receiver));
    return window != nullptr && RegisterHotKey(window, id, modifiers, virtualKey) != 0;
}

void Win32Desktop::releaseHotKeys(HotKeyReceiver& receiver) {
    // Destroying the window ends its hot keys, as it does for any window.
    const auto it = m_windows.find(&receiver);
    if (it == m_windows.end())
        return;
    DestroyWindow(static_cast<HWND>(it->second));
    m_windows.erase(it);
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
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
              normalised(std::int64_t{position.x} - left, width),
              normalised(std::int64_t{position.y} - top, height));
}

void Win32Desktop::keyDown(std::uint32_t virtualKey) { sendKey(virtualKey, 0); }
void Win32Desktop::keyUp(std::uint32_t virtualKey) { sendKey(virtualKey, KEYEVENTF_KEYUP); }

void Win32Desktop::mouseDown(MouseButton button) {
    sendMouse(button == MouseButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
}

void Win32Desktop::mouseUp(MouseButton button) {
    sendMouse(button == MouseButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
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
