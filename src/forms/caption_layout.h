#pragma once
// How the window lays out its text: one rule for every caption (labels, tab captions, group-box titles,
// buttons), whichever Chinese font the machine has.
//
// The window's sizes come from a Tahoma face with a Chinese face filling in, measured the Windows way:
//
// - Lines are Tahoma's cell apart: round(1.0005 px) + round(0.2065 px), its ascent and descent (2049 and
//   423 of 2048 units) each rounded to whole pixels: 13 at the window's 11 px, 16 at 13 px, 18 at 15 px,
//   19 at 16 px and 23 at 19 px. The Chinese face does not make a line taller, however tall its own
//   ascent and descent are (Noto Sans CJK's come to 1.45 em).
// - A Chinese character (every East Asian wide or full-width character, and the circled and
//   parenthesised numbers such as ⑴) advances 12 pixels at 11 px (Label41 144 wide, Label5 60, lbl4's
//   秒 at 198..210) and the pixel size at 13, 15, 16 and 19 px (lbl2, lbl1's 200 px line, Label7 94 wide,
//   Label39 553 wide). Below 12 px it advances a pixel more than the size. Its run is drawn in the
//   Chinese face at the pixel size of its advance, so that the glyph fills its cell.
// - Bold takes the same rule; the Latin text then comes from the bold Latin face.
// - Everything else is drawn in the Latin face at the font's pixel size, each glyph's advance rounded to
//   a whole pixel as Windows does (Tahoma's "Tab" 24 px with its spaces in Label41, "PageUp" 50 px at
//   15 px so that lbl1's line fills its 200 px exactly). A character one face lacks comes from the other.
// - Both faces share a baseline, the Latin ascent below the line's top; where the Chinese face's ink
//   would reach past the line's top or bottom (Noto Sans CJK's at 12 px), its baseline moves just so far
//   that the ink stays inside the line.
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

namespace forms {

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
    // The widest line's width by the number of lines times the pitch.
    QSize size() const { return m_size; }
    const CaptionMetrics& metrics() const { return m_metrics; }

    // Draws the caption in the pen's colour within box, placed by alignment (the horizontal flags align
    // each line, the vertical ones the whole block); nothing is clipped.
    void draw(QPainter& painter, const QRect& box, int alignment) const;
    // Where line i is drawn by draw() with the same box and alignment.
    QRect placedLine(int i, const QRect& box, int alignment) const;

    // One run of a line, in one face: its glyphs and where each starts, from the line's left.
    struct Run {
        bool wide = false;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };
    const QVector<Run>& runs(int line) const { return m_runs[line]; }

private:
    void layOutParagraph(const QString& text, int start, int wrapWidth);

    CaptionMetrics m_metrics;
    struct Face;
    static Face& face(const QFont& font);

    QFont m_latinFont;
    Face* m_latin = nullptr;
    Face* m_wide = nullptr;
    int m_wideBaseline = 0;
    QVector<Line> m_lines;
    QVector<QVector<Run>> m_runs;
    QSize m_size;
};

}  // namespace forms
