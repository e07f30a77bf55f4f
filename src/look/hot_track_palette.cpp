#include "look/hot_track.h"

#include <QApplication>
#include <QPalette>

namespace forms {

QColor systemHotTrackColor() { return QApplication::palette().color(QPalette::Link); }

}  // namespace forms
