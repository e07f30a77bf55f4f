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

namespace xtools {

// The keys worth naming (X11/keysymdef.h); printable ASCII keysyms are named by their character and
// every other one by its hexadecimal value.
struct KeysymName {
    std::uint32_t keysym;
    const char* name;
};
inline constexpr KeysymName kKeysymNames[] = {
    {0xff08, "BackSpace"}, {0xff09, "Tab"},       {0xff0d, "Return"},    {0xff1b, "Escape"},
    {0xff50, "Home"},      {0xff51, "Left"},      {0xff52, "Up"},        {0xff53, "Right"},
    {0xff54, "Down"},      {0xff55, "Prior"},     {0xff56, "Next"},      {0xff57, "End"},
    {0xff63, "Insert"},    {0xff7f, "Num_Lock"},  {0xff14, "Scroll_Lock"}, {0xffff, "Delete"},
    {0xffe1, "Shift_L"},   {0xffe2, "Shift_R"},   {0xffe3, "Control_L"}, {0xffe4, "Control_R"},
    {0xffe9, "Alt_L"},     {0xffea, "Alt_R"},     {0xffeb, "Super_L"},   {0xffe5, "Caps_Lock"},
    {0x0020, "space"},
};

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
std::optional<std::uint32_t> serverTime(xcb_connection_t* connection, xcb_window_t window, OnOther&& onOther) {
    static constexpr char kName[] = "XINPUT_TOOLS_CLOCK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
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
