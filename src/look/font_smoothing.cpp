#include <QGuiApplication>
#include <QList>

#include <cstdlib>

#include <xcb/xcb.h>

#include "look/look.h"

namespace look {

// Qt applies fontconfig's antialias setting to every face it loads, and Xft.antialias (the X resource
// that desktop settings write) only under some desktops; here it is read from the X resources of the
// display. Elsewhere (Wayland, no display) the fonts' own settings stand.
bool systemSmoothsText() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return true;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return true;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return true;
    const QByteArray resources(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
    std::free(reply);
    return xftAntialias(resources).value_or(true);
}

}  // namespace look
