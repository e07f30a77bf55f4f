// Taps keys through XTest (press and release, as a player's finger would) and prints the server time
// of each press, in the same milliseconds as the event time fields that xrecorder prints:
//
//   <server_ms> key <keysym>
//
// A key that another client holds with a grab (a hot key) never reaches a recorder, so this is how a
// script learns when such a press happened. The time is read just before the press, in the same
// batch of requests; the server handles them in order, so the press is stamped with that time or
// with the time read just after it, and a difference between the two is reported on stderr.
//
// With --hold MS each key is held that long: the press and the release go to the server as separate
// requests with a real wait between them, as a finger holds a key (a hot key's grab is active meanwhile).
// Without it press and release go in one batch.
//
// Usage: xtap [--display NAME] [--hold MS] KEY...   (KEY: Insert, Prior, Next, Delete, Home, a character,
// 0x<hex>)
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "x_input_tools.h"

namespace {

// The times of the next two PropertyNotify events of the window.
bool twoPropertyTimes(xcb_connection_t* connection, xcb_window_t window, std::uint32_t& first,
                      std::uint32_t& second) {
    int seen = 0;
    while (seen < 2) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (event == nullptr)
            return false;
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(event)->window == window) {
            (seen == 0 ? first : second) = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            ++seen;
        }
        std::free(event);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* displayName = nullptr;
    long holdMilliseconds = 0;
    std::vector<std::string> keys;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--display" && i + 1 < argc) {
            displayName = argv[++i];
        } else if (arg == "--hold" && i + 1 < argc) {
            char* end = nullptr;
            holdMilliseconds = std::strtol(argv[++i], &end, 10);
            usage = usage || *end != '\0' || holdMilliseconds < 0 || holdMilliseconds > 60000;
        } else {
            keys.push_back(arg);
        }
    }
    if (keys.empty() || usage) {
        std::fputs("usage: xtap [--display NAME] [--hold MS] KEY...\n", stderr);
        return 2;
    }
    std::optional<xtools::Display> display = xtools::openDisplay(displayName);
    if (!display) {
        std::fprintf(stderr, "xtap: cannot open display %s\n",
                     displayName != nullptr ? displayName : "(DISPLAY)");
        return 1;
    }
    xcb_connection_t* connection = display->connection;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (xtest == nullptr || xtest->present == 0) {
        std::fputs("xtap: the X server has no XTEST extension\n", stderr);
        xcb_disconnect(connection);
        return 1;
    }
    xcb_key_symbols_t* keySymbols = xcb_key_symbols_alloc(connection);

    // An unmapped window of our own, only for reading the server's clock.
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, display->screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    static constexpr char kName[] = "XTAP_CLOCK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    const xcb_atom_t property = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atom);

    int status = 0;
    for (const std::string& name : keys) {
        const std::optional<std::uint32_t> keysym = xtools::keysymOf(name);
        xcb_keycode_t* codes = keysym ? xcb_key_symbols_get_keycode(keySymbols, *keysym) : nullptr;
        const xcb_keycode_t code = codes != nullptr ? codes[0] : xcb_keycode_t{XCB_NO_SYMBOL};
        std::free(codes);
        if (code == XCB_NO_SYMBOL || property == XCB_ATOM_NONE) {
            std::fprintf(stderr, "xtap: no key for '%s' on this keyboard\n", name.c_str());
            status = 1;
            continue;
        }
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        if (holdMilliseconds == 0)
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
        std::uint32_t before = 0, after = 0;
        if (!twoPropertyTimes(connection, window, before, after)) {
            std::fputs("xtap: the connection to the display broke\n", stderr);
            status = 1;
            break;
        }
        if (holdMilliseconds > 0) {
            // The press has been handled (the second property change came after it): hold, then let go.
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMilliseconds));
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        std::printf("%u key %s\n", before, xtools::keysymName(*keysym).c_str());
        std::fflush(stdout);
        if (after != before)
            std::fprintf(stderr, "xtap: the press of %s fell between %u and %u\n", name.c_str(), before,
                         after);
    }
    xcb_key_symbols_free(keySymbols);
    xcb_disconnect(connection);
    return status;
}
