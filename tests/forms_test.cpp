// The component layer on real widgets: change events, length limit, key-press filtering, input-method
// text, Tab entry, timers, the error guard and the boxes.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

#include "forms/dialogs.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "runtime/errors.h"
#include "support/context_menu.h"
#include "support/modal_catcher.h"

namespace {

struct EditFixture : ::testing::Test {
    QWidget window;
    forms::Edit* edit = new forms::Edit(&window);
    forms::Edit* other = new forms::Edit(&window);
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
    }
};

TEST_F(EditFixture, ChangeEventOnlyForDifferingTextAndNestedAtOnce) {
    std::vector<QString> seen;
    edit->onChange([&](forms::Edit& box) {
        seen.push_back(box.text());
        if (box.text().isEmpty())
            box.setText(QStringLiteral("0"));  // runs this handler again before going on
        seen.push_back(QStringLiteral("end ") + box.text());
    });
    edit->setText(QStringLiteral("5"));
    edit->setText(QStringLiteral("5"));  // same text: no event
    edit->setText(QString());
    const std::vector<QString> expected{"5", "end 5", "", "0", "end 0", "end 0"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(edit->text(), "0");
}

TEST_F(EditFixture, SameTextKeepsCaretAndSelection) {
    edit->setText(QStringLiteral("1234"));
    edit->setSelection(1, 2);
    edit->setText(QStringLiteral("1234"));
    EXPECT_EQ(edit->selStart(), 1);
    EXPECT_EQ(edit->selLength(), 2);
}

TEST_F(EditFixture, HiddenBoxKeepsItsTextEventsAndCaretAndShowsItAgain) {
    int changes = 0;
    edit->onChange([&](forms::Edit&) { ++changes; });
    edit->hide();
    edit->setText(QStringLiteral("2238271"));
    edit->setCaretToEnd();
    EXPECT_EQ(edit->text(), "2238271");
    EXPECT_EQ(edit->selStart(), 7);
    EXPECT_EQ(changes, 1);
    edit->show();
    EXPECT_EQ(edit->displayText(), "2238271");
}

TEST_F(EditFixture, LengthLimitBindsTypedAndPastedTextButNotCode) {
    edit->setLengthLimit(2);
    edit->setText(QStringLiteral("0.5"));
    EXPECT_EQ(edit->text(), "0.5");
    edit->setText(QString());
    QTest::keyClicks(edit, "123");
    EXPECT_EQ(edit->text(), "12");
    edit->setText(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("789"));
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);  // paste without a typed character
    EXPECT_EQ(edit->text(), "78");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);  // over a selection the room is regained
    EXPECT_EQ(edit->text(), "78");
}

TEST_F(EditFixture, KeyPressHandlerSeesControlCharactersAndCanSwallow) {
    std::vector<int> keys;
    edit->onKeyPress([&](forms::Edit&, char16_t& key) {
        keys.push_back(key);
        if (key == u'x' || key == 22)
            key = 0;
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClicks(edit, "axb");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // swallowed: nothing pasted
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Left);  // no character: not seen
    const std::vector<int> expected{'a', 'x', 'b', 22, 8, 1, 13};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(edit->text(), "a");
}

TEST_F(EditFixture, ContextMenuPasteBypassesTheKeyFilterButKeepsTheLimit) {
    edit->setLengthLimit(3);
    edit->onKeyPress([](forms::Edit&, char16_t& key) { key = 0; });
    QGuiApplication::clipboard()->setText(QStringLiteral("9x765"));
    EXPECT_TRUE(triggerContextMenuAction(*edit, QStringLiteral("edit-paste")));
    EXPECT_EQ(edit->text(), "9x7");
}

TEST_F(EditFixture, CtrlVLetThroughPastesWithinTheLimit) {
    edit->setLengthLimit(3);
    edit->onKeyPress([](forms::Edit&, char16_t&) {});
    QGuiApplication::clipboard()->setText(QStringLiteral("98765"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "987");
}

TEST_F(EditFixture, InputMethodCommitTextIsTypedCharacterByCharacter) {
    edit->setLengthLimit(3);
    std::vector<int> keys;
    edit->onKeyPress([&](forms::Edit&, char16_t& key) {
        keys.push_back(key);
        if (key < u'0' || key > u'9')
            key = 0;
    });
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1２a23"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), "123");
    const std::vector<int> expected{'1', 0xFF12, 'a', '2', '3'};
    EXPECT_EQ(keys, expected);
}

TEST_F(EditFixture, TabEntrySelectsTheWholeText) {
    other->setText(QStringLiteral("40000"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(other->selStart(), 0);
    EXPECT_EQ(other->selLength(), 5);
    QTest::keyClick(other, Qt::Key_7);
    EXPECT_EQ(other->text(), "7");
}

TEST_F(EditFixture, ErrorInAHandlerIsShownAndTheBoxGoesOnWorking) {
    forms::setApplicationTitle(QStringLiteral("Title"));
    edit->onChange([](forms::Edit& box) {
        if (box.text() == "bad")
            throw runtime::Error("'bad' is not a valid floating point value");
    });
    ModalCatcher catcher;
    edit->setText(QStringLiteral("bad"));
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].title, "Title");
    EXPECT_EQ(catcher.boxes()[0].text, "'bad' is not a valid floating point value.");
    EXPECT_EQ(catcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(catcher.boxes()[0].buttons, 1);
    QTest::keyClick(edit, Qt::Key_1);
    EXPECT_EQ(edit->text(), "bad1");
}

TEST(ErrorBoxText, FullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(forms::errorBoxText("Invalid floating point operation"), "Invalid floating point operation.");
    EXPECT_EQ(forms::errorBoxText("ends with a stop."), "ends with a stop.");
    EXPECT_EQ(forms::errorBoxText("quoted '"), "quoted '");
    EXPECT_EQ(forms::errorBoxText("digit 9"), "digit 9.");
    EXPECT_EQ(forms::errorBoxText(""), "");
}

TEST(TimerRules, EnablingAndIntervalsKeepOrRestartThePeriodAsTheClickerExpects) {
    forms::Timer timer;
    timer.setInterval(1000);
    timer.setEnabled(true);
    QTest::qWait(300);
    const int before = timer.remainingTime();
    timer.setEnabled(true);   // already on: same period
    timer.setInterval(1000);  // same interval: same period
    EXPECT_LE(timer.remainingTime(), before);
    timer.setInterval(2000);                 // new interval on a running timer: period restarts
    EXPECT_GT(timer.remainingTime(), 1000);  // the old period had at most 700 ms left
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    timer.setEnabled(false);
    timer.setInterval(700);  // disabled: only stored
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), 700);
}

TEST(LabelClicks, ClickRunsTheHandlerAndAutoSizeFitsTheCaption) {
    QWidget window;
    auto* label = new forms::Label(&window);
    int clicks = 0;
    label->onClick([&](forms::Label&) { ++clicks; });
    window.show();
    label->setCaption(QStringLiteral("a much longer caption than before"));
    const int wide = label->width();
    label->setCaption(QStringLiteral("a"));
    EXPECT_LT(label->width(), wide);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST(LabelFit, AWrappingAutoSizeLabelKeepsItsWidthAndGrowsInHeight) {
    QWidget window;
    auto* label = new forms::Label(&window);
    label->setWordWrap(true);
    label->setGeometry(10, 10, 200, 18);
    label->setAutoSize(true);
    window.show();
    label->setCaption(QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(label->width(), 200);
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height() - 2);
    EXPECT_EQ(label->pos(), QPoint(10, 10));
}

}  // namespace
