// The caption layout and the window style on their own, in the window's fonts (ctest runs this once with
// the machine's fonts and once per Chinese font, fontconfig limited to that one). Each caption's line
// starts, line widths and character advances are fixed numbers: where a row names a control, the window
// description gives that control's size, which the numbers add up to. Every caption is drawn on a canvas
// larger than itself, and all its ink must lie in its lines' bands, none on a blank. The tab height,
// the group-box title and its frame line are pinned to the pixel.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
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

Ink inkOf(const look::CaptionLayout& layout, const QString& text) {
    constexpr int kMargin = 24;
    const QRect box(kMargin, kMargin, layout.size().width(), layout.size().height());
    QImage canvas(box.adjusted(-kMargin, -kMargin, kMargin, kMargin).size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        layout.draw(painter, box, Qt::AlignLeft | Qt::AlignTop);
    }
    Ink ink;
    ink.perLine.assign(layout.lines().size(), 0);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!isInk(canvas.pixel(x, y)))
                continue;
            bool placed = false;
            for (int i = 0; i < layout.lines().size() && !placed; ++i) {
                if (layout.placedLine(i, box, Qt::AlignLeft).adjusted(-1, 0, 1, 0).contains(x, y)) {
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
                for (int px = x + 1; px < x + advance - 1; ++px)
                    for (int y = line.top(); y <= line.bottom(); ++y)
                        ink.onBlanks += isInk(canvas.pixel(px, y));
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

    const Ink ink = inkOf(layout, text);
    EXPECT_EQ(ink.stray, 0) << "ink outside the lines, the first at (" << ink.firstStray.x() << ", "
                            << ink.firstStray.y() << ")";
    EXPECT_EQ(ink.onBlanks, 0) << "ink on a blank";
    for (int i = 0; i < layout.lines().size(); ++i) {
        if (!text.mid(layout.lines()[i].start, layout.lines()[i].length).trimmed().isEmpty()) {
            EXPECT_GT(ink.perLine[i], 0) << "line " << i + 1 << " is not drawn";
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

// The tab row as Windows makes it: each tab its caption's line and 7 px, 20 px at 11 px; each caption's
// ink inside its tab.
TEST_F(StyledWindow, TabsAreTwentyPixelsHighAtElevenPixels) {
    auto* pages = new QTabWidget(&window);
    pages->setGeometry(0, 0, 563, 160);
    for (const char* caption :
         {"塔装耗材计算", "交易利润/除税计算器", "前台自动练生活技能", "仙玉充值\\买金计算"})
        pages->addTab(new QWidget, QString::fromUtf8(caption));
    show();
    QTabBar* tabs = pages->tabBar();
    ASSERT_EQ(tabs->count(), 4);
    const QImage image = tabs->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        EXPECT_EQ(tab.height(), 20) << "tab " << i;
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = tab.left() + 2; x < tab.right() - 1; ++x)
                ink += qGray(image.pixel(x, y)) < 100 && tab.contains(x, y);
        EXPECT_GT(ink, 20) << "tab " << i << "'s caption is drawn in it";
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
