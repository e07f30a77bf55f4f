// Starts a program and watches it from outside, as an X client of its own: the start-up time runs from just
// before the program is spawned to the moment the X server reports that the program's top-level window is
// mapped (MapNotify on the root window, matched to the program by the window's _NET_WM_PID). After a settling
// time it reads the program's resident and proportional memory from /proc, then ends the program.
// Nothing is added to the measured program: no preload, no environment, no probe inside it.
//
//   startup_probe [--settle-ms N] [--timeout-ms N] -- program [arguments...]
// prints one line: "mapped_ms=<ms> rss_kb=<kB> pss_kb=<kB>"; exit status 1 on any failure.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

int fail(const char* what) {
    std::fprintf(stderr, "startup_probe: %s\n", what);
    return 1;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The _NET_WM_PID that Qt sets on its top-level windows; 0 when the window has none.
pid_t windowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmPid) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
}

// Rss and Pss in kB from /proc/<pid>/smaps_rollup.
bool readMemory(pid_t pid, long& rss, long& pss) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    rss = pss = -1;
    for (std::string line; std::getline(rollup, line);) {
        if (line.rfind("Rss:", 0) == 0)
            rss = std::atol(line.c_str() + 4);
        else if (line.rfind("Pss:", 0) == 0)
            pss = std::atol(line.c_str() + 4);
    }
    return rss >= 0 && pss >= 0;
}

bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void end(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    int settleMs = 2000;
    int timeoutMs = 30000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--settle-ms" && first + 1 < argc)
            settleMs = std::atoi(argv[++first]);
        else if (arg == "--timeout-ms" && first + 1 < argc)
            timeoutMs = std::atoi(argv[++first]);
        else
            return fail("usage: startup_probe [--settle-ms N] [--timeout-ms N] -- program [arguments...]");
    }
    if (first >= argc)
        return fail("no program given");

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return fail("cannot connect to the X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t netWmPid = atom(connection, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the selection is in force before the program starts.
    if (Reply<xcb_generic_error_t> error(
            xcb_request_check(
                connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)),
            &std::free);
        error)
        return fail("cannot watch the root window");

    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0)
        return fail("cannot start the program");

    double mappedMs = -1.0;
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (mappedMs < 0.0) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited > timeoutMs) {
            end(pid);
            return fail("the program mapped no window in time");
        }
        if (exited(pid))
            return fail("the program ended before it mapped a window");
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            if (xcb_connection_has_error(connection) != 0)
                return fail("lost the X display");
            poll(&watched, 1, 100);
            continue;
        }
        const Clock::time_point seen = Clock::now();
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->override_redirect == 0 && windowPid(connection, map->window, netWmPid) == pid)
                mappedMs = std::chrono::duration<double, std::milli>(seen - start).count();
        }
        std::free(event);
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    long rss = 0;
    long pss = 0;
    if (exited(pid))
        return fail("the program ended while it settled");
    const bool measured = readMemory(pid, rss, pss);
    end(pid);
    xcb_disconnect(connection);
    if (!measured)
        return fail("cannot read the program's memory");
    std::printf("mapped_ms=%.1f rss_kb=%ld pss_kb=%ld\n", mappedMs, rss, pss);
    return 0;
}
