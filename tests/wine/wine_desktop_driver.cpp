// The win32 desktop back end under Wine on a real X server. run_wine_test.sh starts this program with
// wine and plays the player from the Linux side: it sends keys through XTest and moves and reads the X
// pointer (xdotool). The program shows a plain Win32 test window of its own, keeps it in front, and checks
// what the back end and the window receive.
//
// Talk with the script, one line each way: the program writes "ready <step> ..." on stdout, the script
// acts and answers with one line on stdin ("sent focus=<X focus window name>" or "pointer <x> <y>").
//
// Wine's limits, which the checks below honour rather than hide:
// - Hot keys live in Wine's own server, which sees only the keys the X server hands to a Wine window: a
//   hot key arrives while a Wine window has the X keyboard focus, and not while another X program's
//   window has it (on Windows it arrives whatever window is in front). The test window holds the focus
//   while the keys are sent, and the script checks that the X server agrees. There is no window manager
//   on the server, and Wine does not take the X focus itself: the script gives it, as a manager would.
// - SendInput feeds Wine's own input queue, not the X server: synthesised clicks and keys reach Wine
//   windows only, never a window of another X program. The test window is a Wine window.
// - SetCursorPos does reach the X server (Wine warps the X pointer), and GetCursorPos reads the X pointer.
//
// Prints every check and a closing verdict; exits 0 when all passed, 1 otherwise.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "desktop/win32_desktop.h"

