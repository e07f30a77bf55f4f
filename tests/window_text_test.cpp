// The window's text as a player sees it, with whichever Chinese font the machine has (ctest runs this
// once with the machine's fonts and once per Chinese font, fontconfig limited to that one): each label
// that sizes itself has the window's size, every line that a label lays out is painted whole, inside its
// band, its label and its page, no label is painted under a box (the units beside their boxes), and
// group-box titles sit on the frame line clear of everything in the box.
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Unit1.h"
#include "forms/label.h"
#include "look/caption_layout.h"
#include "support/window_fixture.h"

namespace {

using TextFixture = support::WindowTest;

// Where ctest limited fontconfig to one Chinese font, it names the family the window must have chosen.
TEST(WindowText, TheChineseFamilyIsTheMachinesOne) {
    const char* expected = std::getenv("CALC_EXPECT_CHINESE_FAMILY");
    if (expected == nullptr)
        GTEST_SKIP() << "fontconfig not limited to one Chinese font";
    EXPECT_EQ(look::chineseFamily().toStdString(), expected);
}

// The sizes of the labels that size themselves, as the window was laid out.
TEST_F(TextFixture, EachSelfSizingLabelHasTheWindowsSize) {
    const struct {
        const char* name;
        QSize size;
    } labels[] = {
        {"Label41", {144, 13}}, {"Label2", {48, 39}},   {"Label5", {60, 26}}, {"Label7", {94, 19}},
        {"lbl8", {297, 65}},    {"lbl6", {275, 221}},   {"lbl1", {200, 18}},  {"lbl2", {240, 16}},
        {"Label39", {553, 23}}, {"Label40", {441, 65}}, {"lbl4", {192, 13}},  {"lbl7", {120, 13}},
    };
    for (const auto& [name, size] : labels) {
        const QSize got = label(name).size();
        EXPECT_LE(std::abs(got.width() - size.width()), 2) << name << " is " << got.width() << " wide";
        EXPECT_LE(std::abs(got.height() - size.height()), 2) << name << " is " << got.height() << " high";
    }
}

bool isInk(QRgb pixel, QRgb background) {
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
               std::abs(qBlue(pixel) - qBlue(background)) >
           60;
}

// What the label paints against what its layout promised: every ink pixel lies in the band of one of
// its lines (a pixel of overhang either side allowed) and inside the page, every line with text has ink,
// and every line lies inside the label.
void expectPaintedAsLaidOut(forms::Label& label, QWidget& page) {
    SCOPED_TRACE(label.objectName().toStdString());
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), label.size());
    const QRgb background = label.palette().color(label.backgroundRole()).rgb();
    const look::CaptionLayout& layout = label.captionLayout();
    const auto& lines = layout.lines();
    const QRect box = label.captionBox();
    const QPoint onPage = label.mapTo(&page, QPoint(0, 0));
    int offPage = 0;
    QPoint firstOffPage;
    std::vector<int> inkPerLine(lines.size(), 0);
    int stray = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isInk(image.pixel(x, y), background))
                continue;
            if (!page.rect().contains(onPage + QPoint(x, y)) && offPage++ == 0)
                firstOffPage = QPoint(x, y);
            bool placed = false;
            for (int i = 0; i < lines.size(); ++i) {
                if (layout.placedLine(i, box, label.captionAlignment())
                        .adjusted(-1, 0, 1, 0)
                        .contains(x, y)) {
                    ++inkPerLine[i];
                    placed = true;
                    break;
                }
            }
            stray += placed ? 0 : 1;
        }
    }
    EXPECT_EQ(stray, 0) << "ink outside every line";
    EXPECT_EQ(offPage, 0) << "ink outside the page, the first at (" << firstOffPage.x() << ", "
                          << firstOffPage.y() << ") of the label, in its "
                          << label.caption().mid(lines[0].start, lines[0].length).toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        const QRect line = layout.placedLine(i, box, label.captionAlignment());
        EXPECT_TRUE(label.rect().contains(line)) << "line " << i + 1 << " of " << lines.size() << " at "
                                                 << line.top() << ".." << line.bottom() << " is cut";
        const QString text = label.caption().mid(lines[i].start, lines[i].length).trimmed();
        if (!text.isEmpty()) {
            EXPECT_GT(inkPerLine[i], 0) << "line " << i + 1 << " is not painted";
        }
    }
}

