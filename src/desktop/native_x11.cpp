// Project1's back end on Linux and the BSDs: X11 through Qt's xcb connection, when Qt runs on xcb.
#include <QGuiApplication>

#include "desktop/native.h"
#include "desktop/x11_desktop.h"

namespace desktop {

NativeDesktop openNativeDesktop() {
    NativeDesktop native;
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        native.unavailableReason = "the window system is not X11 (hot keys and synthesised input need X11)";
        return native;
    }
    native.desktop = X11Desktop::open(x11->connection(), native.unavailableReason);
    return native;
}

}  // namespace desktop
