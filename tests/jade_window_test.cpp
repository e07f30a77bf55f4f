// The jade page on the real window: the comparison behind btn1, the boxes that keep their normal form,
// the copyable result labels and the colour cycling of the stall page's notice.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <initializer_list>

#include <gtest/gtest.h>

#include "Unit1.h"
#include "forms/dialogs.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "look/look.h"
#include "runtime/random.h"
#include "support/modal_catcher.h"
#include "support/window_fixture.h"

namespace {

const char* const kJadeResultOfDefaults =
    "直接充值：100(手)仙玉\n"
    "需要花费：91(元)\n"
    "除手续费后,可兑换游戏币为：41(砖)16(金)0(银)\n"
    "91(元)直接购买游戏币所得：47(砖)32(金)\n"
    "\n"
    "怎么划算自己比较吧!\n"
    "理财基金后续版本提供>>>>单击复制分享<<<<";

const char* const kConfirmation = "成功复制到剪切板，粘贴请按Ctrl+V";

struct JadeWindow : support::WindowTest {
    void SetUp() override {
        WindowTest::SetUp();
        if (!HasFatalFailure())
            showPage(3);
    }

    void clickCompare() { clickButton("btn1"); }
    void clickLabel(const char* name) { QTest::mouseClick(&label(name), Qt::LeftButton); }

    QString texts(std::initializer_list<QAnyStringView> names) {
        return WindowTest::texts(names).join(QLatin1Char('|'));
    }
};

TEST_F(JadeWindow, CompareWithTheDefaultTextsFillsTheHiddenBoxesAndTheResult) {
    clickCompare();
    EXPECT_EQ(label("lbl13").caption(), QString::fromUtf8(kJadeResultOfDefaults));
    EXPECT_EQ(texts({"Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50"}), "42.00|91|4116|41|16|0");
    EXPECT_EQ(texts({"Edit41", "Edit42", "Edit43", "Edit44", "Edit53"}), "9.1|42|0|100|52");
}

TEST_F(JadeWindow, AFailingComparisonKeepsWhatItWroteAndThePreviousResult) {
    support::ModalCatcher catcher;
    edit("Edit41").setText(QString());
    edit("Edit53").setText(QStringLiteral("5,2"));
    clickCompare();
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, "'5,2' is not a valid floating point value.");
    EXPECT_EQ(catcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(label("lbl13").caption(), QString::fromUtf8("等待计算："));
    // The empty rating was written as 0, and the top-up figures were all written before the direct rate
    // failed.
    EXPECT_EQ(texts({"Edit41", "Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50"}),
              "0|42.00|0|4116|41|16|0");

    // A pasted gold text with a point survives normalising, and the joined price text then fails.
    catcher.clear();
    edit("Edit41").setText(QStringLiteral("9.1"));
    edit("Edit53").setText(QString());
    clickCompare();
    ASSERT_EQ(catcher.boxes().size(), 0u);
    EXPECT_EQ(edit("Edit53").text(), "0");
    const QString previous = label("lbl13").caption();
    edit("Edit42").setText(QStringLiteral("4.5"));
    EXPECT_EQ(edit("Edit42").text(), "4.5");
    clickCompare();
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, "'4.5.00' is not a valid floating point value.");
    EXPECT_EQ(label("lbl13").caption(), previous);
    EXPECT_EQ(texts({"Edit45", "Edit46", "Edit47"}), "4.5.00|91|4116");
}

TEST_F(JadeWindow, EmptiedNumberBoxesShowZeroAndTakeTheNextDigitAlone) {
    for (const char* name : {"Edit42", "Edit43", "Edit44"}) {
        SCOPED_TRACE(name);
        forms::Edit& box = edit(name);
        box.setFocus();
        box.setCaretToEnd();
        for (int i = box.text().size(); i > 0; --i)
            QTest::keyClick(&box, Qt::Key_Backspace);
        EXPECT_EQ(box.text(), "0");
        EXPECT_EQ(box.cursorPosition(), 1);
        QTest::keyClick(&box, Qt::Key_7);
        EXPECT_EQ(box.text(), "7");
        EXPECT_EQ(box.cursorPosition(), 1);
    }
}

TEST_F(JadeWindow, GoldAndSilverDropAMinusSignWhileHandsKeepIt) {
    edit("Edit42").setText(QStringLiteral("-3"));
    EXPECT_EQ(edit("Edit42").text(), "3");
    edit("Edit43").setText(QStringLiteral("-05"));
    EXPECT_EQ(edit("Edit43").text(), "5");
    edit("Edit44").setText(QStringLiteral("-3"));
    EXPECT_EQ(edit("Edit44").text(), "-3");
    edit("Edit44").setText(QStringLiteral("1.50"));
    EXPECT_EQ(edit("Edit44").text(), "1.5");
    EXPECT_EQ(edit("Edit44").cursorPosition(), 3);
}

TEST_F(JadeWindow, ANonNumberStaysAsTypedWithTheCaretWhereItWas) {
    support::ModalCatcher catcher;
    forms::Edit& hands = edit("Edit44");
    hands.setSelection(1, 0);
    hands.insert(QStringLiteral("a"));  // as a paste brings it in, past the keystroke filter
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, "'1a00' is not a valid floating point value.");
    EXPECT_EQ(hands.text(), "1a00");
    EXPECT_EQ(hands.cursorPosition(), 2);
}

