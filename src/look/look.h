#pragma once
// The window description gives controls their own colour and character height through two dynamic
// properties: "textColor" (a colour word) and "pixelSize" (an int). applyLook() puts them into effect.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>
#include <vector>

#include "runtime/random.h"

class QWidget;

namespace look {

// The standard colour words: blue, fuchsia, red, maroon, purple, navy, hotTrack (the system's link
// colour), windowText. An unknown word gives an invalid colour.
QColor namedColor(const QString& word);

inline QColor qcolor(const runtime::Colour& colour) { return QColor(colour.red, colour.green, colour.blue); }

// The colours the window description fixes for its captions, whatever the desktop's palette: the six
// colour words and the hot-track colour as it is drawn on the palette's face.
std::vector<QColor> fixedCaptionColours(const QPalette& palette, const QColor& systemHotTrack);

// Whether every fixed caption colour reads on the palette's face, its buttons and its boxes: at 3 : 1, or,
// for fuchsia, which has less even on Windows' own face, no worse there than on that face.
bool captionsReadOn(const QPalette& palette, const QColor& systemHotTrack);

// Windows' classic light colours: the face, the boxes and the text the window's colours were chosen for.
QPalette classicPalette();

// The desktop's palette where the window's captions read on it (a light theme), else the classic one (a
// dark GTK or KDE theme, Windows' high contrast schemes).
QPalette readablePalette(const QPalette& desktop, const QColor& systemHotTrack);

// Puts readablePalette() into effect for the whole program, its message boxes included.
void useReadablePalette();

// Gives a widget (and, through palette inheritance, its children) a text colour.
void setTextColor(QWidget& widget, const QColor& color);

// Applies "textColor" and "pixelSize" to root and every widget below it.
void applyLook(QWidget& root);

// How the window is scaled on a screen of more than 96 dpi; before the QApplication is made.
void chooseScaleRounding();

// Whether the system smooths text: Windows' font smoothing setting; on X11 the display's Xft.antialias
// resource, where it is set (fontconfig's own setting applies to what Qt draws anyway).
bool systemSmoothsText();

// The value of Xft.antialias in an X resource string (the last one given), if any.
std::optional<bool> xftAntialias(const QByteArray& resources);

// The window's font: Tahoma where present, else the closest Latin sans, then the Chinese family that
// the caption layout draws Chinese text with (look/caption_layout.h); unsmoothed where the system
// smooths no text.
void applyWindowFont(QWidget& window, int pixelSize);

// The application's font is the given one while this lives, and what it was before afterwards: widgets
// made without a parent meanwhile start in that font, and keep it without a change (nor the re-layout
// that a change costs) when they join a window of that font.
class ApplicationFontWhile {
public:
    explicit ApplicationFontWhile(const QFont& font);
    ~ApplicationFontWhile();
    ApplicationFontWhile(const ApplicationFontWhile&) = delete;
    ApplicationFontWhile& operator=(const ApplicationFontWhile&) = delete;

private:
    QFont m_before;
};

}  // namespace look
