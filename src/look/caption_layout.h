#pragma once
// How the window lays out its text: one rule for every caption (labels, tab captions, group-box titles,
// buttons), whichever Chinese font the machine has.
//
// The window's sizes come from a Tahoma face with a Chinese face filling in, measured the Windows way
// (each number, and where it comes from, is in look/caption_numbers.h):
//
// - Lines are Tahoma's cell apart: its ascent and descent, each rounded to whole pixels (13 at the
//   window's 11 px, 16 at 13 px, 18 at 15 px, 19 at 16 px, 23 at 19 px). The Chinese face does not make a
//   line taller, however tall its own ascent and descent are (Noto Sans CJK's come to 1.45 em).
// - A Chinese character (every East Asian wide or full-width character, the ideographic space and the
//   circled and parenthesised numbers such as ⑴ among them) advances 12 pixels at 11 px and the pixel
//   size from 12 px up; below 12 px a pixel more than the size. Its run is drawn in the Chinese face at
//   the pixel size of its advance, so that the glyph fills its cell.
// - Everything else is drawn in the Latin face at the font's pixel size, each glyph's advance rounded to
//   a whole pixel as Windows does. A character one face lacks comes from the other.
// - Bold takes the same rule, from the bold faces. A bold face that draws no heavier than its regular
//   face (Wine's free Tahoma Bold; a Chinese face the font engine does not embolden) is drawn
//   emboldened, each glyph again a pixel to the right, so that a bold caption is bold throughout, its
//   digits as its Chinese; its advances stay the bold face's.
// - Both faces share a baseline, the Latin ascent below the line's top; where the Chinese face's ink
//   would reach past the line's top or bottom (Noto Sans CJK's and WenQuanYi Zen Hei's at 11 px), its
//   baseline moves just so far that the ink stays inside the line.
// - Blanks (spaces, tabs, the ideographic space) take their room and draw nothing; a tab takes a space's.
// - Lines break at the caption's line breaks and, given a wrap width, at word boundaries and between
//   Chinese characters, but never before closing punctuation (，。】）…) nor after opening punctuation
//   (【（“…); spaces at the end of a wrapped line hang past its end.
//
// The faces and their glyphs are loaded once for the application, each when a caption first needs it:
// a caption without Chinese loads no Chinese face, one without Latin text no Latin face.
//
// The Chinese family is chosen once, explicitly (chineseFamily()), never left to the font fallback: on
// Windows SimSun, or Microsoft YaHei where SimSun is missing; then (elsewhere, and under Wine, which shows
// the host's fonts) the first of WenQuanYi Micro Hei, WenQuanYi Zen Hei, Noto Sans CJK SC, AR PL UMing CN
// and Source Han Sans SC that is installed, else any family that writes Simplified Chinese. On Windows
// its text up to 16 px is drawn without smoothing, black as SimSun's bitmaps are, whatever the face.
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

class QPainter;
class QColor;

namespace look {

// The family that draws the window's Chinese text; empty where none is installed.
QString chineseFamily();

// True for a character drawn in the Chinese face with the Chinese advance.
bool isWideCharacter(char32_t c);

struct CaptionMetrics {
    int pitch = 0;        // distance from one line's top to the next
    int ascent = 0;       // the Latin baseline below a line's top
    int wideAdvance = 0;  // advance of one Chinese character
};
CaptionMetrics captionMetrics(const QFont& font);

class CaptionLayout {
public:
    struct Line {
        QRect rect;  // where the line's text lies: its left, its top, its width and one pitch
        int start = 0;
        int length = 0;
    };

    // Lays the caption out in the font; a wrap width of zero or more breaks lines wider than it (at word
    // boundaries, and between Chinese characters), a negative one breaks only at the caption's line
    // breaks (LF, CR LF or CR). Lines are left-aligned at x 0, the first line's top at y 0.
    CaptionLayout(const QString& text, const QFont& font, int wrapWidth = -1);

    const QVector<Line>& lines() const { return m_lines; }
    // The advance of each character of line i (a surrogate pair is one character), in text order.
    QVector<int> advances(int line) const;
    // The widest line's width by the number of lines times the pitch.
    QSize size() const { return m_size; }
    const CaptionMetrics& metrics() const { return m_metrics; }

    // Draws the caption in the pen's colour within box, placed by alignment (the horizontal flags align
    // each line, the vertical ones the whole block); nothing is clipped.
    void draw(QPainter& painter, const QRect& box, int alignment) const;
    // Where line i is drawn by draw() with the same box and alignment.
    QRect placedLine(int i, const QRect& box, int alignment) const;

private:
    struct Face;
    struct Unit;
    // One character as laid out: where it is drawn and its room, and (from the first draw on) its glyph
    // and the face it comes from.
    struct Glyph {
        char32_t c = 0;
        int x = 0;  // from the line's left
        int advance = 0;
        bool ownWide = false;  // a Chinese character, drawn in the Chinese face where it has it
        bool blank = false;    // takes its room and draws nothing
        quint32 index = 0;
        bool wide = false;  // drawn from the Chinese face, else from the Latin one
    };

    void layOutParagraph(const QString& text, int start, int wrapWidth);
    // The two faces, each loaded when the caption first needs it: the Latin face for the advances of
    // what is not Chinese, the Chinese face only to draw (its advances are the rule's).
    Face& latin() const;
    Face& wide() const;
    // Chooses each glyph's face and index, before the first draw; draw() draws only from the faces
    // this loaded.
    void resolveGlyphs() const;

    CaptionMetrics m_metrics;
    QFont m_font;       // the caption's
    QFont m_latinFont;  // the caption's, as the Latin face is drawn
    mutable Face* m_latin = nullptr;
    mutable Face* m_wide = nullptr;
    mutable int m_wideBaseline = 0;  // below a line's top; set when the Chinese face is loaded
    QVector<Line> m_lines;
    mutable QVector<QVector<Glyph>> m_glyphs;  // each line's characters
    mutable bool m_resolved = false;
    QSize m_size;
};

}  // namespace look
