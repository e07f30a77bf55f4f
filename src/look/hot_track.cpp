#include "look/hot_track.h"

#include <algorithm>
#include <cmath>

namespace look {

namespace {
// Relative luminance of an sRGB colour (0 black, 1 white).
double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}
}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableHotTrack(const QColor& system, const QColor& face) {
    if (system.isValid() && contrastRatio(system, face) >= caption_numbers::kLeastCaptionContrast)
        return system;
    return qcolor(caption_numbers::kWindowsHotTrack);
}

}  // namespace look
