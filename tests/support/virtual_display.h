#pragma once
// A private X server for a test: Xvfb on a free display number, for the life of the object; and a
// window manager (openbox) on it.
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "support/child_process.h"

namespace support {

class VirtualDisplay {
public:
    bool start() {
        Pipe number;
        if (!number.open())
            return false;
        // Xvfb writes its display number to its standard output once it accepts connections.
        if (!m_server.start({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                            -1, number.write))
            return false;
        number.closeWrite();
        const std::optional<std::string> line = readLine(number.read, 20000);
        if (!line || line->empty())
            return false;
        m_name = ":" + *line;
        return true;
    }
    const std::string& name() const { return m_name; }

private:
    ChildProcess m_server;
    std::string m_name;
};

// openbox on a display, until the object ends; its default configuration focuses and raises a window
// on a click, with a synchronous button grab, as most managers do.
class WindowManager {
public:
    // The display is openbox's alone: this process's DISPLAY stays as it was, for the caller to set.
    bool start(const std::string& display) {
        return m_manager.start({"env", "DISPLAY=" + display, "openbox", "--sm-disable"}) &&
               waitUntilManaging(display);
    }

private:
    // A window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
    static bool waitUntilManaging(const std::string& display) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        bool managing = false;
        // Up to 30 s: a loaded machine can take many seconds to bring openbox up.
        for (int attempt = 0; atom != nullptr && attempt < 600 && !managing; ++attempt) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                nullptr);
            managing = property != nullptr && xcb_get_property_value_length(property) > 0;
            std::free(property);
            if (!managing)
                usleep(50000);
        }
        std::free(atom);
        xcb_disconnect(connection);
        return managing;
    }

    ChildProcess m_manager;
};

}  // namespace support
