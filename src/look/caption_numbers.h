#pragma once
// Every number of the window's look (the caption layout, the window's style, the message box's
// measures, the colours and palettes, the hot-track colour), each with where it comes from: a font's own
// table, Windows' own values, a size measured from the window's description (the controls it was
// measured on are rows of the engine's tests), or chosen. A measured or table number changes only with
// new evidence; a chosen one may be tuned, and the tests pin what it gives to the pixel.
namespace look::caption_numbers {

// A colour as red, green and blue, 0 to 255.
struct Rgb {
    int red = 0, green = 0, blue = 0;
};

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
// Chosen, as an unsmoothed rasteriser inks a pixel whose centre the glyph covers: unsmoothed text is
// inked where the smoothed glyph covers at least half the pixel (of 255) ...
inline constexpr int kHalfCoverage = 128;
// ... and along a thinner stroke or on a dot, where the coverage is at least a tenth and the highest
// around: the hairlines and the dots of ， and ： of a Ming face (AR PL UMing, SimSun) at 12 px cover
// less than half of any pixel.
inline constexpr int kHairlineCoverage = 26;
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
// As the base styles etch a disabled caption (and Windows' DrawState does): a copy in the light colour
// this many pixels down and to the right, under the caption.
inline constexpr int kEtchOffset = 1;

// --- The message box ---

// Chosen: the title bar is taken as the bold title font's line pitch and this much (most window managers'
// bars come to 20 to 30 px) ...
inline constexpr int kTitleBarPadding = 8;
// ... and the box as wide as its title and this many bar heights, for the icon and the title bar's
// buttons (close, and where drawn minimise and maximise), so that the title is not cut.
inline constexpr int kTitleBarButtonRoom = 4;

// --- Colours (look/look.h, look/hot_track.h) ---

// The standard colour words of the window description, as the 16-colour VGA palette has them.
inline constexpr Rgb kBlue{0x00, 0x00, 0xFF};
inline constexpr Rgb kFuchsia{0xFF, 0x00, 0xFF};
inline constexpr Rgb kRed{0xFF, 0x00, 0x00};
inline constexpr Rgb kMaroon{0x80, 0x00, 0x00};
inline constexpr Rgb kPurple{0x80, 0x00, 0x80};
inline constexpr Rgb kNavy{0x00, 0x00, 0x80};

// Windows' default hot-track (link) colour, COLOR_HOTLIGHT: #0066CC.
inline constexpr Rgb kWindowsHotTrack{0x00, 0x66, 0xCC};

// Windows' classic light colours (its default scheme since Windows 7, HKCU\Control Panel\Colors),
// which the window's caption colours were chosen for:
inline constexpr Rgb kClassicFace{240, 240, 240};          // COLOR_BTNFACE, the window's face
inline constexpr Rgb kClassicBox{255, 255, 255};           // COLOR_WINDOW, the edit boxes
inline constexpr Rgb kClassicText{0, 0, 0};                // COLOR_WINDOWTEXT and COLOR_BTNTEXT
inline constexpr Rgb kClassicLight{255, 255, 255};         // COLOR_3DHILIGHT
inline constexpr Rgb kClassicMid{227, 227, 227};           // COLOR_3DLIGHT
inline constexpr Rgb kClassicDark{160, 160, 160};          // COLOR_BTNSHADOW
inline constexpr Rgb kClassicShadow{105, 105, 105};        // COLOR_3DDKSHADOW
inline constexpr Rgb kClassicGreyText{109, 109, 109};      // COLOR_GRAYTEXT: disabled and placeholder text
inline constexpr Rgb kClassicHighlight{0, 120, 215};       // COLOR_HIGHLIGHT
inline constexpr Rgb kClassicTooltip{255, 255, 225};       // COLOR_INFOBK
inline constexpr Rgb kClassicAlternateBox{247, 247, 247};  // chosen: a shade under the boxes' white

// Chosen: 3 to 1, the least contrast that WCAG 2 asks of large text. Every fixed caption colour must
// have it on the desktop's face, buttons and boxes, or the window takes the classic colours; below it
// the system's hot-track colour gives way to Windows' default.
inline constexpr double kLeastCaptionContrast = 3.0;
// Fuchsia's exception. A caption colour that falls short of kLeastCaptionContrast even on Windows' own
// face is held instead to what it has there, its ratio cut to the tenth below, as contrast ratios are
// quoted. Fuchsia is the one such colour: 2.75 on 240 240 240, held to 2.7, so it passes on a grey face
// down to 238 238 238 (2.70), two levels darker than Windows' own, and not on 237 (2.68).
inline constexpr int kContrastQuotedPerUnit = 10;

}  // namespace look::caption_numbers
