#include <QApplication>
#include <QPalette>

#include "forms/hot_track.h"

namespace forms {

QColor systemHotTrackColor() { return QApplication::palette().color(QPalette::Link); }

}  // namespace forms