namespace {

const char kTestWindowClass[] = "WineDesktopTestWindow";
const char kTestWindowTitle[] = "Wine desktop test";

// Generous: Wine and the X server may be slow to start on a loaded machine.
constexpr DWORD kWaitMs = 20000;

int g_checks = 0;
int g_failures = 0;

void check(bool ok, const std::string& what) {
    ++g_checks;
    if (!ok)
        ++g_failures;
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
}

std::string pointText(desktop::Point point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// What the test window has been sent, in screen coordinates.
struct WindowLog {
    std::vector<desktop::Point> leftDowns;
    std::vector<desktop::Point> leftUps;
    std::vector<desktop::Point> rightDowns;
    std::vector<desktop::Point> rightUps;
    std::vector<WPARAM> keyDowns;
};
WindowLog g_window;

desktop::Point screenPoint(HWND window, LPARAM clientPosition) {
    POINT point{GET_X_LPARAM(clientPosition), GET_Y_LPARAM(clientPosition)};
    ClientToScreen(window, &point);
    return {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
}

// In a window of another process (--other-window with a place), each event is also written to stdout,
// for the test to read through a pipe.
bool g_writeEvents = false;

void writeEvent(const char* kind, desktop::Point point) {
    if (!g_writeEvents)
        return;
    std::printf("%s %d %d\n", kind, static_cast<int>(point.x), static_cast<int>(point.y));
    std::fflush(stdout);
}

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        g_window.leftDowns.push_back(screenPoint(window, lParam));
        writeEvent("leftDown", g_window.leftDowns.back());
        return 0;
    case WM_LBUTTONUP:
        g_window.leftUps.push_back(screenPoint(window, lParam));
        writeEvent("leftUp", g_window.leftUps.back());
        return 0;
    case WM_RBUTTONDOWN:
        g_window.rightDowns.push_back(screenPoint(window, lParam));
        writeEvent("rightDown", g_window.rightDowns.back());
        return 0;
    case WM_RBUTTONUP:
        g_window.rightUps.push_back(screenPoint(window, lParam));
        writeEvent("rightUp", g_window.rightUps.back());
        return 0;
    case WM_KEYDOWN:
        g_window.keyDowns.push_back(wParam);
        if (g_writeEvents) {
            std::printf("keyDown %u\n", static_cast<unsigned>(wParam));
            std::fflush(stdout);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND createTestWindow(int x = 100, int y = 100, int width = 500, int height = 400) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = testWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kTestWindowClass;
    RegisterClassExA(&windowClass);
    HWND window = CreateWindowExA(0, kTestWindowClass, kTestWindowTitle, WS_OVERLAPPEDWINDOW, x, y, width,
                                  height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    return window;
}

// Dispatches this thread's messages (the back end's hot-key window is served here too) until done()
// holds or the time is up; says whether done() held.
bool pumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                  static_cast<DWORD>(std::min<ULONGLONG>(50, deadline - now)), QS_ALLINPUT);
    }
}

void pumpFor(DWORD milliseconds) {
    pumpUntil([] { return false; }, milliseconds);
}

// The script's answer to the last "ready" line; empty when it has gone.
std::string answer() {
    char line[512];
    if (std::fgets(line, sizeof line, stdin) == nullptr)
        return {};
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

void ready(const std::string& step) {
    std::printf("ready %s\n", step.c_str());
    std::fflush(stdout);
}

bool parsePointer(const std::string& text, desktop::Point& point) {
    int x = 0, y = 0;
    if (std::sscanf(text.c_str(), "pointer %d %d", &x, &y) != 2)
        return false;
    point = {x, y};
    return true;
}

struct HotKeyLog : desktop::HotKeyReceiver {
    std::vector<std::int32_t> ids;
    void hotKey(std::int32_t id) noexcept override { ids.push_back(id); }
};

struct NoReceiver : desktop::HotKeyReceiver {
    void hotKey(std::int32_t) noexcept override {}
};

// The program's hot keys: PageUp, PageDown, Insert, Delete and Home without modifiers, each under the atom
// of "0".."4". keysym is the X name the script presses.
struct HotKey {
    const char* atomText;
    std::uint32_t virtualKey;
    const char* keysym;
};
const HotKey kHotKeys[] = {
    {"0", desktop::kVkPrior, "Prior"},   {"1", desktop::kVkNext, "Next"}, {"2", desktop::kVkInsert, "Insert"},
    {"3", desktop::kVkDelete, "Delete"}, {"4", desktop::kVkHome, "Home"},
};

bool containsKey(const std::vector<WPARAM>& keys, std::uint32_t virtualKey) {
    return std::find(keys.begin(), keys.end(), static_cast<WPARAM>(virtualKey)) != keys.end();
}

void checkHotKeys(desktop::Win32Desktop& backEnd, HWND window) {
    std::vector<std::uint16_t> atoms;
    for (const HotKey& key : kHotKeys)
        atoms.push_back(backEnd.addGlobalAtom(key.atomText));
    std::vector<std::uint16_t> sorted = atoms;
    std::sort(sorted.begin(), sorted.end());
    check(sorted.front() != 0 && std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(),
          "the atoms of \"0\"..\"4\" are five distinct non-zero atoms");
    check(backEnd.addGlobalAtom("0") == atoms[0], "adding \"0\" again gives the same atom");

    HotKeyLog hotKeys;
    std::string keysyms;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        check(backEnd.registerHotKey(hotKeys, atoms[i], 0, kHotKeys[i].virtualKey),
              std::string("registers ") + kHotKeys[i].keysym + " under atom " + std::to_string(atoms[i]));
        keysyms += std::string(" ") + kHotKeys[i].keysym;
    }
    NoReceiver other;
    check(!backEnd.registerHotKey(other, 0x1234, 0, desktop::kVkPrior),
          "a second registration of PageUp (another window) is refused");

    check(GetForegroundWindow() == window && GetFocus() == window,
          "the test window is in front with the focus");
    ready("hotkeys" + keysyms);
    const std::string reply = answer();
    check(reply == std::string("sent focus=") + kTestWindowTitle,
          "the X server gives the keyboard focus to the test window while the keys go out (script: \"" +
              reply + "\")");
    const std::vector<std::int32_t> expected(atoms.begin(), atoms.end());
    pumpUntil([&] { return hotKeys.ids.size() >= expected.size(); }, kWaitMs);
    pumpFor(300);  // anything extra would arrive now
    std::string received;
    for (std::int32_t id : hotKeys.ids)
        received += " " + std::to_string(id);
    check(hotKeys.ids == expected,
          "WM_HOTKEY for each key, in order, with its atom as id (received:" + received + ")");
    bool reachedWindow = false;
    for (const HotKey& key : kHotKeys)
        reachedWindow = reachedWindow || containsKey(g_window.keyDowns, key.virtualKey);
    check(!reachedWindow, "the hot keys do not reach the focused window as WM_KEYDOWN");

    // Wine's limit, shown rather than counted: with the X focus away from every Wine window the key never
    // reaches Wine, so no hot key comes. Should a later Wine deliver it anyway, that is news, not a fault.
    ready("hotkeys-elsewhere Prior");
    const std::string elsewhere = answer();
    const std::size_t before = hotKeys.ids.size();
    pumpFor(1500);
    if (elsewhere == std::string("sent focus=") + kTestWindowTitle)
        std::printf("note: the X focus stayed on the test window, so Wine's limit was not shown\n");
    else if (hotKeys.ids.size() == before)
        std::printf(
            "limit: PageUp with the X focus on the root window, not a Wine window, gave no WM_HOTKEY\n");
    else
        std::printf("note: this Wine delivered PageUp as a hot key with no Wine window in focus\n");
    std::fflush(stdout);
    // Wine hands the foreground to its desktop when the X focus leaves its windows, and does not take it
    // back when the X focus returns without a window manager's WM_TAKE_FOCUS: the test window comes to the
    // front again itself, as at the start.
    SetForegroundWindow(window);
    SetFocus(window);
    pumpUntil([&] { return GetForegroundWindow() == window && GetFocus() == window; }, kWaitMs);
    check(GetForegroundWindow() == window && GetFocus() == window, "the test window is in front again");

    // Released, PageUp is an ordinary key again: the focused window gets it and no hot key comes.
    backEnd.releaseHotKeys(hotKeys);
    ready("released Prior");
    const std::string releasedReply = answer();
    check(
        releasedReply == std::string("sent focus=") + kTestWindowTitle,
        "the X server gives the keyboard focus back to the test window (script: \"" + releasedReply + "\")");
    const bool gotKey = pumpUntil([] { return containsKey(g_window.keyDowns, desktop::kVkPrior); }, kWaitMs);
    check(gotKey, "after releaseHotKeys PageUp reaches the test window as WM_KEYDOWN");
    check(hotKeys.ids.size() == expected.size(), "after releaseHotKeys PageUp gives no WM_HOTKEY");
    check(backEnd.registerHotKey(other, 0x1234, 0, desktop::kVkPrior),
          "after releaseHotKeys another window can register PageUp");
    backEnd.releaseHotKeys(other);
}

void checkCursor(desktop::Win32Desktop& backEnd) {
    // The X side moves the pointer; the back end reads it.
    ready("pointer-read");
    desktop::Point fromX;
    const std::string reply = answer();
    if (!parsePointer(reply, fromX)) {
        check(false, "the script reports where it moved the X pointer (got \"" + reply + "\")");
        return;
    }
    std::optional<desktop::Point> read;
    pumpUntil(
        [&] {
            read = backEnd.cursorPos();
            return read && *read == fromX;
        },
        kWaitMs);
    check(read && *read == fromX, "cursorPos() reads the X pointer at " + pointText(fromX) + " (read " +
                                      (read ? pointText(*read) : std::string("nothing")) + ")");

    // The back end moves the cursor (a queued move: it is read back once the system has handled it); the
    // X server sees the pointer there.
    const desktop::Point target{612, 401};
    backEnd.setCursorPos(target);
    pumpUntil(
        [&] {
            read = backEnd.cursorPos();
            return read && *read == target;
        },
        kWaitMs);
    check(read && *read == target, "cursorPos() after setCursorPos(" + pointText(target) + ") reads " +
                                       (read ? pointText(*read) : std::string("nothing")));
    ready("pointer-moved " + std::to_string(target.x) + " " + std::to_string(target.y));
    desktop::Point seenByX;
    const std::string moved = answer();
    check(parsePointer(moved, seenByX) && seenByX == target,
          "the X server has the pointer at " + pointText(target) + " (script: \"" + moved + "\")");
}

// What the back end reports failing, as the window would receive it.
struct FailureLog : desktop::FailureReceiver {
    std::vector<desktop::Failure> failures;
    void failed(const desktop::Failure& failure) noexcept override { failures.push_back(failure); }
    int count(desktop::Failure::Call call, std::uint32_t virtualKey) const {
        return static_cast<int>(std::count_if(failures.begin(), failures.end(), [&](const auto& failure) {
            return failure.call == call && failure.virtualKey == virtualKey;
        }));
    }
};

// A window of another process, as the game's is: this program started again with --other-window and a
// place; its window lies there, takes the foreground and writes every event it gets to its stdout, which
// comes here through a pipe.
class OtherWindow {
public:
    bool start(int x, int y, int width, int height) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (CreatePipe(&m_read, &write, &inherit, 0) == 0)
            return false;
        SetHandleInformation(m_read, HANDLE_FLAG_INHERIT, 0);
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string commandLine = std::string("\"") + path + "\" --other-window " + std::to_string(x) + " " +
                                  std::to_string(y) + " " + std::to_string(width) + " " +
                                  std::to_string(height);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        const bool started = CreateProcessA(path, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            nullptr, &startup, &m_child) != 0;
        CloseHandle(write);
        return started && pumpUntil([&] { return inFront(); }, kWaitMs);
    }
    ~OtherWindow() {
        if (m_child.hProcess != nullptr) {
            TerminateProcess(m_child.hProcess, 0);
            WaitForSingleObject(m_child.hProcess, kWaitMs);
            CloseHandle(m_child.hThread);
            CloseHandle(m_child.hProcess);
        }
        if (m_read != nullptr)
            CloseHandle(m_read);
    }
    OtherWindow() = default;
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    bool inFront() const {
        DWORD process = 0;
        HWND front = GetForegroundWindow();
        return front != nullptr && GetWindowThreadProcessId(front, &process) != 0 &&
               process == m_child.dwProcessId;
    }
    // The lines its window has written so far.
    const std::vector<std::string>& lines() {
        DWORD available = 0;
        while (PeekNamedPipe(m_read, nullptr, 0, nullptr, &available, nullptr) != 0 && available > 0) {
            char buffer[512];
            DWORD got = 0;
            if (ReadFile(m_read, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) == 0 ||
                got == 0)
                break;
            m_pending.append(buffer, got);
        }
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;
             m_pending.erase(0, end + 1)) {
            std::string line = m_pending.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_lines.push_back(line);
        }
        return m_lines;
    }

