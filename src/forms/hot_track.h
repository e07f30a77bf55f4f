#pragma once
// The system's hot-track (link) colour. One implementation per platform, chosen by the build.
#include <QColor>

namespace forms {

QColor systemHotTrackColor();

}  // namespace forms
