#pragma once
// What the X input tools (xrecorder, xtap, xholdkey) share: keysym names, the connection to a display
// and the server's clock.
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace xtools {

// Keysym names for the tools' command lines and logs: the keys the program and its tests use.
struct KeysymName {
    std::uint32_t keysym;
    const char* name;
};
inline constexpr KeysymName kKeysymNames[] = {
    {XK_BackSpace, "BackSpace"},
    {XK_Tab, "Tab"},
    {XK_Return, "Return"},
    {XK_Escape, "Escape"},
    {XK_Home, "Home"},
    {XK_Left, "Left"},
    {XK_Up, "Up"},
    {XK_Right, "Right"},
    {XK_Down, "Down"},
    {XK_Prior, "Prior"},
    {XK_Next, "Next"},
    {XK_End, "End"},
    {XK_Insert, "Insert"},
    {XK_Num_Lock, "Num_Lock"},
    {XK_Scroll_Lock, "Scroll_Lock"},
    {XK_Delete, "Delete"},
    {XK_KP_Home, "KP_Home"},
    {XK_KP_Prior, "KP_Prior"},
    {XK_KP_Next, "KP_Next"},
    {XK_KP_Insert, "KP_Insert"},
    {XK_KP_Delete, "KP_Delete"},
    {XK_Shift_L, "Shift_L"},
    {XK_Shift_R, "Shift_R"},
    {XK_Control_L, "Control_L"},
    {XK_Control_R, "Control_R"},
    {XK_Alt_L, "Alt_L"},
    {XK_Alt_R, "Alt_R"},
    {XK_Super_L, "Super_L"},
    {XK_Caps_Lock, "Caps_Lock"},
    {XK_space, "space"},
};

// The table's name, a printable ASCII keysym's character, or the hexadecimal value.
inline std::string keysymName(std::uint32_t keysym) {
    for (const KeysymName& entry : kKeysymNames)
        if (entry.keysym == keysym)
            return entry.name;
    if (keysym > 0x20 && keysym < 0x7f)
        return std::string(1, static_cast<char>(keysym));
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04x", static_cast<unsigned>(keysym));
    return hex;
}

// The inverse: a name as keysymName gives it, a single printable character, or 0x followed by hex.
inline std::optional<std::uint32_t> keysymOf(std::string_view name) {
    for (const KeysymName& entry : kKeysymNames)
        if (name == entry.name)
            return entry.keysym;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7f)
        return static_cast<std::uint32_t>(name[0]);
    if (name.size() > 2 && name.substr(0, 2) == "0x") {
        const std::string digits(name.substr(2));
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        if (end != nullptr && *end == '\0' && value <= 0x1fffffff)
            return static_cast<std::uint32_t>(value);
    }
    return std::nullopt;
}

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