private:
    PROCESS_INFORMATION m_child{};
    HANDLE m_read = nullptr;
    std::string m_pending;
    std::vector<std::string> m_lines;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += " [" + line + "]";
    return text.empty() ? std::string(" none") : text;
}

void bringToFront(HWND window) {
    SetForegroundWindow(window);
    SetFocus(window);
    pumpUntil([&] { return GetForegroundWindow() == window; }, kWaitMs);
}

void checkSynthesisedInput(desktop::Win32Desktop& backEnd, HWND window, FailureLog& failures) {
    POINT leftClient{120, 90}, rightClient{300, 250};
    ClientToScreen(window, &leftClient);
    ClientToScreen(window, &rightClient);
    const desktop::Point left{leftClient.x, leftClient.y}, right{rightClient.x, rightClient.y};

    // With this program's own window in front and under the cursor, a click and key 1 would change it:
    // neither is sent, and each is reported.
    failures.failures.clear();
    backEnd.setCursorPos(left);
    backEnd.mouseDown(desktop::MouseButton::Left);
    backEnd.mouseUp(desktop::MouseButton::Left);
    backEnd.keyDown(desktop::kVk1);
    backEnd.keyUp(desktop::kVk1);
    pumpFor(500);
    check(g_window.leftDowns.empty() && g_window.leftUps.empty() &&
              !containsKey(g_window.keyDowns, desktop::kVk1),
          "no synthesised click or key reaches the program's own window in front");
    check(failures.count(desktop::Failure::Call::OwnWindow, 0) == 1 &&
              failures.count(desktop::Failure::Call::OwnWindow, desktop::kVk1) == 1,
          "the click and the key withheld from the program's own window are reported, once each");
    failures.failures.clear();

    // A window of another process over it, in front, as the game's is. As the clicker's cycle does it
    // when a tick follows a click at once: move, press, release, move, press, release, key 1, with no
    // wait between. Each press and release is where its click was made: the moves go in order with the
    // clicks, none overtakes a release still in the queue.
    {
        OtherWindow game;
        check(game.start(100, 100, 500, 400), "a window of another process comes to the front over ours");
        pumpFor(300);
        backEnd.setCursorPos(left);
        backEnd.mouseDown(desktop::MouseButton::Left);
        backEnd.mouseUp(desktop::MouseButton::Left);
        backEnd.setCursorPos(right);
        backEnd.mouseDown(desktop::MouseButton::Right);
        backEnd.mouseUp(desktop::MouseButton::Right);
        backEnd.setCursorPos(left);
        backEnd.keyDown(desktop::kVk1);
        backEnd.keyUp(desktop::kVk1);
        const auto at = [](desktop::Point point) {
            return " " + std::to_string(point.x) + " " + std::to_string(point.y);
        };
        const std::vector<std::string> expected = {
            "leftDown" + at(left), "leftUp" + at(left), "rightDown" + at(right),
            "rightUp" + at(right), "keyDown 49",
        };
        pumpUntil([&] { return game.lines().size() >= expected.size(); }, kWaitMs);
        pumpFor(300);
        check(game.lines() == expected,
              "the other window gets the left click, the right click and key 1, each "
              "where and in the order it was made (got" +
                  joined(game.lines()) + ")");
        check(failures.failures.empty(), "SendInput took every synthesised event, none reported refused");
    }

    // Ours in front again, the other window beside it: aimed at the other window, key 1 brings it to
    // the front and reaches it; aimed at our own window, it is not sent.
    bringToFront(window);
    OtherWindow game;
    check(game.start(650, 100, 300, 300), "a window of another process beside ours comes to the front");
    bringToFront(window);
    check(GetForegroundWindow() == window, "our window is in front again");
    failures.failures.clear();
    check(!backEnd.aimKeysAt(left, desktop::kVk1) &&
              failures.count(desktop::Failure::Call::OwnWindow, desktop::kVk1) == 1,
          "aimKeysAt our own window, in front: false, reported");
    failures.failures.clear();
    const bool aimed = backEnd.aimKeysAt({800, 250}, desktop::kVk1);
    check(aimed && game.inFront(), "aimKeysAt the other window brings it to the front");
    backEnd.keyDown(desktop::kVk1);
    backEnd.keyUp(desktop::kVk1);
    pumpUntil([&] { return !game.lines().empty(); }, kWaitMs);
    pumpFor(300);
    check(game.lines() == std::vector<std::string>{"keyDown 49"},
          "key 1 reaches the other window (got" + joined(game.lines()) + ")");
    check(!containsKey(g_window.keyDowns, desktop::kVk1) && failures.failures.empty(),
          "and not ours, with nothing reported");
}

