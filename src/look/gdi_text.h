#pragma once
// Text as Windows' GDI draws it smoothed (Windows only).
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>

namespace look {

// Draws each text with its baseline's left end at its point, in the font's first family, weight and
// slant at pixelSize, smoothed in grey (from the outlines, whatever the system's font smoothing), white
// on the black of coverage (a greyscale image, device pixels). Where GDI makes no bold of its own for the
// face, it emboldens the face as Windows does.
void drawSmoothedWithGdi(QImage& coverage, const QFont& font, int pixelSize, const QVector<QString>& texts,
                         const QVector<QPoint>& points);

}  // namespace look
