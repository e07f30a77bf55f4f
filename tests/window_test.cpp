// The main window as a test sees it: controls by name and kind, look, Tab order, timers, page-show
// switching, and the crafting computation driven through the real button.
#include <QApplication>
#include <QColorSpace>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Unit1.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "look/hot_track.h"
#include "support/modal_catcher.h"
#include "support/window_fixture.h"

namespace {

using WindowFixture = support::WindowTest;

TEST_F(WindowFixture, EveryControlIsThereWithItsKind) {
    for (int i : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                  18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                  35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 53})
        EXPECT_NE(form.findChild<forms::Edit*>(QStringLiteral("Edit%1").arg(i)), nullptr) << "Edit" << i;
    for (int i = 1; i <= 41; ++i)
        EXPECT_NE(form.findChild<forms::Label*>(QStringLiteral("Label%1").arg(i)), nullptr) << "Label" << i;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        EXPECT_NE(form.findChild<forms::Label*>(QStringLiteral("lbl%1").arg(i)), nullptr) << "lbl" << i;
    for (const char* name : {"GroupBox1", "GroupBox2", "grp1", "grp2", "grp3", "grp4", "grp5", "grp6"})
        EXPECT_NE(form.findChild<QGroupBox*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"Button1", "btn1"})
        EXPECT_NE(form.findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    ASSERT_EQ(pages().count(), 4);
    const char* pageNames[] = {"TabSheet1", "TabSheet2", "ts1", "ts2"};
    const char* captions[] = {"塔装耗材计算", "交易利润/除税计算器", "前台自动练生活技能",
                              "仙玉充值\\买金计算"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages().widget(i)->objectName(), pageNames[i]);
        EXPECT_EQ(pages().tabText(i), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(pages().currentIndex(), 0);
}

TEST_F(WindowFixture, WindowIsFixedSizeWithItsCaptions) {
    EXPECT_EQ(form.size(), QSize(563, 310));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.windowTitle(),
              QString::fromUtf8("岚砂理财计算器[青橙版 ]  by 【石榴坡 岚砂-长夜 青石巷巷主】 v 2.1"));
    EXPECT_EQ(child<QLabel>("Label7").text(), QString::fromUtf8("等待计算......"));
    EXPECT_EQ(child<QPushButton>("Button1").text(), QString::fromUtf8("开　　　　始　　　　计　　　　算"));
    EXPECT_EQ(child<QLabel>("Label2").text(), QString::fromUtf8("生产1件\r\n\r\n装备所需 "));
    EXPECT_EQ(child<QLabel>("Label5").text(), QString::fromUtf8("这件装备卖\r\nNPC价格"));
    EXPECT_EQ(edit("Edit1").text(), "40000");
    EXPECT_EQ(edit("Edit5").text(), "8.2");
    EXPECT_EQ(edit("Edit34").text(), "Edit34");
    EXPECT_EQ(edit("Edit45").text(), "Edit45");
    EXPECT_EQ(edit("Edit41").text(), "9.1");
}