// A cycle holds the system timer at 1 ms (timeBeginPeriod(1)) from its start to its end, and gives it
// back once (timeEndPeriod(1)).
void checkPreciseTiming(desktop::Win32Desktop& backEnd) {
    check(backEnd.heldTimerPeriod() == 0, "no timer period is held before a cycle");
    backEnd.beginPreciseTiming();
    check(backEnd.heldTimerPeriod() == 1, "beginPreciseTiming: timeBeginPeriod(1) made and accepted");
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    for (int i = 0; i < 20; ++i)
        backEnd.sleep(std::chrono::milliseconds(1));
    QueryPerformanceCounter(&after);
    std::printf("precise timing: timeBeginPeriod(1) held; 20 x sleep(1) took %.1f ms\n",
                1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                    static_cast<double>(frequency.QuadPart));
    backEnd.beginPreciseTiming();  // Insert while a cycle runs: still one period held
    backEnd.endPreciseTiming();
    check(backEnd.heldTimerPeriod() == 0, "endPreciseTiming: timeEndPeriod(1) released it");
    backEnd.endPreciseTiming();  // nothing left to release
    check(backEnd.heldTimerPeriod() == 0, "a second endPreciseTiming releases nothing more");
    std::printf("precise timing: timeEndPeriod(1) released\n");
    std::fflush(stdout);
}

