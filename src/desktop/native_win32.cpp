// Project1's back end on Windows.
#include "desktop/native.h"
#include "desktop/win32_desktop.h"

namespace desktop {

NativeDesktop openNativeDesktop() {
    NativeDesktop native;
    native.desktop = std::make_unique<Win32Desktop>();
    return native;
}

}  // namespace desktop
