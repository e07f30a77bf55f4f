// The caption layout and the window style on their own, in the window's fonts (ctest runs this once with
// the machine's fonts and once per Chinese font, fontconfig limited to that one). Each caption's line
// starts, line widths and character advances are fixed numbers: where a row names a control, the window
// description gives that control's size, which the numbers add up to. Every caption is drawn on a canvas
// larger than itself, and all its ink must lie in its lines' bands, none on a blank. The tab height,
// the group-box title and its frame line are pinned to the pixel.
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRawFont>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/label.h"
#include "look/caption_layout.h"
#include "look/look.h"
#include "look/window_style.h"

// Rectangles and sizes in failure messages.
void PrintTo(const QRect& r, std::ostream* out) {
    *out << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
void PrintTo(const QSize& s, std::ostream* out) {
    *out << "QSize(" << s.width() << ", " << s.height() << ")";
}

namespace {

// The window's font set-up at this pixel size and weight.
QFont windowFont(int pixels, bool bold = false) {
    QWidget window;
    look::applyWindowFont(window, pixels);
    QFont font = window.font();
    font.setBold(bold);
    return font;
}

bool latinIsTahoma() { return QFontInfo(windowFont(11)).family() == QLatin1String("Tahoma"); }

// Ink is at least a quarter of the black pen's darkness on white. The smoothing's fainter fringe may
// reach a pixel past a line: Noto Sans CJK's ideographs are 14 px tall at 12 px, a pixel more than the
// window's 13-px line.
bool isInk(QRgb pixel) { return qGray(pixel) < 192; }

// What a drawn caption shows: ink outside every line's band (a pixel of overhang either side allowed),
// ink on each line, and ink on a blank (inside its advance, a pixel in from either side).
struct Ink {
    int stray = 0;
    QPoint firstStray;
    std::vector<int> perLine;
    int onBlanks = 0;
};

// Drawn at a scale of device pixels to pixels (2: a screen at 200 %), each device pixel counted where the
// pixel it lies in is.
Ink inkOf(const look::CaptionLayout& layout, const QString& text, int scale = 1) {
    constexpr int kMargin = 24;
    const QRect box(kMargin, kMargin, layout.size().width(), layout.size().height());
    QImage canvas(box.adjusted(-kMargin, -kMargin, kMargin, kMargin).size() * scale, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        layout.draw(painter, box, Qt::AlignLeft | Qt::AlignTop);
    }
    Ink ink;
    ink.perLine.assign(layout.lines().size(), 0);
    for (int dy = 0; dy < canvas.height(); ++dy) {
        for (int dx = 0; dx < canvas.width(); ++dx) {
            if (!isInk(canvas.pixel(dx, dy)))
                continue;
            const int x = dx / scale, y = dy / scale;
            bool placed = false;
            for (int i = 0; i < layout.lines().size() && !placed; ++i) {
                // Drawn finer, an outline that ends a fraction of a pixel past its line (Tahoma's g and p
                // a quarter of a pixel below it at 11 px) smooths into the next device row.
                const QRect band = layout.placedLine(i, box, Qt::AlignLeft).adjusted(-1, 0, 1, 0);
                if (band.contains(x, y) || (scale > 1 && (band.contains(x, (dy - 1) / scale) ||
                                                          band.contains(x, (dy + 1) / scale)))) {
                    ++ink.perLine[i];
                    placed = true;
                }
            }
            if (!placed && ink.stray++ == 0)
                ink.firstStray = QPoint(x - kMargin, y - kMargin);
        }
    }
    for (int i = 0; i < layout.lines().size(); ++i) {
        const QRect line = layout.placedLine(i, box, Qt::AlignLeft);
        const QVector<int> advances = layout.advances(i);
        int x = line.left();
        int c = layout.lines()[i].start;
        for (int advance : advances) {
            const bool wideCode = text.at(c).isHighSurrogate();
            if (text.at(c).isSpace()) {
                for (int dx = (x + 1) * scale; dx < (x + advance - 1) * scale; ++dx)
                    for (int dy = line.top() * scale; dy < (line.bottom() + 1) * scale; ++dy)
                        ink.onBlanks += isInk(canvas.pixel(dx, dy));
            }
            x += advance;
            c += wideCode ? 2 : 1;
        }
    }
    return ink;
}

struct Row {
    const char* what;
    const char* text;
    int pixels;
    bool bold;
    int wrap;    // -1: only the caption's own line breaks
    bool latin;  // has Latin text, whose advances are Tahoma's
    std::vector<int> starts;
    std::vector<int> widths;
    std::vector<std::vector<int>> advances;
};

// The Latin advances are Tahoma's design advances rounded to whole pixels (at 11 px: a space 3, "T" 6,
// "a" 6, "b" 6, "2" and "0" 6).
// clang-format off
const Row kRows[] = {
    {"Label41: Chinese 12 px wide at 11 px, Latin by Tahoma's rounded advances, 144 px in all",
     "切换数据框  请按快捷键Tab", 11, false, -1, true,
     {0}, {144}, {{12, 12, 12, 12, 12, 3, 3, 12, 12, 12, 12, 12, 6, 6, 6}}},
    {"lbl4: each ideographic space 12 px, so that 秒 lies at 180..192 (198..210 in grp3, clear of Edit39)",
     "制作20件装备所需时间：　　　　秒", 11, false, -1, true,
     {0}, {192}, {{12, 12, 6, 6, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}}},
    {"Label5: two lines in its 60 px",
     "这件装备卖\r\nNPC价格", 11, false, 60, true,
     {0, 7}, {60, 44}, {{12, 12, 12, 12, 12}, {7, 6, 7, 12, 12}}},
    {"Label2: an empty line keeps its pitch, a trailing space hangs past the line (48 px)",
     "生产1件\r\n\r\n装备所需 ", 11, false, 48, true,
     {0, 6, 8}, {42, 0, 48}, {{12, 12, 6, 12}, {}, {12, 12, 12, 12, 3}}},
    {"CR alone and LF alone break lines too",
     "砖\r金\n银", 11, false, -1, false,
     {0, 2, 4}, {12, 12, 12}, {{12}, {12}, {12}}},
    {"lbl1 at 15 px: exactly its 200 px, one line",
     "对准【全部制造】按PageUp键", 15, false, 200, true,
     {0}, {200}, {{15, 15, 15, 15, 15, 15, 15, 15, 15, 8, 8, 8, 8, 10, 8, 15}}},
    {"lbl1 a pixel narrower: 键 goes to a second line",
     "对准【全部制造】按PageUp键", 15, false, 199, true,
     {0, 15}, {185, 15}, {{15, 15, 15, 15, 15, 15, 15, 15, 15, 8, 8, 8, 8, 10, 8}, {15}}},
    {"lbl2 at 13 px: one line in its 240 px",
     "对准【背包任意空格】按PageDown键", 13, false, 240, true,
     {0}, {217}, {{13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 7, 7, 7, 7, 9, 7, 10, 7, 13}}},
    {"Label7 at 16 px: 94 px",
     "等待计算......", 16, false, -1, true,
     {0}, {94}, {{16, 16, 16, 16, 5, 5, 5, 5, 5, 5}}},
    {"Label39 at 19 px: 553 px",
     "交易摆摊计算器---贫民、收购商人专用。 快速输入数据请按Tab键", 19, false, -1, true,
     {0}, {553}, {{19, 19, 19, 19, 19, 19, 19, 7, 7, 7, 19, 19, 19, 19, 19, 19, 19,
                   19, 19, 19, 6, 19, 19, 19, 19, 19, 19, 19, 19, 11, 10, 11, 19}}},
    {"no line ends with an opening bracket",
     "对准【全部】", 11, false, 40, false,
     {0, 2, 4}, {24, 24, 24}, {{12, 12}, {12, 12}, {12, 12}}},
    {"no line starts with a closing mark",
     "材料，数量", 11, false, 24, false,
     {0, 1, 3}, {12, 24, 24}, {{12}, {12, 12}, {12, 12}}},
    {"words break at spaces, which hang past the line's end",
     "PageUp PageDown", 11, false, 50, true,
     {0, 7}, {37, 51}, {{6, 6, 6, 6, 7, 6, 3}, {6, 6, 6, 6, 7, 6, 8, 6}}},
    {"a tab is blank, as wide as a space",
     "a\tb", 11, false, -1, true,
     {0}, {15}, {{6, 3, 6}}},
    {"blanks that no face has take the room of the missing glyph and draw no box",
     "a\u205F\u202Fb", 11, false, -1, true,
     {0}, {34}, {{6, 11, 11, 6}}},
    {"9 px: Chinese a pixel more than the size",
     "注意热键", 9, false, -1, false,
     {0}, {40}, {{10, 10, 10, 10}}},
    {"a clicker note at 9 px, wrapped in 150 px: lines 11 px apart",
     "注意：Insert键被其他程序占用，其他热键仍可用。", 9, false, 150, true,
     {0, 18}, {143, 80}, {{10, 10, 10, 3, 5, 4, 5, 3, 3, 10, 10, 10, 10, 10, 10, 10, 10, 10},
                          {10, 10, 10, 10, 10, 10, 10, 10}}},
    {"12 px: Chinese as wide as the size, from which on it stays so",
     "注意：Insert键被其他程序占用", 12, false, -1, true,
     {0}, {162}, {{12, 12, 12, 4, 7, 5, 6, 4, 4, 12, 12, 12, 12, 12, 12, 12, 12}}},
    {"12 px, wrapped: lines 14 px apart",
     "对准【全部制造】按Insert键", 12, false, 140, true,
     {0, 15}, {138, 12}, {{12, 12, 12, 12, 12, 12, 12, 12, 12, 4, 7, 5, 6, 4, 4}, {12}}},
    {"lbl3 at 13 px bold: digits and arrows by Tahoma Bold's advances",
     "制造中>>12<<", 13, true, -1, true,
     {0}, {99}, {{13, 13, 13, 11, 11, 8, 8, 11, 11}}},
    {"the same at 13 px regular",
     "制造中>>12<<", 13, false, -1, true,
     {0}, {89}, {{13, 13, 13, 9, 9, 7, 7, 9, 9}}},
    {"beyond the basic plane: one character of two code units",
     "𠀀中", 11, false, -1, false,
     {0}, {24}, {{12, 12}}},
};
// clang-format on

void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

class CaptionRows : public ::testing::TestWithParam<Row> {};

TEST_P(CaptionRows, LinesAdvancesAndInkAreTheWindows) {
    const Row& row = GetParam();
    if (row.latin && !latinIsTahoma())
        GTEST_SKIP() << "no Tahoma: the Latin advances are Tahoma's";
    const QString text = QString::fromUtf8(row.text);
    const look::CaptionLayout layout(text, windowFont(row.pixels, row.bold), row.wrap);
    std::vector<int> starts, widths;
    std::vector<std::vector<int>> advances;
    for (int i = 0; i < layout.lines().size(); ++i) {
        starts.push_back(layout.lines()[i].start);
        widths.push_back(layout.lines()[i].rect.width());
        const QVector<int> a = layout.advances(i);
        advances.emplace_back(a.begin(), a.end());
        EXPECT_EQ(layout.lines()[i].rect.height(), layout.metrics().pitch);
    }
    EXPECT_EQ(starts, row.starts);
    EXPECT_EQ(widths, row.widths);
    EXPECT_EQ(advances, row.advances);

    // At 100 % and, the same layout drawn twice as fine, at 200 %.
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("at " + std::to_string(100 * scale) + " %");
        const Ink ink = inkOf(layout, text, scale);
        EXPECT_EQ(ink.stray, 0) << "ink outside the lines, the first at (" << ink.firstStray.x() << ", "
                                << ink.firstStray.y() << ")";
        EXPECT_EQ(ink.onBlanks, 0) << "ink on a blank";
        for (int i = 0; i < layout.lines().size(); ++i) {
            if (!text.mid(layout.lines()[i].start, layout.lines()[i].length).trimmed().isEmpty()) {
                EXPECT_GT(ink.perLine[i], 0) << "line " << i + 1 << " is not drawn";
            }
        }
    }
}

// The line pitch, the Latin baseline and a Chinese character's advance at each size the window's text
// takes: the clicker's notes (8 to 11 px), the window's 11 px, and the captions of 12 to 19 px. The
// window description's sizes show the pitch at 11, 13, 15, 16 and 19 px (Label41 13, lbl2 16, lbl1 18,
// Label7 19, Label39 23) and the advance at 11 px (12).
TEST(CaptionMetrics, EachSizeHasItsPitchBaselineAndChineseAdvance) {
    struct Row {
        int pixels, pitch, ascent, wideAdvance;
    };
    const Row rows[] = {
        {8, 10, 8, 9},    {9, 11, 9, 10},   {10, 12, 10, 11}, {11, 13, 11, 12}, {12, 14, 12, 12},
        {13, 16, 13, 13}, {15, 18, 15, 15}, {16, 19, 16, 16}, {19, 23, 19, 19},
    };
    for (const Row& row : rows) {
        for (const bool bold : {false, true}) {
            const look::CaptionMetrics metrics = look::captionMetrics(windowFont(row.pixels, bold));
            EXPECT_EQ(metrics.pitch, row.pitch) << row.pixels << " px";
            EXPECT_EQ(metrics.ascent, row.ascent) << row.pixels << " px";
            EXPECT_EQ(metrics.wideAdvance, row.wideAdvance) << row.pixels << " px";
        }
    }
}

// A Latin character's advance is its face's design advance rounded to a whole pixel, whichever face the
// machine gives the window and whatever its hinting: every printable ASCII character, at every size the
// window's text takes, regular and bold, against the font engine's own design advance.
TEST(CaptionAdvances, AreTheLatinFacesDesignAdvancesRounded) {
    QString ascii;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        ascii += QChar(c);
    for (int pixels = 8; pixels <= 19; ++pixels) {
        for (const bool bold : {false, true}) {
            const QFont font = windowFont(pixels, bold);
            QFont latin = font;
            latin.setFamilies({font.families().first()});
#ifdef Q_OS_WIN
            latin.setHintingPreference(QFont::PreferVerticalHinting);  // as the layout asks for it
#endif
            const QRawFont raw = QRawFont::fromFont(latin);
            ASSERT_TRUE(raw.isValid());
            const QVector<QPointF> design =
                raw.advancesForGlyphIndexes(raw.glyphIndexesForString(ascii), QRawFont::UseDesignMetrics);
            ASSERT_EQ(design.size(), ascii.size());
            QVector<int> expected;
            for (const QPointF& advance : design)
                expected.push_back(static_cast<int>(std::lround(advance.x())));
            EXPECT_EQ(look::CaptionLayout(ascii, font).advances(0), expected)
                << QFontInfo(latin).family().toStdString() << (bold ? " Bold " : " ") << pixels << " px";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return "row" + std::to_string(info.index);
                         });

// The rows that the Chinese ink of tall and low characters reaches, from a line's top, in each face
// the window may draw with: inside the line, the baseline moved where the Latin one would put ink past
// its top or bottom (WenQuanYi Zen Hei's and Noto Sans CJK's at 11 px). As drawn on this machine's
// renderer; a face not listed is not checked.
TEST(ChineseInk, EachFaceKeepsItsInkInsideTheLine) {
    struct Row {
        const char* family;
        int pixels;
        int first, last;
    };
    const Row rows[] = {
        {"WenQuanYi Micro Hei", 9, 1, 10},  {"WenQuanYi Micro Hei", 11, 1, 12},
        {"WenQuanYi Micro Hei", 13, 2, 14}, {"WenQuanYi Micro Hei", 16, 3, 18},
        {"WenQuanYi Zen Hei", 9, 0, 10},    {"WenQuanYi Zen Hei", 11, 0, 11},
        {"WenQuanYi Zen Hei", 13, 2, 14},   {"WenQuanYi Zen Hei", 16, 2, 18},
        {"Noto Sans CJK SC", 9, 0, 9},      {"Noto Sans CJK SC", 11, 1, 12},
        {"Noto Sans CJK SC", 13, 1, 14},    {"Noto Sans CJK SC", 16, 2, 17},
        {"AR PL UMing CN", 9, 1, 9},        {"AR PL UMing CN", 11, 1, 11},
        {"AR PL UMing CN", 13, 2, 13},      {"AR PL UMing CN", 16, 2, 16},
    };
    int checked = 0;
    for (const Row& row : rows) {
        if (look::chineseFamily() != QLatin1String(row.family))
            continue;
        SCOPED_TRACE(std::string(row.family) + " at " + std::to_string(row.pixels) + " px");
        const look::CaptionLayout layout(QString::fromUtf8("国中【】（）秒个量"), windowFont(row.pixels));
        QImage canvas(layout.size() + QSize(0, 16), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            painter.setPen(Qt::black);
            layout.draw(painter, QRect(QPoint(0, 8), layout.size()), Qt::AlignLeft | Qt::AlignTop);
        }
        int first = canvas.height(), last = -1;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (isInk(canvas.pixel(x, y))) {
                    first = std::min(first, y - 8);
                    last = std::max(last, y - 8);
                }
        EXPECT_EQ(first, row.first);
        EXPECT_EQ(last, row.last);
        EXPECT_LT(last, layout.metrics().pitch);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << look::chineseFamily().toStdString() << " is none of the four faces";
}

// Each line aligned on its own in the box, the block as a whole; centred as (box - line) / 2, which
// for an even box and an odd line lies a pixel left of Qt's box / 2 - line / 2.
TEST(CaptionPlacement, LinesAlignInTheirBox) {
    if (!latinIsTahoma())
        GTEST_SKIP() << "no Tahoma: the Latin advances are Tahoma's";
    const look::CaptionLayout layout(QString::fromUtf8("金.\n砖金银"), windowFont(11));
    ASSERT_EQ(layout.lines()[0].rect.width(), 15);
    const QRect box(10, 20, 40, 30);
    struct Row {
        int alignment;
        QRect first, second;
    };
    const Row rows[] = {
        {Qt::AlignLeft | Qt::AlignTop, {10, 20, 15, 13}, {10, 33, 36, 13}},
        {Qt::AlignHCenter | Qt::AlignVCenter, {22, 22, 15, 13}, {12, 35, 36, 13}},
        {Qt::AlignRight | Qt::AlignBottom, {35, 24, 15, 13}, {14, 37, 36, 13}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(layout.placedLine(0, box, row.alignment), row.first) << row.alignment;
        EXPECT_EQ(layout.placedLine(1, box, row.alignment), row.second) << row.alignment;
    }
}

// The dark pixels (under half the brightness of black on white) of a caption drawn at (2, 2).
int darkPixels(const QString& text, const QFont& font, int from, int to) {
    const look::CaptionLayout layout(text, font);
    QImage canvas(layout.size() + QSize(8, 8), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        layout.draw(painter, QRect(QPoint(2, 2), layout.size()), Qt::AlignLeft | Qt::AlignTop);
    }
    int x = 2;
    int left = 0, right = 0;
    const QVector<int> advances = layout.advances(0);
    for (int i = 0; i < advances.size(); ++i) {
        if (i == from)
            left = x;
        x += advances[i];
        if (i + 1 == to)
            right = x;
    }
    int dark = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int px = left; px < right; ++px)
            dark += qGray(canvas.pixel(px, y)) < 128;
    return dark;
}

// lbl3's running caption in its bold 13 px: its digits and arrows are as much heavier than the regular
// ones as its Chinese (Wine's free Tahoma Bold has the regular outlines, so its text is emboldened).
TEST(BoldCaptions, AreBoldThroughout) {
    const QString text = QString::fromUtf8("制造中>>1234567890<<");
    const QFont regular = windowFont(13);
    const QFont bold = windowFont(13, true);
    const int chineseRegular = darkPixels(text, regular, 0, 3);
    const int chineseBold = darkPixels(text, bold, 0, 3);
    const int latinRegular = darkPixels(text, regular, 3, 17);
    const int latinBold = darkPixels(text, bold, 3, 17);
    ASSERT_GT(chineseRegular, 0);
    ASSERT_GT(latinRegular, 0);
    EXPECT_GT(chineseBold, chineseRegular * 5 / 4) << "the Chinese is bold";
    EXPECT_GT(latinBold, latinRegular * 5 / 4)
        << "the digits and arrows are bold: " << latinBold << " dark pixels against " << latinRegular;
}

// The ink of "l1>" as the caption layout draws it in a face, and as the face draws it once at the same
// places, at 100 % or 200 %: the sums of their darkness.
struct DrawnOnceAndByTheLayout {
    double once = 0, byLayout = 0;
};
DrawnOnceAndByTheLayout boldInk(const QFont& font, int scale) {
    const QString text = QStringLiteral("l1>");
    const look::CaptionLayout layout(text, font);
    const QRect box(QPoint(4, 4), layout.size());
    const QRawFont raw = QRawFont::fromFont(font);
    QVector<QPointF> positions;
    int x = 0;
    for (const int advance : layout.advances(0)) {
        positions.push_back(QPointF(x, 0));
        x += advance;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(raw.glyphIndexesForString(text));
    run.setPositions(positions);
    const auto ink = [&](const std::function<void(QPainter&)>& draw) {
        QImage canvas((layout.size() + QSize(8, 8)) * scale, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(scale);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            painter.setPen(Qt::black);
            draw(painter);
        }
        double sum = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int px = 0; px < canvas.width(); ++px)
                sum += (255 - qGray(canvas.pixel(px, y))) / 255.0;
        return sum;
    };
    return {ink([&](QPainter& painter) {
                painter.drawGlyphRun(QPointF(box.left(), box.top() + layout.metrics().ascent), run);
            }),
            ink([&](QPainter& painter) { layout.draw(painter, box, Qt::AlignLeft | Qt::AlignTop); })};
}

// A bold face is drawn once where it is heavier than its regular face, and a second time a pixel to the
// right where it is not: a real bold face just above the threshold (Noto Sans CJK SC Bold at 13 px has
// 1.36 times its regular face's ink) is not made bolder still; the bold WenQuanYi Micro Hei that the font
// engine makes is not either; Wine's free Tahoma Bold (Tahoma's regular outlines with bold advances) is.
// At each size the window's text takes, at 100 % and 200 %.
TEST(BoldCaptions, OnlyAFaceThatDrawsNoHeavierIsEmboldened) {
#ifdef Q_OS_WIN
    // The rows are the faces fontconfig gives; under Wine the Chinese families are the prefix's font
    // substitutes and its font engine makes the bold differently, so the rows' expectations do not hold
    // there (AreBoldThroughout checks the bold captions on Windows).
    GTEST_SKIP() << "the rows describe fontconfig's faces";
#endif
    // Whether the faces found are the ones the row is about.
    using Faces = std::function<bool(const QRawFont& bold, const QRawFont& regular)>;
    struct Row {
        const char* family;
        Faces applies;
        bool emboldened;
    };
    const Row rows[] = {
        // Its own bold file (where fontconfig offers only the regular one, the font engine makes it).
        {"Noto Sans CJK SC",
         [](const QRawFont& bold, const QRawFont&) { return bold.styleName() == QLatin1String("Bold"); },
         false},
        // No bold file: the font engine makes it.
        {"WenQuanYi Micro Hei",
         [](const QRawFont& bold, const QRawFont&) { return bold.styleName() != QLatin1String("Bold"); },
         false},
        // Wine's free one, not Microsoft's.
        {"Tahoma",
         [](const QRawFont& bold, const QRawFont& regular) {
             const quint32 l = bold.glyphIndexesForString(QStringLiteral("l")).value(0);
             return bold.pathForGlyph(l) == regular.pathForGlyph(l);
         },
         true},
    };
    int checked = 0;
    for (const Row& row : rows) {
        QFont regular = windowFont(11);
        regular.setFamilies({QString::fromLatin1(row.family)});
        QFont bold = regular;
        bold.setBold(true);
        if (QFontInfo(regular).family() != QLatin1String(row.family) ||
            !row.applies(QRawFont::fromFont(bold), QRawFont::fromFont(regular)))
            continue;
        for (const int pixels : {9, 11, 12, 13}) {
            for (const int scale : {1, 2}) {
                SCOPED_TRACE(std::string(row.family) + " at " + std::to_string(pixels) + " px, " +
                             std::to_string(100 * scale) + " %");
                bold.setPixelSize(pixels);
                const DrawnOnceAndByTheLayout ink = boldInk(bold, scale);
                ASSERT_GT(ink.once, 0);
                if (row.emboldened)
                    EXPECT_GT(ink.byLayout, 1.2 * ink.once) << "drawn a second time, a pixel to the right";
                else
                    EXPECT_NEAR(ink.byLayout, ink.once, 0.02 * ink.once) << "drawn once";
            }
        }
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "none of the three faces here";
}

// A window of the window's font and style, shown, for the widgets of one test.
struct StyledWindow : ::testing::Test {
    QWidget window;
    void SetUp() override {
        look::applyWindowFont(window, 11);
        window.resize(563, 160);
        window.setAutoFillBackground(true);
    }
    void show() {
        look::applyWindowStyle(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QImage grab() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// A label whose font changes after it was laid out lays itself out, fits and paints in the new font:
// on the window around it, all its ink lies in the new lines, inside the label.
TEST_F(StyledWindow, ALabelWhoseFontChangesFollowsIt) {
    auto* label = new forms::Label(&window);
    label->move(20, 20);
    label->setCaption(QString::fromUtf8("等待计算......"));
    show();
    ASSERT_EQ(label->size(), QSize(66, 13)) << "at 11 px";
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    EXPECT_EQ(label->captionLayout().metrics().pitch, 19);
    EXPECT_EQ(label->captionLayout().advances(0), (QVector<int>{16, 16, 16, 16, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(label->size(), QSize(94, 19)) << "fitted to the new font, as Label7 is";
    const QImage image = grab();
    const QRgb face = image.pixel(2, 2);
    const QRect line = label->captionLayout()
                           .placedLine(0, label->captionBox(), label->captionAlignment())
                           .translated(label->pos())
                           .adjusted(-1, 0, 1, 0);
    int inLine = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != face)
                (line.contains(x, y) && label->geometry().contains(x, y) ? inLine : outside) += 1;
    EXPECT_GT(inLine, 0);
    EXPECT_EQ(outside, 0) << "ink outside the label's line";
}

// The tab row as Windows makes it: each tab its caption's line and 7 px (20 px at the window's 11 px),
// at each size the window's text takes; each caption's ink wholly inside its tab, clear of the tab's
// frame, at 100 % and at 200 %. The captions are drawn in pure red, to tell them from the frames.
TEST_F(StyledWindow, EachTabIsItsCaptionsLineAndSevenPixelsHighWithTheCaptionInsideIt) {
    auto* pages = new QTabWidget(&window);
    pages->setGeometry(0, 0, 563, 160);
    for (const char* caption :
         {"塔装耗材计算", "交易利润/除税计算器", "前台自动练生活技能", "仙玉充值\\买金计算"})
        pages->addTab(new QWidget, QString::fromUtf8(caption));
    QPalette red = pages->palette();
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        red.setColor(role, Qt::red);
    pages->setPalette(red);
    show();
    QTabBar* tabs = pages->tabBar();
    ASSERT_EQ(tabs->count(), 4);
    struct Row {
        int pixels, tabHeight;
    };
    const Row rows[] = {{9, 18}, {11, 20}, {12, 21}, {13, 23}};
    for (const Row& row : rows) {
        pages->setFont(windowFont(row.pixels));
        QCoreApplication::processEvents();
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(std::to_string(row.pixels) + " px at " + std::to_string(100 * scale) + " %");
            QImage image(tabs->size() * scale, QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            image.fill(window.palette().color(QPalette::Window));
            tabs->render(&image);
            std::vector<int> inside(tabs->count(), 0);
            int outside = 0;
            QPoint firstOutside;
            for (int dy = 0; dy < image.height(); ++dy)
                for (int dx = 0; dx < image.width(); ++dx) {
                    const QColor pixel = image.pixelColor(dx, dy);
                    if (pixel.red() - std::max(pixel.green(), pixel.blue()) < 48)
                        continue;
                    const QPoint at(dx / scale, dy / scale);
                    bool placed = false;
                    for (int i = 0; i < tabs->count() && !placed; ++i)
                        if (tabs->tabRect(i).adjusted(2, 2, -2, -2).contains(at)) {
                            ++inside[i];
                            placed = true;
                        }
                    if (!placed && outside++ == 0)
                        firstOutside = at;
                }
            EXPECT_EQ(outside, 0) << "caption ink outside its tab, the first at (" << firstOutside.x() << ", "
                                  << firstOutside.y() << ")";
            for (int i = 0; i < tabs->count(); ++i) {
                EXPECT_EQ(tabs->tabRect(i).height(), row.tabHeight) << "tab " << i;
                EXPECT_GT(inside[i], 20 * scale * scale) << "tab " << i << "'s caption is drawn in it";
            }
        }
    }
}

// grp1 of the clicker's page, 255 x 76 at (12, 3): its title 8 px from its left edge, one line high and
// as wide as its caption; the frame line at the fifth row, through the title's line, left out behind it.
TEST_F(StyledWindow, TheGroupBoxTitleAndFrameLineLieWhereWindowsDrawsThem) {
    auto* group = new QGroupBox(QString::fromUtf8("获取【全部制造】按钮位置"), &window);
    group->setGeometry(12, 3, 255, 76);
    show();
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const auto rect = [&](QStyle::SubControl sub) {
        return group->style()->subControlRect(QStyle::CC_GroupBox, &option, sub, group);
    };
    EXPECT_EQ(rect(QStyle::SC_GroupBoxLabel), QRect(8, 0, 144, 13));
    EXPECT_EQ(rect(QStyle::SC_GroupBoxFrame), QRect(0, 5, 255, 71));
    EXPECT_EQ(rect(QStyle::SC_GroupBoxContents), QRect(2, 13, 251, 61));

    // As painted, in the window's coordinates: the frame's dark line on row 3 + 5 and nowhere near it,
    // except behind the title; the title's ink inside its rectangle.
    const QImage image = grab();
    const QRgb dark = group->palette().color(QPalette::Dark).rgb();
    const QRect title = QRect(8, 0, 144, 13).translated(group->pos());
    const int frameRow = group->y() + 5;
    int lineOutsideTitle = 0, lineBehindTitle = 0, darkNearby = 0, titleInkOutside = 0, titleInk = 0;
    for (int x = group->x() + 2; x < group->x() + group->width() - 2; ++x) {
        const bool behind = x >= title.left() && x <= title.right();
        if (image.pixel(x, frameRow) == dark)
            (behind ? lineBehindTitle : lineOutsideTitle) += 1;
        for (int y : {frameRow - 2, frameRow - 1, frameRow + 2, frameRow + 3})
            darkNearby += !behind && image.pixel(x, y) == dark;
    }
    EXPECT_EQ(lineOutsideTitle, group->width() - 4 - title.width());
    EXPECT_EQ(lineBehindTitle, 0);
    EXPECT_EQ(darkNearby, 0) << "the frame line lies on one row";
    for (int y = 0; y < group->y() + 20; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 80)
                (title.adjusted(-1, 0, 1, 0).contains(x, y) ? titleInk : titleInkOutside) += 1;
    EXPECT_GT(titleInk, 0);
    EXPECT_EQ(titleInkOutside, 0) << "title ink outside its rectangle";
}

// The style measures captions as it draws them: the rectangle of btn1's caption centred in a box is its
// caption layout's, and a disabled caption is etched where the base style etches (Fusion, Windows; not
// Windows Vista's), a light copy a pixel further down and right.
TEST_F(StyledWindow, TheStyleMeasuresAndEtchesCaptionsAsItDrawsThem) {
    auto* button = new QPushButton(QString::fromUtf8("快速计算"), &window);
    show();
    QStyle* style = button->style();
    ASSERT_NE(qobject_cast<look::WindowStyle*>(style), nullptr);
    const QRect box(0, 0, 100, 30);
    EXPECT_EQ(style->itemTextRect(button->fontMetrics(), box, Qt::AlignCenter, true, button->text()),
              QRect(26, 8, 48, 13));
    const bool etched = style->styleHint(QStyle::SH_EtchDisabledText);
    EXPECT_EQ(style->itemTextRect(button->fontMetrics(), box, Qt::AlignCenter, false, button->text()),
              etched ? QRect(26, 8, 49, 14) : QRect(26, 8, 48, 13));

    // Drawn disabled on the button face: the disabled text and its light copy a pixel down and right.
    QPalette palette = button->palette();
    palette.setCurrentColorGroup(QPalette::Disabled);
    const auto drawn = [&](bool enabled) {
        QImage canvas(box.size(), QImage::Format_RGB32);
        canvas.fill(palette.color(QPalette::Button));
        QPainter painter(&canvas);
        painter.setFont(button->font());
        style->drawItemText(&painter, box, Qt::AlignCenter, palette, enabled, button->text(),
                            QPalette::ButtonText);
        return canvas;
    };
    // Lighter than the face: only the light copy is.
    const int face = qGray(palette.color(QPalette::Button).rgb());
    ASSERT_GT(qGray(palette.color(QPalette::Light).rgb()), face + 8);
    const auto lightPixels = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) > face + 8;
        return count;
    };
    EXPECT_EQ(lightPixels(drawn(true)), 0);
    if (etched)
        EXPECT_GT(lightPixels(drawn(false)), 20) << "etched";
    else
        EXPECT_EQ(lightPixels(drawn(false)), 0) << "not etched";
}

// A disabled caption where the base style etches it: its light copy a pixel down and to the right, and
// over it the caption's own strokes, whole: each pixel the caption inks half or more is as dark as it is
// without the copy under it, but for the copy's light showing through its smoothing. At each size the
// window's captions take, at 100 % and 200 %.
TEST_F(StyledWindow, ADisabledCaptionIsDrawnWholeOverItsEtchedCopy) {
    auto* button = new QPushButton(QString::fromUtf8("快速计算"), &window);
    show();
    QStyle* style = button->style();
    if (!style->styleHint(QStyle::SH_EtchDisabledText))
        GTEST_SKIP() << "the base style does not etch";
    const QRect box(0, 0, 100, 30);
    // Windows' classic colours: black text, the grey face, a white copy.
    const QColor face(240, 240, 240);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::ButtonText, Qt::black);  // enabled and disabled alike
    for (const int pixels : {9, 11, 12, 13}) {
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(std::to_string(pixels) + " px at " + std::to_string(100 * scale) + " %");
            // Enabled (the caption alone), or disabled with a white copy.
            const auto drawn = [&](bool enabled) {
                QPalette colours = palette;
                colours.setColor(QPalette::Light, Qt::white);
                QImage canvas(box.size() * scale, QImage::Format_RGB32);
                canvas.setDevicePixelRatio(scale);
                canvas.fill(face);
                QPainter painter(&canvas);
                painter.setFont(windowFont(pixels, true));
                style->drawItemText(&painter, box, Qt::AlignCenter, colours, enabled, button->text(),
                                    QPalette::ButtonText);
                return canvas;
            };
            const QImage alone = drawn(true);
            const QImage etched = drawn(false);
            // A stroke pixel inked half or more is at most half as light over the white copy: 8 levels.
            int strokes = 0, lost = 0, copy = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x) {
                    const int grey = qGray(alone.pixel(x, y));
                    const int etchedGrey = qGray(etched.pixel(x, y));
                    copy += etchedGrey > 244;
                    if (grey > 120)
                        continue;
                    ++strokes;
                    lost += etchedGrey > grey + 10;
                }
            EXPECT_GT(strokes, 4 * scale * scale) << "the caption is drawn";
            EXPECT_EQ(lost, 0) << "strokes covered by the light copy";
            EXPECT_GT(copy, 4 * scale * scale) << "the light copy shows";
        }
    }
}

// Group boxes, tab bars and buttons made under the window after the style was applied get it too.
TEST_F(StyledWindow, WidgetsMadeLaterGetTheStyle) {
    show();
    auto* group = new QGroupBox(QString::fromUtf8("获取【背包任意空格】位置"), &window);
    auto* button = new QPushButton(QString::fromUtf8("快速计算"), group);
    auto* plain = new QWidget(&window);
    group->setGeometry(12, 3, 255, 76);
    group->show();
    plain->show();
    EXPECT_NE(qobject_cast<look::WindowStyle*>(group->style()), nullptr);
    EXPECT_NE(qobject_cast<look::WindowStyle*>(button->style()), nullptr);
    EXPECT_EQ(qobject_cast<look::WindowStyle*>(plain->style()), nullptr) << "only the captions' widgets";
}

}  // namespace
