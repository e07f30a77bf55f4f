// A Win32 window over the whole screen that stands for the game in the Wine session of Project1.exe
// (project1_session.sh): it writes every key press and mouse button press it receives to stdout, one
// line each, with the position in screen coordinates:
//   key <virtual key>
//   left <x> <y>        right <x> <y>
// It writes "ready" once its window is shown and ends on WM_CLOSE or after the seconds given as its
// argument (default 120).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char kClass[] = "GameStandIn";
const char kTitle[] = "Game stand-in";

void writeButton(const char* name, HWND window, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &point);
    std::printf("%s %ld %ld\n", name, static_cast<long>(point.x), static_cast<long>(point.y));
    std::fflush(stdout);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        std::printf("key %u\n", static_cast<unsigned>(wParam));
        std::fflush(stdout);
        return 0;
    case WM_LBUTTONDOWN:
        writeButton("left", window, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        writeButton("right", window, lParam);
        return 0;
    case WM_TIMER:
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 120;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClass;
    if (RegisterClassA(&windowClass) == 0)
        return 1;
    HWND window =
        CreateWindowExA(0, kClass, kTitle, WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    SetTimer(window, 1, static_cast<UINT>(seconds) * 1000u, nullptr);
    std::puts("ready");
    std::fflush(stdout);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