TEST_F(JadeWindow, ResultLabelsCopyTheirHeadingAndCaptionAndConfirmEachTime) {
    support::ModalCatcher catcher;
    clickLabel("lbl13");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("买金还是买仙玉划算\n等待计算："));
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, QString::fromUtf8(kConfirmation));
    EXPECT_EQ(catcher.boxes()[0].title, forms::applicationTitle());
    EXPECT_EQ(catcher.boxes()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(catcher.boxes()[0].buttons, 1);

    clickCompare();
    QGuiApplication::clipboard()->clear();
    clickLabel("lbl13");
    clickLabel("lbl13");
    const QString jadeCopy =
        QString::fromUtf8("买金还是买仙玉划算\n") + QString::fromUtf8(kJadeResultOfDefaults);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), jadeCopy);
    EXPECT_EQ(jadeCopy.count(QLatin1Char('\n')), 7);  // eight lines, none empty at the end
    ASSERT_EQ(catcher.boxes().size(), 3u);
    EXPECT_EQ(catcher.boxes()[2].text, QString::fromUtf8(kConfirmation));

    showPage(0);
    catcher.clear();
    clickLabel("Label7");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Edit34\n等待计算......"));
    clickButton("Button1");
    clickLabel("Label7");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("完成熟练度:40000\n") + label("Label7").caption());
    EXPECT_TRUE(label("Label7").caption().startsWith(QString::fromUtf8(">>>单击复制分享<<<")));
    ASSERT_EQ(catcher.boxes().size(), 2u);
    EXPECT_EQ(catcher.boxes()[1].text, QString::fromUtf8(kConfirmation));
}

// Presses and releases sent to the window as the platform delivers them (the widget under the press
// keeps the mouse until the release): only the left button pressed and released on the label copies.
TEST_F(JadeWindow, OnlyALeftPressAndReleaseOnAResultLabelCopiesAndConfirms) {
    enum Place { Inside, Outside };
    const struct {
        const char* label;
        int page;
        Qt::MouseButton button;
        Place press, release;
        bool copies;
    } rows[] = {
        {"Label7", 0, Qt::LeftButton, Inside, Inside, true},
        {"Label7", 0, Qt::LeftButton, Inside, Outside, false},
        {"Label7", 0, Qt::LeftButton, Outside, Inside, false},
        {"Label7", 0, Qt::RightButton, Inside, Inside, false},
        {"Label7", 0, Qt::MiddleButton, Inside, Inside, false},
        {"lbl13", 3, Qt::LeftButton, Inside, Inside, true},
        {"lbl13", 3, Qt::LeftButton, Inside, Outside, false},
        {"lbl13", 3, Qt::LeftButton, Outside, Inside, false},
        {"lbl13", 3, Qt::RightButton, Inside, Inside, false},
    };
    support::ModalCatcher catcher;
    QWindow* window = form.windowHandle();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " button " + std::to_string(row.button) + " pressed " +
                     (row.press == Inside ? "inside" : "outside") + ", released " +
                     (row.release == Inside ? "inside" : "outside"));
        showPage(row.page);
        forms::Label& target = label(row.label);
        const QRect onWindow(target.mapTo(&form, QPoint(0, 0)), target.size());
        // Outside: below the label, or above it where the window ends below.
        const QPoint inside = onWindow.center(), below(inside.x(), onWindow.bottom() + 30);
        const QPoint outside = form.rect().contains(below) ? below : QPoint(inside.x(), onWindow.top() - 30);
        ASSERT_TRUE(form.rect().contains(outside));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        catcher.clear();
        QTest::mousePress(window, row.button, {}, row.press == Inside ? inside : outside);
        QTest::mouseMove(window, row.release == Inside ? inside : outside);
        QTest::mouseRelease(window, row.button, {}, row.release == Inside ? inside : outside);
        if (row.copies) {
            EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(target.caption()))
                << QGuiApplication::clipboard()->text().toStdString() << " / "
                << target.caption().toStdString();
            ASSERT_EQ(catcher.boxes().size(), 1u);
            EXPECT_EQ(catcher.boxes()[0].text, QString::fromUtf8(kConfirmation));
        } else {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
            EXPECT_TRUE(catcher.boxes().empty());
        }
    }
}

TEST_F(JadeWindow, NoticeColourChangesOnTicksOnlyFromThreeDrawsBelow255) {
    forms::Label& notice = label("Label40");
    forms::Timer& timer = child<forms::Timer>("Timer1");
    const QColor initial = notice.textColor();
    EXPECT_EQ(initial, look::namedColor(QStringLiteral("hotTrack")));

    showPage(1);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(notice.textColor(), initial);

    // The draws go blue, green, red.
    runtime::resetRandomForTesting();
    const int blue = runtime::Random(255);
    const int green = runtime::Random(255);
    const int red = runtime::Random(255);
    runtime::resetRandomForTesting();
    timer.tick();
    EXPECT_EQ(notice.textColor(), QColor(red, green, blue));
    EXPECT_EQ(notice.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(red, green, blue))
        << "the same while another window is active";

    for (int i = 0; i < 2000; ++i) {
        timer.tick();
        const QColor colour = notice.textColor();
        ASSERT_LT(colour.red(), 255);
        ASSERT_LT(colour.green(), 255);
        ASSERT_LT(colour.blue(), 255);
    }

    // Leaving the page stops the cycling; the label keeps its last colour.
    const QColor last = notice.textColor();
    showPage(0);
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(notice.textColor(), last);
}

}  // namespace
