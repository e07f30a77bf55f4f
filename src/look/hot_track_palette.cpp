#include "look/hot_track.h"

#include <QApplication>
#include <QPalette>

namespace look {

QColor systemHotTrackColor() { return QApplication::palette().color(QPalette::Link); }

}  // namespace look
