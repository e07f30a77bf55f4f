#pragma once
// A free font with Tahoma's metrics may be installed where fontconfig does not look: Debian's fonts-wine
// keeps its Tahoma with Wine's own fonts. The window then registers it for itself (look::FontsReadAhead,
// or look::applyWindowFont where nothing was read ahead). Without it the Latin text falls back to a wider
// sans, and captions sized for Tahoma wrap early.
namespace look::wine_fonts {

inline constexpr const char* kFolders[] = {"/usr/share/wine/fonts", "/usr/lib/wine/fonts"};
inline constexpr const char* kTahoma = "tahoma.ttf";
inline constexpr const char* kTahomaBold = "tahomabd.ttf";

}  // namespace look::wine_fonts
