#include "look/hot_track.h"

#include <windows.h>

namespace look {

// Qt's palette on Windows keeps a plain blue for links; the system's own colour is #0066CC by default.
QColor systemHotTrackColor() {
    const DWORD rgb = GetSysColor(COLOR_HOTLIGHT);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

}  // namespace look