const char* standingName(desktop::ForegroundStanding standing) {
    switch (standing) {
    case desktop::ForegroundStanding::Ours:
        return "ours";
    case desktop::ForegroundStanding::Lower:
        return "lower";
    case desktop::ForegroundStanding::Same:
        return "same";
    case desktop::ForegroundStanding::Higher:
        return "higher";
    case desktop::ForegroundStanding::Unreadable:
        break;
    }
    return "unreadable";
}

// A window of another process in front, as the game's is when the clicker starts: this program started
// again with --other-window, which shows a window, takes the foreground and waits to be ended. With a
// place (x y width height) the window lies there and writes what it gets (OtherWindow).
int otherWindow(int argc, char** argv) {
    HWND window = nullptr;
    if (argc >= 6) {
        g_writeEvents = true;
        window =
            createTestWindow(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    } else {
        window = createTestWindow();
    }
    if (window == nullptr)
        return 1;
    SetWindowTextA(window, "Wine desktop other process");
    pumpFor(kWaitMs);
    return 0;
}

// The integrity check the clicker makes at a start and a renewal. Under Wine every process has the same
// token, as two programs of one user have on Windows: a normal window is never "higher", and reading it
// does not fail.
void checkForeground(desktop::Win32Desktop& backEnd, HWND window, FailureLog& failures) {
    failures.failures.clear();
    const desktop::ForegroundStanding own = backEnd.foregroundStanding();
    check(own == desktop::ForegroundStanding::Ours,
          std::string("the test window in front is ours (got ") + standingName(own) + ")");

    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string commandLine = std::string("\"") + path + "\" --other-window";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &child) == 0) {
        check(false, "another process with a window of its own starts");
        return;
    }
    const bool inFront = pumpUntil(
        [&] {
            DWORD process = 0;
            HWND front = GetForegroundWindow();
            return front != nullptr && GetWindowThreadProcessId(front, &process) != 0 &&
                   process == child.dwProcessId;
        },
        kWaitMs);
    check(inFront, "a window of another process comes to the front");
    const desktop::ForegroundStanding other = backEnd.foregroundStanding();
    check(other == desktop::ForegroundStanding::Same || other == desktop::ForegroundStanding::Lower,
          std::string("another normal process's window in front is not higher (got ") + standingName(other) +
              ")");
    std::string reported;
    for (const desktop::Failure& failure : failures.failures)
        reported += " [" + failure.detail + "]";
    check(failures.failures.empty(), "reading the foreground's standing reports no failure" + reported);
    TerminateProcess(child.hProcess, 0);
    WaitForSingleObject(child.hProcess, kWaitMs);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    SetForegroundWindow(window);
    SetFocus(window);
    pumpUntil([&] { return GetForegroundWindow() == window; }, kWaitMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--other-window")
        return otherWindow(argc, argv);
    std::printf(
        "note: under Wine, hot keys arrive only while a Wine window has the X keyboard focus, and "
        "synthesised input reaches only Wine windows\n");
    desktop::Win32Desktop backEnd;
    FailureLog failures;
    backEnd.setFailureReceiver(&failures);
    HWND window = createTestWindow();
    check(window != nullptr, "the test window is created");
    if (window == nullptr)
        return 1;
    pumpUntil([&] { return GetForegroundWindow() == window && GetFocus() == window; }, kWaitMs);
    pumpFor(300);

    checkHotKeys(backEnd, window);
    // The second registration of PageUp was refused with the system's own code for a key that is taken.
    const bool taken =
        std::any_of(failures.failures.begin(), failures.failures.end(), [](const auto& failure) {
            return failure.call == desktop::Failure::Call::RegisterHotKey && failure.keyTaken &&
                   failure.code == ERROR_HOTKEY_ALREADY_REGISTERED && failure.virtualKey == desktop::kVkPrior;
        });
    check(taken, "the refused registration is reported with RegisterHotKey's error 1409, the key taken");
    failures.failures.clear();
    checkCursor(backEnd);
    checkSynthesisedInput(backEnd, window, failures);
    bringToFront(window);
    checkPreciseTiming(backEnd);
    checkForeground(backEnd, window, failures);

    ready("done");
    DestroyWindow(window);
    if (g_failures == 0)
        std::printf("PASS: all %d checks of the win32 back end under Wine\n", g_checks);
    else
        std::printf("FAIL: %d of %d checks of the win32 back end under Wine\n", g_failures, g_checks);
    return g_failures == 0 ? 0 : 1;
}
