// Project1's back end on Windows.
#include "desktop/native.h"
#include "desktop/win32_desktop.h"

namespace desktop {

NativeDesktop openNativeDesktop() { return {std::make_unique<Win32Desktop>(), {}}; }

}  // namespace desktop
