// The stall page in the real window: keystrokes into the price boxes run the whole cascade of normalising,
// the sale or purchase row and the profit; failures stop at their step and leave the later boxes alone.
#include <QMessageBox>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "Unit1.h"
#include "forms/edit.h"
#include "support/modal_catcher.h"
#include "support/window_fixture.h"

namespace {

struct StallPage : support::WindowTest {
    void SetUp() override {
        WindowTest::SetUp();
        if (!HasFatalFailure())
            showPage(1);
    }

    forms::Edit& box(QAnyStringView name) { return edit(name); }

    QStringList proceeds() { return texts({"Edit14", "Edit15", "Edit16", "Edit17"}); }
    QStringList cost() { return texts({"Edit23", "Edit24", "Edit25", "Edit26"}); }
    QStringList profit() { return texts({"Edit27", "Edit28", "Edit29", "Edit30"}); }

    // Types at the end of the box's text, as after clicking behind it.
    void typeAtEnd(const char* name, const char* keys) {
        forms::Edit& edit = box(name);
        edit.setFocus();
        edit.setCaretToEnd();
        QTest::keyClicks(&edit, QString::fromLatin1(keys));
    }
    // Types over the whole text, as after entering the box with Tab.
    void typeOver(const char* name, const char* keys) {
        forms::Edit& edit = box(name);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(keys));
    }
};

const QStringList kZeros{"0", "0", "0", "0"};

TEST_F(StallPage, TypedDigitReplacesTheZeroAndBackspaceBringsItBack) {
    typeAtEnd("Edit11", "5");
    EXPECT_EQ(box("Edit11").text(), "5");
    EXPECT_EQ(proceeds(), QStringList({"0", "4", "75", "0"}));
    EXPECT_EQ(box("Edit32").text(), "47500");

    QTest::keyClick(&box("Edit11"), Qt::Key_Backspace);
    EXPECT_EQ(box("Edit11").text(), "0");
    EXPECT_EQ(box("Edit11").cursorPosition(), 1);
    EXPECT_EQ(proceeds(), kZeros);
    EXPECT_EQ(box("Edit32").text(), "0");
}

TEST_F(StallPage, DigitTypedInTheMiddleOfTheBricksLeavesTheCaretAtTheEnd) {
    typeAtEnd("Edit9", "123");
    box("Edit9").setCursorPosition(1);
    QTest::keyClick(&box("Edit9"), Qt::Key_9);
    EXPECT_EQ(box("Edit9").text(), "1923");
    EXPECT_EQ(box("Edit9").cursorPosition(), 4);
    EXPECT_EQ(proceeds(), QStringList({"1826", "85", "0", "0"}));
}

TEST_F(StallPage, SixteenBrickDigitsTurnIntoTheExponentFormAtOnce) {
    typeAtEnd("Edit9", "1234567890123456");
    EXPECT_EQ(box("Edit9").text(), "1.23456789012346E15");
    EXPECT_EQ(box("Edit9").cursorPosition(), box("Edit9").text().size());
    EXPECT_EQ(proceeds(), QStringList({"1.17283949561729E15", "0", "0", "0"}));
    EXPECT_EQ(box("Edit32").text(), "1.17283949561729E21");
    // The proceeds' box shows the start of its text, as Windows does after writing it.
    EXPECT_EQ(box("Edit14").cursorPosition(), 0);
}

struct StallProfitOrder : StallPage, ::testing::WithParamInterface<bool> {};

