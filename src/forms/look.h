#pragma once
// The window description gives controls their own colour and character height through two dynamic
// properties: "textColor" (a colour word) and "pixelSize" (an int). applyLook() puts them into effect.
#include <QColor>
#include <QString>

#include "runtime/random.h"

class QWidget;

namespace forms {

// The standard colour words: blue, fuchsia, red, maroon, purple, navy, hotTrack (the system's link
// colour), windowText. An unknown word gives an invalid colour.
QColor namedColor(const QString& word);

inline QColor qcolor(const runtime::Colour& colour) { return QColor(colour.red, colour.green, colour.blue); }

// Gives a widget (and, through palette inheritance, its children) a text colour.
void setTextColor(QWidget& widget, const QColor& color);

// Applies "textColor" and "pixelSize" to root and every widget below it.
void applyLook(QWidget& root);

// How the window is scaled on a screen of more than 96 dpi; before the QApplication is made.
void chooseScaleRounding();

// The window's font: Tahoma where present, else the closest Latin sans, then the Chinese family that
// the caption layout draws Chinese text with (forms/caption_layout.h).
void applyWindowFont(QWidget& window, int pixelSize);

}  // namespace forms