QWidget& pageOf(TForm1& form, const QWidget& control) {
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(&control))
            return *pages->widget(i);
    }
    return form;
}

TEST_F(TextFixture, EveryLineOfTheNotesAndBothResultsIsPaintedWhole) {
    clickButton("Button1");
    clickButton("btn1");
    ASSERT_EQ(label("Label7").caption().count(QLatin1Char('\n')), 14);
    ASSERT_GE(label("lbl13").caption().count(QLatin1Char('\n')), 6);
    for (const char* name : {"lbl6", "lbl8", "Label40", "Label7", "lbl13", "Label2", "Label5", "lbl1", "lbl2",
                             "Label1", "Label39", "Label41", "lbl4", "lbl7"}) {
        forms::Label& each = label(name);
        showPageOf(each);
        expectPaintedAsLaidOut(each, pageOf(form, each));
    }
}

// No label's ink lies under a box or a button beside it (lbl4 and lbl7 leave ideographic spaces for
// their boxes; Label41 lies under the page control, as the window has it).
TEST_F(TextFixture, NoCaptionIsPaintedUnderABoxOrAButton) {
    clickButton("Button1");
    clickButton("btn1");
    std::set<std::string> checked;
    for (forms::Label* each : form.findChildren<forms::Label*>()) {
        if (each->objectName() == QLatin1String("Label41") || each->isHidden())
            continue;
        QVector<QWidget*> boxes;
        for (QObject* sibling : each->parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(sibling);
            if (other != nullptr && !other->isHidden() && qobject_cast<QLabel*>(other) == nullptr &&
                other->geometry().intersects(each->geometry()))
                boxes << other;
        }
        if (boxes.isEmpty())
            continue;
        const QImage image = each->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = each->palette().color(each->backgroundRole()).rgb();
        for (QWidget* box : boxes) {
            int under = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    under += isInk(image.pixel(x, y), background) &&
                             box->geometry().contains(each->pos() + QPoint(x, y));
            EXPECT_EQ(under, 0) << each->objectName().toStdString() << " is painted under "
                                << box->objectName().toStdString();
            checked.insert(each->objectName().toStdString() + " " + box->objectName().toStdString());
        }
    }
    // The labels that the window lays over their boxes were among those checked.
    for (const char* pair : {"lbl4 Edit39", "lbl7 Edit40"})
        EXPECT_TRUE(checked.count(pair)) << pair << " was not checked";
}

// The title sits on the frame line, Windows' way, one line high and as wide as its caption (12 px per
// Chinese character, Tahoma's advances for the rest), and nothing in the box touches the title or the
// line.
TEST_F(TextFixture, GroupBoxTitlesSitOnTheFrameLineClearOfTheirControls) {
    const std::map<std::string, QSize> titles = {
        {"GroupBox1", {225, 13}}, {"GroupBox2", {246, 13}}, {"grp1", {144, 13}}, {"grp2", {144, 13}},
        {"grp3", {232, 13}},      {"grp4", {247, 13}},      {"grp5", {175, 13}}, {"grp6", {84, 13}},
    };
    int seen = 0;
    for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
        SCOPED_TRACE(group->objectName().toStdString());
        showPageOf(*group);
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QRect frame =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
        EXPECT_GT(frame.top(), title.top());
        EXPECT_LT(frame.top(), title.bottom()) << "the frame line does not run through the title";
        const auto expected = titles.find(group->objectName().toStdString());
        ASSERT_NE(expected, titles.end()) << "a group box the table does not know";
        EXPECT_EQ(title.size(), expected->second) << title.width() << " x " << title.height();
        ++seen;
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isHidden())
                continue;
            EXPECT_FALSE(child->geometry().intersects(title)) << child->objectName().toStdString();
            EXPECT_GT(child->y(), frame.top() + 1)
                << child->objectName().toStdString() << " lies on the frame";
        }
    }
    EXPECT_EQ(seen, static_cast<int>(titles.size()));
}

}  // namespace