TEST_P(StallProfitOrder, FollowsWhicheverRowChangedLast) {
    const char* first = GetParam() ? "Edit11" : "Edit20";
    const char* second = GetParam() ? "Edit20" : "Edit11";

    typeAtEnd(first, "1");
    EXPECT_EQ(profit(), kZeros) << "one side is still 0";
    typeAtEnd(second, "1");

    EXPECT_EQ(proceeds(), QStringList({"0", "0", "95", "0"}));
    EXPECT_EQ(box("Edit32").text(), "9500");
    EXPECT_EQ(cost(), QStringList({"0", "1", "1", "0"}));
    EXPECT_EQ(box("Edit31").text(), "10100");
    EXPECT_EQ(box("Edit33").text(), "-600");
    EXPECT_EQ(profit(), QStringList({"0", "0", "-6", "0"}));

    // Clearing either row clears the profit; typing the price again brings it back.
    QTest::keyClick(&box("Edit20"), Qt::Key_Backspace);
    EXPECT_EQ(box("Edit31").text(), "0");
    EXPECT_EQ(profit(), kZeros);
    typeAtEnd("Edit20", "1");
    EXPECT_EQ(profit(), QStringList({"0", "0", "-6", "0"}));
    QTest::keyClick(&box("Edit11"), Qt::Key_Backspace);
    EXPECT_EQ(box("Edit32").text(), "0");
    EXPECT_EQ(profit(), kZeros);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, StallProfitOrder, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SaleFirst" : "PurchaseFirst"; });

TEST_F(StallPage, CostOfNothingLeavesTheProfitShown) {
    typeAtEnd("Edit11", "1");
    typeAtEnd("Edit22", "5");
    EXPECT_EQ(cost(), QStringList({"0", "0", "0", "6"})) << "the minimum fee";
    EXPECT_EQ(profit(), QStringList({"0", "0", "94", "94"}));

    // A pasted half copper: the box is not "0", but the cost truncates to nothing.
    box("Edit22").setText(QStringLiteral(".5"));
    EXPECT_EQ(box("Edit22").text(), "0.5");
    EXPECT_EQ(cost(), kZeros);
    EXPECT_EQ(box("Edit31").text(), "0");
    EXPECT_EQ(profit(), QStringList({"0", "0", "94", "94"}));
}

TEST_F(StallPage, PastedTextThatIsNoNumberStopsWithoutTouchingTheResults) {
    typeAtEnd("Edit11", "1");
    typeAtEnd("Edit20", "1");
    const QStringList shownProceeds = proceeds();
    const QStringList shownProfit = profit();
    ASSERT_EQ(box("Edit18").text(), "10100");
    const QString message = QStringLiteral("'abc' is not a valid floating point value.");

    support::ModalCatcher catcher;
    box("Edit12").setText(QStringLiteral("abc"));  // as a paste puts it there
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, message);
    EXPECT_EQ(catcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(box("Edit12").text(), "abc");
    EXPECT_EQ(proceeds(), shownProceeds);
    EXPECT_EQ(box("Edit18").text(), "10100");
    EXPECT_EQ(box("Edit32").text(), "9500");
    EXPECT_EQ(profit(), shownProfit);

    // While the text stays, another price box stops at the composition with the same message.
    typeOver("Edit9", "2");
    ASSERT_EQ(catcher.boxes().size(), 2u);
    EXPECT_EQ(catcher.boxes()[1].text, message);
    EXPECT_EQ(box("Edit9").text(), "2");
    EXPECT_EQ(proceeds(), shownProceeds);
    EXPECT_EQ(box("Edit18").text(), "10100");
    EXPECT_EQ(box("Edit32").text(), "9500");
    EXPECT_EQ(profit(), shownProfit);

    // The window goes on working once the box holds a number again.
    typeOver("Edit12", "7");
    EXPECT_EQ(catcher.boxes().size(), 2u);
    EXPECT_EQ(proceeds(), QStringList({"1", "91", "1", "65"}));
    EXPECT_EQ(box("Edit32").text(), "1910165");
}

TEST_F(StallPage, BrickCountPastSixtyFourBitsLeavesOnlyTheScratchBoxWritten) {
    typeAtEnd("Edit11", "1");
    typeAtEnd("Edit20", "1");
    const QStringList shownProceeds = proceeds();
    const QStringList shownCost = cost();
    const QStringList shownProfit = profit();

    support::ModalCatcher catcher;
    box("Edit9").setText(QStringLiteral("12345678901234567890"));
    EXPECT_EQ(box("Edit9").text(), "1.23456789012346E19");
    // The rewrite of the box runs the computation nested and then once more: each run stops at the split.
    ASSERT_EQ(catcher.boxes().size(), 2u);
    for (const support::SeenBox& seen : catcher.boxes())
        EXPECT_EQ(seen.text, "Invalid floating point operation.");
    EXPECT_EQ(box("Edit18").text(), "1.17283949561729E25");
    EXPECT_EQ(proceeds(), shownProceeds);
    EXPECT_EQ(box("Edit32").text(), "9500");
    EXPECT_EQ(profit(), shownProfit);

    catcher.clear();
    box("Edit19").setText(QStringLiteral("1E19"));
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, "Invalid floating point operation.");
    EXPECT_EQ(box("Edit18").text(), "1.01E25");
    EXPECT_EQ(cost(), shownCost);
    EXPECT_EQ(box("Edit31").text(), "10100");
    EXPECT_EQ(profit(), shownProfit);
}

}  // namespace
