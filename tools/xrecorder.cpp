// Records the key and button presses that the X server delivers to a window of this client covering
// the whole screen, on top of every other window and with the keyboard focus: what a program that
// sits under the pointer and has the focus (a game, say) is given. One line per event, with the time
// the server stamped it (event time field, milliseconds), the pointer position on the root window
// at that event and the modifier and button state just before it (0x100: button 1 held):
//
//   <server_ms> key <keysym> <root_x> <root_y> <state>
//   <server_ms> button <button> <root_x> <root_y> <state>
//
// and with --releases also "key-up" and "button-up" lines. Comment lines start with "#": the first,
// "# ready <server_ms>", is written once the window is mapped and focused, so that a script can wait
// for it before it sends anything; "# focus lost <server_ms>" says that another window took the
// keyboard focus (keys go there from then on).
//
// With --managed the window is an ordinary top-level window that the window manager frames and
// focuses (asked for full screen), as a game's window is: a manager holds the pointer's events for a
// moment when a button goes down on it. Without it the window is override-redirect: no manager sees it.
//
// Usage: xrecorder [--display NAME] [--duration SECONDS] [--releases] [--managed]
// Runs until SIGINT or SIGTERM, or for the given duration; exit status 0, or 1 when the display
// cannot be used.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "x_input_tools.h"

namespace {

volatile sig_atomic_t g_stop = 0;

void requestStop(int) { g_stop = 1; }

struct Options {
    const char* display = nullptr;
    double duration = 0;  // seconds; 0: until a signal
    bool releases = false;
    bool managed = false;
};

bool parse(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--display" && i + 1 < argc) {
            options.display = argv[++i];
        } else if (arg == "--duration" && i + 1 < argc) {
            char* end = nullptr;
            options.duration = std::strtod(argv[++i], &end);
            if (*end != '\0' || options.duration < 0)
                return false;
        } else if (arg == "--releases") {
            options.releases = true;
        } else if (arg == "--managed") {
            options.managed = true;
        } else {
            return false;
        }
    }
    return true;
}

class Recorder {
public:
    Recorder(xtools::Display display, const Options& options)
        : m_connection(display.connection),
          m_screen(display.screen),
          m_releases(options.releases),
          m_managed(options.managed),
          m_keySymbols(xcb_key_symbols_alloc(m_connection)) {}
    ~Recorder() {
        xcb_key_symbols_free(m_keySymbols);
        xcb_disconnect(m_connection);
    }

    // Maps the window over the whole screen, raises it and takes the keyboard focus.
    bool open() {
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                     XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                     XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE |
                                     XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (m_managed) {
            // A window the manager frames; it must be able to paint (InputOutput) to be managed.
            const std::uint32_t values[] = {m_screen->black_pixel, events};
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 0, 0,
                              m_screen->width_in_pixels, m_screen->height_in_pixels, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                              XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
            static constexpr char kTitle[] = "game";
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME,
                                XCB_ATOM_STRING, 8, sizeof kTitle - 1, kTitle);
            const xcb_atom_t state = atom("_NET_WM_STATE"), fullScreen = atom("_NET_WM_STATE_FULLSCREEN");
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, state, XCB_ATOM_ATOM, 32, 1,
                                &fullScreen);
        } else {
            const std::uint32_t values[] = {
                1,  // override-redirect: no window manager moves, decorates or lowers it
                events};
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 0, 0,
                              m_screen->width_in_pixels, m_screen->height_in_pixels, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                              XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        }
        xcb_map_window(m_connection, m_window);
        if (!m_managed) {
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
        xcb_flush(m_connection);
        // The focus can only be given to a viewable window.
        bool mapped = false;
        while (!mapped) {
            xcb_generic_event_t* event = xcb_wait_for_event(m_connection);
            if (event == nullptr)
                return false;
            mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
        }
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        const std::optional<std::uint32_t> now =
            xtools::serverTime(m_connection, m_window, [this](xcb_generic_event_t* event) { handle(event); });
        if (!now)
            return false;
        std::printf("# ready %u\n", *now);
        std::fflush(stdout);
        return true;
    }

    int fd() const { return xcb_get_file_descriptor(m_connection); }
    bool broken() const { return xcb_connection_has_error(m_connection) != 0; }

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            handle(event);
            std::free(event);
        }
        std::fflush(stdout);
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }

    void handle(xcb_generic_event_t* event) {
        const std::uint8_t type = event->response_type & 0x7f;
        switch (type) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            if (type == XCB_KEY_RELEASE && !m_releases)
                return;
            // Column 0: the key's symbol without modifiers, as the keyboard mapping gives it.
            const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(m_keySymbols, key->detail, 0);
            std::printf("%u %s %s %d %d 0x%x\n", key->time, type == XCB_KEY_PRESS ? "key" : "key-up",
                        xtools::keysymName(keysym).c_str(), key->root_x, key->root_y,
                        static_cast<unsigned>(key->state));
            return;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
            if (type == XCB_BUTTON_RELEASE && !m_releases)
                return;
            std::printf("%u %s %u %d %d 0x%x\n", button->time,
                        type == XCB_BUTTON_PRESS ? "button" : "button-up", button->detail, button->root_x,
                        button->root_y, static_cast<unsigned>(button->state));
            return;
        }
        case XCB_FOCUS_OUT: {
            auto* focus = reinterpret_cast<xcb_focus_out_event_t*>(event);
            // Grabs (a hot key held by another client) move the focus only for the press; the pointer
            // details tell of the focus that followed the pointer before this window took it.
            const bool lost =
                focus->mode == XCB_NOTIFY_MODE_NORMAL &&
                (focus->detail == XCB_NOTIFY_DETAIL_ANCESTOR || focus->detail == XCB_NOTIFY_DETAIL_VIRTUAL ||
                 focus->detail == XCB_NOTIFY_DETAIL_NONLINEAR ||
                 focus->detail == XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL);
            if (lost && focus->event == m_window)
                std::printf("# focus lost\n");
            return;
        }
        case XCB_MAPPING_NOTIFY:
            xcb_refresh_keyboard_mapping(m_keySymbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
            return;
        default:
            return;
        }
    }

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen;
    bool m_releases;
    bool m_managed;
    xcb_key_symbols_t* m_keySymbols;
    xcb_window_t m_window = XCB_NONE;
};

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs("usage: xrecorder [--display NAME] [--duration SECONDS] [--releases] [--managed]\n",
                   stderr);
        return 2;
    }
    std::optional<xtools::Display> display = xtools::openDisplay(options.display);
    if (!display) {
        std::fprintf(stderr, "xrecorder: cannot open display %s\n",
                     options.display != nullptr ? options.display : "(DISPLAY)");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    Recorder recorder(*display, options);
    if (!recorder.open()) {
        std::fputs("xrecorder: the window could not be mapped and focused\n", stderr);
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(options.duration));
    while (g_stop == 0 && !recorder.broken()) {
        int timeout = 200;
        if (options.duration > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            timeout = static_cast<int>(std::min<long long>(left, timeout));
        }
        pollfd ready{recorder.fd(), POLLIN, 0};
        poll(&ready, 1, timeout);
        recorder.drain();
    }
    recorder.drain();
    return 0;
}
