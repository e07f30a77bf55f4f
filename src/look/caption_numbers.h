#pragma once
// Every number the window's text engine (look/caption_layout.h, look/window_style.h,
// look/hot_track.h) works with, each with where it comes from: a font's own table, a size measured
// from the window's description (the controls it was measured on are rows of the engine's tests), or
// chosen. A measured or table number changes only with new evidence; a chosen one may be tuned, and the
// tests pin what it gives to the pixel.
namespace look::caption_numbers {

// --- Line pitch: Tahoma's cell, its ascent and descent each rounded to whole pixels ---

// Tahoma's head table: design units per em.
inline constexpr int kTahomaUnitsPerEm = 2048;
// Tahoma's OS/2 table: usWinAscent, the baseline below a line's top (11 px at the window's 11 px).
inline constexpr int kTahomaAscent = 2049;
// Tahoma's OS/2 table: usWinDescent; ascent and descent make the pitch (13 px at 11 px).
inline constexpr int kTahomaDescent = 423;

// --- The advance of a Chinese character ---

// Measured from the window description: a Chinese character advances 12 px at the window's 11 px, and
// the pixel size itself at 13, 15, 16 and 19 px.
inline constexpr int kFullAdvanceFrom = 12;
// Extrapolated from the one size measured below 12 px (11 px, advance 12): a pixel more than the size,
// so that smaller text still shrinks.
inline constexpr int kSmallSizeExtraAdvance = 1;

// --- Drawing the Chinese face ---

// Chosen: Windows draws SimSun from its bitmap strikes, unsmoothed, up to 16 px (not read from its EBLC
// table: SimSun is not installed here); up to this size the Chinese text is drawn unsmoothed on Windows.
inline constexpr int kLargestBitmapSize = 16;
// Chosen: characters of the window's captions whose ink reaches highest and lowest; their ink box decides
// whether the Chinese baseline must move to keep the ink inside its line.
inline constexpr char16_t kInkProbe[] = u"国中【】（）秒个量";
// Chosen: a bold face that draws these characters (those of them it has) with less than this much more
// ink than its regular face is drawn emboldened. Wine's free Tahoma Bold has Tahoma's regular outlines
// with bold advances (1.0); real and synthesised bold faces come to 1.37 (Noto Sans CJK SC at 13 px) and
// more.
inline constexpr char16_t kBoldProbe[] = u"l1>国中";
inline constexpr double kLeastBoldInkRatio = 1.2;
// Chosen, as Windows emboldens a face without a bold: each glyph drawn again this many pixels to the right.
inline constexpr int kEmboldenOffset = 1;

// --- Tabs and group boxes (look::WindowStyle) ---

// Chosen, as Windows makes a tab: its caption's line and 7 px (20 px at 11 px), which leaves the page
// room for the crafting result's fifteen 19-px lines from its top.
inline constexpr int kTabExtraHeight = 7;
// Chosen, where Windows puts it: a group box's title starts 8 px from the box's left edge.
inline constexpr int kGroupTitleLeft = 8;
// Chosen: the frame line runs this many pixels above the middle of the title's line (pitch / 2 - 1).
inline constexpr int kFrameAboveTitleMiddle = 1;
// Chosen: the contents lie this far inside the frame's left and right edges ...
inline constexpr int kContentsInset = 2;
// ... and end this far above the box's bottom edge.
inline constexpr int kContentsBottomGap = 1;

// --- The hot-track colour (look::readableHotTrack, look::kLeastContrast) ---

// Chosen: 3 to 1, the least contrast that WCAG 2 asks of large text; below it the system's hot-track
// colour gives way to Windows' default.
inline constexpr double kLeastHotTrackContrast = 3.0;

}  // namespace look::caption_numbers
