#pragma once
// The real back end of the platform the program is built for (CMake picks x11 or win32).
#include <memory>
#include <string>

#include "desktop/desktop.h"

namespace desktop {

struct NativeDesktop {
    std::unique_ptr<Desktop> desktop;  // null where no back end can work here
    std::string unavailableReason;     // why, when desktop is null
    Situation situation;               // what the window tells the player about it, with desktop
};

// Opens the back end for the running session. On X11 it needs the QGuiApplication to exist already and
// to run on the xcb platform; on Wayland or offscreen it gives no back end. The session's environment is
// read here, once.
NativeDesktop openNativeDesktop();

}  // namespace desktop
