#pragma once
// The system's hot-track (link) colour. One implementation per platform, chosen by the build.
#include <QColor>

#include "look/caption_numbers.h"

namespace look {

inline QColor qcolor(const caption_numbers::Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QColor systemHotTrackColor();

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The hot-track colour as the window draws its text in it: the system's own, unless it would be
// unreadable on the window's face, below caption_numbers::kLeastCaptionContrast (Wine's default theme
// gives a light grey, 224 224 224, on a face of 245 245 245); then Windows' own default
// (caption_numbers::kWindowsHotTrack).
QColor readableHotTrack(const QColor& system, const QColor& face);

}  // namespace look
