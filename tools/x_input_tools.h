#pragma once
// What the X input tools (xrecorder, xtap) share: keysym names, the connection to a display and the
// server's clock.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/x11_common.h"

namespace xtools {

// Keysyms by name and by value, as the program's x11 back end names them.
using desktop::x11::keysymName;
using desktop::x11::keysymOf;

struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
};

// Connects to the named display (DISPLAY when empty); the screen is the one the name selects.
inline std::optional<Display> openDisplay(const char* name) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    return Display{connection, it.data};
}

// The server's clock in milliseconds, as its event time fields carry it. The only way a client reads
// it is a property change on a window of its own, whose PropertyNotify carries the time the server
// handled the request; events of other kinds that arrive meanwhile go to onOther.
template <typename OnOther>
std::optional<std::uint32_t> serverTime(xcb_connection_t* connection, xcb_window_t window,
                                        OnOther&& onOther) {
    static constexpr char kName[] = "XINPUT_TOOLS_CLOCK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr)
        return std::nullopt;
    const xcb_atom_t property = atom->atom;
    std::free(atom);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notify->window == window && notify->atom == property) {
                const std::uint32_t time = notify->time;
                std::free(event);
                return time;
            }
        }
        onOther(event);
        std::free(event);
    }
    return std::nullopt;
}

}  // namespace xtools
