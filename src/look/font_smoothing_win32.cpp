#include "look/look.h"

#include <windows.h>

namespace look {

// The system's "smooth edges of screen fonts" (SPI_GETFONTSMOOTHING; FontSmoothing in the registry, which
// Wine reads too). Qt's font engines smooth regardless.
bool systemSmoothsText() {
    BOOL on = TRUE;
    if (!SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &on, 0))
        return true;
    return on != FALSE;
}

}  // namespace look