// The window carries the program's icon: the pixels of packaging/lansha-calculator.png, as the build
// converted them (compared as a window's icon holds them, with their colours premultiplied by alpha).
TEST_F(WindowFixture, CarriesTheProgramsIcon) {
    QImage icon = QImage(QStringLiteral(CALC_ICON_PNG)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(icon.size(), QSize(64, 64));
    // The file names its colours sRGB; the pixels the window is given name no colour space.
    icon.setColorSpace(QColorSpace());
    ASSERT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(
        form.windowIcon().pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
        icon);
}

// The application title, written out as the player sees it: the space inside the brackets and the two
// before "by" are part of it. Every message box carries it, the error box and the plain message alike.
TEST_F(WindowFixture, EveryMessageBoxIsTitledWithTheApplicationTitle) {
    const QString title = QString::fromUtf8("岚砂理财计算器[青橙版 ]  by 【石榴坡 青石巷巷主】 v 2.1");
    support::ModalCatcher catcher;
    edit("Edit6").setText(QStringLiteral("1,5"));
    clickButton("Button1");
    QTest::mouseClick(&label("Label7"), Qt::LeftButton);
    ASSERT_EQ(catcher.boxes().size(), 2u);
    EXPECT_EQ(catcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(catcher.boxes()[1].icon, QMessageBox::NoIcon);
    for (const support::SeenBox& box : catcher.boxes())
        EXPECT_EQ(box.title, title);
}

TEST_F(WindowFixture, HiddenReadOnlyAndLimitedBoxes) {
    for (const char* name : {"Edit18", "Edit31", "Edit32", "Edit33", "Edit34", "Edit35", "Edit36", "Edit37",
                             "Edit38", "Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50"})
        EXPECT_TRUE(edit(name).isHidden()) << name;
    for (const char* name : {"Edit14", "Edit17", "Edit23", "Edit26", "Edit27", "Edit30"})
        EXPECT_TRUE(edit(name).isReadOnly()) << name;
    EXPECT_FALSE(edit("Edit9").isReadOnly());
    for (const char* name : {"Edit11", "Edit12", "Edit13", "Edit20", "Edit21", "Edit22"})
        EXPECT_EQ(edit(name).lengthLimit(), 2) << name;
    EXPECT_EQ(edit("Edit9").lengthLimit(), 0);
}

TEST_F(WindowFixture, TabWalksTheFirstPageInOrderToTheButton) {
    edit("Edit1").setFocus();
    const char* order[] = {"Edit2", "Edit10", "Edit3", "Edit4",  "Edit5",
                           "Edit6", "Edit7",  "Edit8", "Button1"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

TEST_F(WindowFixture, TabOnTheStallPageSkipsResultBoxesButReachesTheProfit) {
    pages().setCurrentIndex(1);
    edit("Edit13").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Edit19");
    edit("Edit22").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Edit27");
}

// From the page's tab, as a click on it leaves the focus, Tab walks every box of the page in its order
// (the crafting page's walk is the test above).
TEST_F(WindowFixture, TabWalksEachOtherPageFromItsTabInOrder) {
    const struct {
        const char* page;
        std::vector<const char*> order;
    } walks[] = {
        {"TabSheet2",
         {"Edit9", "Edit11", "Edit12", "Edit13", "Edit19", "Edit20", "Edit21", "Edit22", "Edit27", "Edit28",
          "Edit29", "Edit30"}},
        {"ts1", {"Edit39", "Edit40"}},
        {"ts2", {"Edit41", "Edit42", "Edit43", "Edit44", "Edit53", "btn1"}},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.page);
        showPage(walk.page);
        pages().tabBar()->setFocus();
        for (const char* name : walk.order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
        }
    }
}

TEST_F(WindowFixture, TimersAreOffAtStartWithTheirIntervals) {
    const std::pair<const char*, int> timers[] = {{"Timer1", 3000}, {"tmr1", 1000}, {"tmr2", 1000},
                                                  {"tmr3", 1000},   {"tmr4", 1000}, {"tmr5", 1000}};
    for (const auto& [name, interval] : timers) {
        EXPECT_FALSE(timer(name).enabled()) << name;
        EXPECT_EQ(timer(name).interval(), interval) << name;
    }
}

// The colour timer of the stall page's notice and the clicker's elapsed display, as each page show
// leaves them; the jade page has no show handler and leaves both as they were.
TEST_F(WindowFixture, PagesSwitchTheColourTimerAndTheElapsedDisplay) {
    struct Step {
        const char* page;
        bool colour;   // Timer1
        bool elapsed;  // tmr4
    };
    const Step steps[] = {
        {"ts1", false, true},       {"TabSheet2", true, false},  {"ts2", true, false},
        {"ts1", false, true},       {"ts2", false, true},        {"TabSheet1", false, false},
        {"TabSheet2", true, false}, {"TabSheet1", false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        showPage(step.page);
        EXPECT_EQ(timer("Timer1").enabled(), step.colour);
        EXPECT_EQ(timer("tmr4").enabled(), step.elapsed);
    }
}

// A wheel turned over the tab row, one notch up or down, as a mouse gives it (angle only) and as a touch
// pad gives it (pixels too), over each tab: the page stays, and no page show runs. The same turns over a
// plain tab widget change its page, so they are turns Qt acts on.
TEST_F(WindowFixture, TheWheelOverTheTabsChangesNoPage) {
    const auto turn = [](QTabBar& bar, int index, int notches, bool pixels) {
        const QPointF at = bar.tabRect(index).center();
        QWheelEvent wheel(at, bar.mapToGlobal(at), pixels ? QPoint(0, 8 * notches) : QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &wheel);
    };
    QTabWidget plain;
    for (const char* caption : {"a", "b", "c", "d"})
        plain.addTab(new QWidget, QString::fromLatin1(caption));
    plain.setCurrentIndex(1);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    turn(*plain.tabBar(), 1, -1, false);
    ASSERT_NE(plain.currentIndex(), 1) << "a plain tab bar turns its pages with the wheel";

    QTabBar& bar = *pages().tabBar();
    for (int page = 0; page < pages().count(); ++page)
        for (const int notches : {1, -1, 3, -3})
            for (const bool pixels : {false, true}) {
                SCOPED_TRACE("page " + std::to_string(page) + ", " + std::to_string(notches) + " notches" +
                             (pixels ? ", with pixels" : ""));
                showPage(page);
                showPage("TabSheet2");  // the colour timer runs: a show of another page would stop it
                showPage(page);
                const bool colour = timer("Timer1").enabled(), elapsed = timer("tmr4").enabled();
                for (int over = 0; over < pages().count(); ++over)
                    turn(bar, over, notches, pixels);
                EXPECT_EQ(pages().currentIndex(), page);
                EXPECT_EQ(timer("Timer1").enabled(), colour);
                EXPECT_EQ(timer("tmr4").enabled(), elapsed);
            }
}

QString defaultCraftingResult() {
    return QString::fromUtf8(
        ">>>单击复制分享<<<\n所需制作装备总数:\n607(件)\n材料⑴总价:\n995.48(金)\n材料⑴数量:\n>>>60(组)140(个)"
        "<<<\n"
        "材料⑵总价:\n529.304(金)\n材料⑵数量:\n>>>24(组)56(个)<<<\n总共技能耗金:\n15(砖)24(金)78(银)40(铜)\n"
        "可兑换为仙玉:36(手)\n所需仙玉换金:39(手)");
}

TEST_F(WindowFixture, CraftingButtonWritesTheResultAndTheRemainingProficiency) {
    clickButton("Button1");
    EXPECT_EQ(child<QLabel>("Label7").text(), defaultCraftingResult());
    EXPECT_EQ(edit("Edit34").text(), QString::fromUtf8("完成熟练度:40000"));
}

TEST_F(WindowFixture, CraftingAsksForProficiencyPerItemWhenItReadsZero) {
    edit("Edit10").setText(QStringLiteral("0"));
    clickButton("Button1");
    EXPECT_EQ(child<QLabel>("Label7").text(), QString::fromUtf8("请输入完成一件\n所增加的熟练度"));
    EXPECT_EQ(edit("Edit34").text(), "Edit34");
}

TEST_F(WindowFixture, CraftingErrorsLeaveWhatWasWrittenBefore) {
    support::ModalCatcher catcher;
    edit("Edit6").setText(QStringLiteral("1,5"));
    clickButton("Button1");
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, "'1,5' is not a valid floating point value.");
    EXPECT_EQ(child<QLabel>("Label7").text(), QString::fromUtf8("等待计算......"));
    EXPECT_EQ(edit("Edit34").text(), "Edit34");

    // A gold total whose brick figure leaves the 64-bit range: the total is already in the scratch box.
    catcher.clear();
    edit("Edit6").setText(QStringLiteral("10.9"));
    edit("Edit8").setText(QStringLiteral("0"));
    edit("Edit5").setText(QStringLiteral("10000000000000000000000000"));
    clickButton("Button1");
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, "Invalid floating point operation.");
    EXPECT_EQ(child<QLabel>("Label7").text(), QString::fromUtf8("等待计算......"));
    EXPECT_TRUE(edit("Edit34").text().contains('E')) << edit("Edit34").text().toStdString();
    clickButton("Button1");  // the window goes on working
    EXPECT_EQ(catcher.boxes().size(), 2u);
}

TEST_F(WindowFixture, EnterPressesAFocusedButtonAndDoesNothingInABox) {
    edit("Edit8").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("Label7").text(), QString::fromUtf8("等待计算......"));
    button("Button1").setFocus();
    QTest::keyClick(&button("Button1"), Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("Label7").text(), defaultCraftingResult());

    showPage("ts2");
    edit("Edit53").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(child<QLabel>("lbl13").text(), QString::fromUtf8("等待计算："));
    button("btn1").setFocus();
    QTest::keyClick(&button("btn1"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(child<QLabel>("lbl13").text().startsWith(QString::fromUtf8("直接充值：100(手)仙玉\n")));
}

// A screen reader tells the boxes apart by their names: every box a player sees has one of its own.
TEST_F(WindowFixture, EveryShownBoxHasANameOfItsOwnForScreenReaders) {
    std::set<QString> names;
    int boxes = 0;
    for (const forms::Edit* box : form.findChildren<forms::Edit*>()) {
        if (box->isHidden())
            continue;
        ++boxes;
        EXPECT_FALSE(box->accessibleName().isEmpty()) << box->objectName().toStdString();
        EXPECT_TRUE(names.insert(box->accessibleName()).second)
            << box->objectName().toStdString() << " shares " << box->accessibleName().toStdString();
    }
    EXPECT_GT(boxes, 0);
    for (const char* result : {"Label7", "lbl13"})
        EXPECT_TRUE(child<QLabel>(result).accessibleDescription().contains(QString::fromUtf8("单击复制")))
            << result;
}

// Each box's spoken name, written out: the title over its column or before it on its row, then the unit
// to its right (after "："), or, where the box stands inside one caption, that caption's title and, in
// "（…）", the unit after the box. A name given to the wrong box of its row (material ⑴'s price for
// material ⑵'s, the jade page's gold for its silver) fails here.
TEST_F(WindowFixture, EachShownBoxCarriesTheNameOfItsOwnColumnAndUnit) {
    const std::map<std::string, const char*> expected = {
        // TabSheet1: Label1's three columns over Edit1, Edit2, Edit10; Label2 before the row of Label3's
        // columns; Label4's columns over Edit5, Edit6 with Label11 and Label9 after them.
        {"Edit1", "全部熟练度"},
        {"Edit2", "已完成熟练度"},
        {"Edit10", "完成1件装备增熟练度"},
        {"Edit3", "生产1件装备所需材料⑴数量"},
        {"Edit4", "生产1件装备所需材料⑵数量"},
        {"Edit5", "材料⑴单价：银"},
        {"Edit6", "材料⑵单价：银"},
        {"Edit7", "这件装备卖NPC价格：银"},
        {"Edit8", "1手玉=？金"},
        // TabSheet2: four amounts of brick, gold, silver and copper, each under its title.
        {"Edit9", "需要摆摊的物品单价：砖"},
        {"Edit11", "需要摆摊的物品单价：金"},
        {"Edit12", "需要摆摊的物品单价：银"},
        {"Edit13", "需要摆摊的物品单价：铜"},
        {"Edit14", "成功交易后你所获得：砖"},
        {"Edit15", "成功交易后你所获得：金"},
        {"Edit16", "成功交易后你所获得：银"},
        {"Edit17", "成功交易后你所获得：铜"},
        {"Edit19", "需要收购的物品单价：砖"},
        {"Edit20", "需要收购的物品单价：金"},
        {"Edit21", "需要收购的物品单价：银"},
        {"Edit22", "需要收购的物品单价：铜"},
        {"Edit23", "成功收购后你得支付：砖"},
        {"Edit24", "成功收购后你得支付：金"},
        {"Edit25", "成功收购后你得支付：银"},
        {"Edit26", "成功收购后你得支付：铜"},
        {"Edit27", "如果是相同物品你将从中获得利润：砖"},
        {"Edit28", "如果是相同物品你将从中获得利润：金"},
        {"Edit29", "如果是相同物品你将从中获得利润：银"},
        {"Edit30", "如果是相同物品你将从中获得利润：铜"},
        // ts1: each box inside its caption, between the title and the unit.
        {"Edit39", "制作20件装备所需时间（秒）"},
        {"Edit40", "工具个数（个）"},
        // ts2: lbl10 over both of Edit42 (lbl11, gold) and Edit43 (lbl12, silver).
        {"Edit41", "仙玉充值打折(如9.1折)"},
        {"Edit42", "1手仙玉能换多少游戏币：金"},
        {"Edit43", "1手仙玉能换多少游戏币：银"},
        {"Edit44", "准备买入多少手仙玉（1手=100仙玉）：手"},
        {"Edit53", "100元能买多少金【以您所了解的金价】：砖"},
    };
    std::set<std::string> shown;
    for (const forms::Edit* box : form.findChildren<forms::Edit*>())
        if (!box->isHidden())
            shown.insert(box->objectName().toStdString());
    std::set<std::string> listed;
    for (const auto& [name, spoken] : expected) {
        listed.insert(name);
        EXPECT_EQ(edit(name.c_str()).accessibleName(), QString::fromUtf8(spoken)) << name;
    }
    EXPECT_EQ(shown, listed) << "every shown box, and only those, has its row above";
}

// A box's spoken name is what its page shows beside it: read left to right, each piece of the name is two
// characters or more of a caption of the page, or one character that stands alone in a caption (a unit:
// any single character would match somewhere), joined by "：" or set in "（…）". A caption changed in
// the form with the name left behind fails here.
TEST_F(WindowFixture, EveryBoxIsNamedFromTheCaptionsOfItsPage) {
    const QString joints = QString::fromUtf8("：（）");
    const QRegularExpression blanks(QStringLiteral("[ \\x{3000}]+"));
    for (const forms::Edit* box : form.findChildren<forms::Edit*>()) {
        if (box->isHidden())
            continue;
        const QWidget* page = box;
        while (page->parentWidget() != nullptr && page->parentWidget()->parentWidget() != &pages())
            page = page->parentWidget();
        QStringList captions;
        for (const forms::Label* label : page->findChildren<forms::Label*>())
            captions << label->caption().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString name = box->accessibleName();
        SCOPED_TRACE(box->objectName().toStdString() + " \"" + name.toStdString() + "\"");
        for (qsizetype at = 0; at < name.size();) {
            if (joints.contains(name[at])) {
                ++at;
                continue;
            }
            qsizetype longest = 0;
            for (const QString& caption : captions)
                for (qsizetype length = name.size() - at; length > longest; --length)
                    if (caption.contains(name.mid(at, length)) &&
                        (length >= 2 ||
                         caption.split(blanks, Qt::SkipEmptyParts).contains(name.mid(at, 1)))) {
                        longest = length;
                        break;
                    }
            ASSERT_GT(longest, 0) << "no caption of the page shows \"" << name.mid(at).toStdString() << "\"";
            at += longest;
        }
    }
}

// The hot-track labels in the system's link colour where it reads on the window's face, else in Windows'
// default (look/caption_numbers.h).
TEST(WindowHotTrack, TheLabelsTakeTheSystemsColourWhereItReads) {
    const char* const labels[] = {"Label40", "lbl3", "lbl14", "lbl15"};
#ifdef _WIN32
    // Windows' own default hot-track colour; under Wine the light grey of its theme gives way to it.
    TForm1 form;
    for (const char* name : labels)
        EXPECT_EQ(support::control<forms::Label>(form, name).textColor(),
                  look::qcolor(look::caption_numbers::kWindowsHotTrack))
            << name;
#else
    struct Row {
        const char* what;
        QColor link, face, drawn;
    };
    const Row rows[] = {
        {"a blue link on a light face", QColor(0, 0, 255), QColor(240, 240, 240), QColor(0, 0, 255)},
        {"a dark theme's light link", QColor(0x99, 0xCC, 0xFF), QColor(0x20, 0x20, 0x20),
         QColor(0x99, 0xCC, 0xFF)},
        {"a light grey link on a light face", QColor(224, 224, 224), QColor(245, 245, 245),
         look::qcolor(look::caption_numbers::kWindowsHotTrack)},
    };
    const QPalette saved = QApplication::palette();
    for (const Row& row : rows) {
        QPalette palette = saved;
        palette.setColor(QPalette::Link, row.link);
        palette.setColor(QPalette::Window, row.face);
        QApplication::setPalette(palette);
        TForm1 form;
        for (const char* name : labels)
            EXPECT_EQ(support::control<forms::Label>(form, name).textColor(), row.drawn)
                << row.what << ": " << name;
    }
    QApplication::setPalette(saved);
#endif
}

// The player watches the window while the game has the focus: every coloured caption keeps its colour
// while another window is active, in the palette's inactive group as in its active one, and as painted.
TEST_F(WindowFixture, EveryColouredCaptionKeepsItsColourWhileAnotherWindowIsActive) {
    const struct {
        QColor colour;  // none: the hot-track colour, the system's (WindowHotTrack)
        std::vector<const char*> captions;
    } colours[] = {
        {QColor(0xFF, 0x00, 0x00),
         {"Label1", "Label6", "Label8", "Label7", "Button1", "Label34", "Label35", "Label36", "Label37",
          "Label38", "lbl5", "lbl9", "lbl13"}},
        {QColor(0x00, 0x00, 0xFF),
         {"Label2", "Label3", "Label4", "Label11", "Label9", "Label12", "Label13", "Label14", "Label15",
          "Label16", "Label17", "Label18", "Label23", "Label24", "Label25", "Label26"}},
        {QColor(0xFF, 0x00, 0xFF),
         {"Label5", "Label10", "Label33", "Label19", "Label20", "Label21", "Label22", "Label27", "Label32",
          "Label28", "Label29", "Label30", "Label31", "grp6", "lbl16", "lbl17", "Edit53"}},
        {QColor(0x80, 0x00, 0x00), {"lbl8"}},
        {QColor(0x80, 0x00, 0x80), {"lbl6"}},
        {QColor(0x00, 0x00, 0x80), {"lbl10", "lbl11", "lbl12"}},
        {QColor(), {"Label40", "lbl3", "lbl14", "lbl15"}},
    };
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    std::map<std::string, QImage> painted;
    for (const auto& [colour, captions] : colours) {
        for (const char* name : captions) {
            QWidget& caption = widget(name);
            const QPalette& palette = caption.palette();
            const QPalette::ColorRole role = caption.foregroundRole();  // a box's text, a button's caption
            const auto hex = [&](QPalette::ColorGroup group) {
                return palette.color(group, role).name().toStdString();
            };
            const std::string expected =
                colour.isValid() ? colour.name().toStdString() : hex(QPalette::Active);
            EXPECT_EQ(hex(QPalette::Active), expected) << name;
            EXPECT_EQ(hex(QPalette::Inactive), expected) << name << ", inactive";
            showPageOf(caption);
            painted[name] = caption.grab().toImage();
        }
    }

    QWidget game;  // another window, which takes the focus
    game.resize(100, 100);
    game.show();
    game.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
    ASSERT_FALSE(form.isActiveWindow());
    for (const auto& [name, image] : painted) {
        QWidget& caption = widget(name);
        showPageOf(caption);
        EXPECT_TRUE(caption.grab().toImage() == image) << name << " is painted otherwise";
    }
}

// Labels are fitted once, after the form has given them their own fonts: on every page each has the size
// that fitting it again gives, before and after its page comes to the front.
TEST(WindowLabels, EachLabelIsFittedWithItsFinalFont) {
    TForm1 reference;
    for (forms::Label* label : reference.findChildren<forms::Label*>())
        label->fitToCaption();
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i : {2, 1, 3, 0, 2}) {
        pages->setCurrentIndex(i);
        SCOPED_TRACE(pages->widget(i)->objectName().toStdString());
        for (forms::Label* label : pages->widget(i)->findChildren<forms::Label*>()) {
            const auto* same = reference.findChild<forms::Label*>(label->objectName());
            ASSERT_NE(same, nullptr);
            EXPECT_EQ(label->geometry(), same->geometry()) << label->objectName().toStdString();
        }
    }
}

// The form's pages are made in the window's font for the time the form is loaded: afterwards every box
// has the window's font, and the application its own again.
TEST(WindowFonts, EveryBoxHasTheWindowsFontAndTheApplicationKeepsItsOwn) {
    const QFont application = QApplication::font();
    TForm1 form;
    EXPECT_EQ(QApplication::font(), application);
    EXPECT_NE(form.font(), application);
    const QList<forms::Edit*> boxes = form.findChildren<forms::Edit*>();
    ASSERT_FALSE(boxes.isEmpty());
    for (const forms::Edit* box : boxes)
        EXPECT_EQ(box->font(), form.font()) << box->objectName().toStdString();
    QWidget later;
    EXPECT_EQ(later.font(), application);
}

// Each auto-size label that does not wrap has the size adjustSize gives it: its size hint agrees with
// its fitting, for anyone who lays the window out again.
TEST(WindowLabels, EachUnwrappedLabelHasTheSizeAdjustSizeGivesIt) {
    TForm1 form;
    for (forms::Label* label : form.findChildren<forms::Label*>()) {
        if (!label->autoSize() || label->wordWrap())
            continue;
        const QSize fitted = label->size();
        label->adjustSize();
        EXPECT_EQ(label->size(), fitted) << label->objectName().toStdString();
    }
}

TEST_F(WindowFixture, CraftingStacksBeyondTwoToThe53AreHeldAsADouble) {
    edit("Edit3").setText(QStringLiteral("7.06991277681201E15"));
    clickButton("Button1");
    const QStringList lines = child<QLabel>("Label7").text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 15);
    EXPECT_TRUE(lines[6].startsWith(QString::fromUtf8(">>>2.14571852776244E16(组)")))
        << lines[6].toStdString();
}

}  // namespace
