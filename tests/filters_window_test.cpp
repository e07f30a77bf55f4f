// The keystroke filters and normalisers on the real window: key sequences replayed into the boxes,
// paste paths that bypass the filters, and input-method text that goes through them.
//
// The jade boxes Edit42, Edit43 and Edit44 and the stall boxes have change handlers of their own that
// rewrite what they are given; here those boxes are only checked where the text either stays as it was
// or is already in the form those handlers keep.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "Unit1.h"
#include "forms/edit.h"
#include "support/context_menu.h"
#include "support/window_fixture.h"

namespace {

constexpr int kTab = -1;  // start: the box is entered with the Tab key, which selects its whole text

struct Replay {
    const char* what;
    const char* box;
    const char* start;  // the text to begin with; nullptr keeps the default text
    int selStart;       // or kTab
    int selLength;
    const char* keys;  // typed one by one; '\b' is Backspace, '\x16' is Ctrl+V
    const char* text;  // afterwards
    int caret;
    int selected;
};

const Replay kReplays[] = {
    // Whole numbers of the crafting page; the normaliser refills an emptied box and puts the caret at the
    // end.
    {"backspaces never empty the box, zeros are not typed in front", "Edit1", nullptr, 5, 0, "\b\b\b\b\b0505",
     "055", 3, 0},
    {"Tab entry then zero: nothing remains for a zero rule", "Edit10", nullptr, kTab, 0, "0", "0", 1, 0},
    {"Tab entry then Backspace refills with zero", "Edit1", nullptr, kTab, 0, "\b", "0", 1, 0},
    {"typing in the middle sends the caret to the end", "Edit1", nullptr, 1, 0, "5", "450000", 6, 0},
    {"Backspace in the middle sends the caret to the end", "Edit4", "123", 2, 0, "\b", "13", 2, 0},
    {"no point", "Edit2", nullptr, kTab, 0, "1.5", "15", 2, 0},
    {"Ctrl+V pastes nothing", "Edit3", nullptr, 2, 0, "\x16", "20", 2, 0},
    // Prices with two decimals; their normaliser leaves the caret where it is.
    {"second decimal taken, third swallowed", "Edit5", nullptr, 3, 0, "55", "8.25", 4, 0},
    {"a digit in front of the point passes", "Edit5", "8.25", 0, 0, "1", "18.25", 1, 0},
    {"typing in the middle keeps the caret there", "Edit6", nullptr, 1, 0, "5", "150.9", 2, 0},
    {"no digit over selected decimals, Backspace deletes them", "Edit5", "8.25", 2, 2, "5\b", "8.", 2, 0},
    {"Tab entry, point gives 0.", "Edit5", nullptr, kTab, 0, ".5", "0.5", 3, 0},
    {"Tab entry on a zero, point gives 0.", "Edit6", "0", kTab, 0, ".5", "0.5", 3, 0},
    {"point at the start of a text with a point clears it", "Edit5", nullptr, 0, 0, ".", "0", 1, 0},
    {"point at the start of a whole number", "Edit8", "82", 0, 0, ".", "0.", 2, 0},
    {"point in front of a lone zero", "Edit8", "0", 0, 0, ".5", "0.5", 3, 0},
    {"Backspaces down to zero and beyond", "Edit5", "0.5", 3, 0, "\b\b\b\b", "0", 1, 0},
    {"second point swallowed", "Edit8", nullptr, 4, 0, ".", "40.5", 4, 0},
    // The price to a non-player character: any number of decimals.
    {"Tab entry, a lone point becomes 0.", "Edit7", nullptr, kTab, 0, ".", "0.", 2, 0},
    {"any number of decimals and zeros", "Edit7", nullptr, 1, 0, ".1250", "0.1250", 6, 0},
    {"second point swallowed over the first", "Edit7", "0.125", 1, 1, ".", "0.125", 2, 1},
    // Digits only: the currency figures and the clicker's inputs.
    {"digits only, at most two", "Edit11", nullptr, kTab, 0, "1a2.3", "12", 2, 0},
    {"digits only", "Edit19", nullptr, kTab, 0, "7.5x", "75", 2, 0},
    {"per-tool time", "Edit39", nullptr, kTab, 0, "3x0", "30", 2, 0},
    {"tool count", "Edit40", nullptr, kTab, 0, "-5", "5", 1, 0},
    // The discount: one digit, a point, at most two decimals.
    {"one digit, a point, two decimals", "Edit41", nullptr, kTab, 0, "8.555", "8.55", 4, 0},
    {"one integer digit", "Edit41", nullptr, kTab, 0, "85", "8", 1, 0},
    {"no point first", "Edit41", nullptr, kTab, 0, ".", "9.1", 3, 3},
    {"zero then point", "Edit41", nullptr, kTab, 0, "0.5", "0.5", 3, 0},
    {"no second zero", "Edit41", nullptr, kTab, 0, "00", "0", 1, 0},
    {"caret in front of the point: everything swallowed", "Edit41", nullptr, 1, 0, "5\b.", "9.1", 1, 0},
    {"Backspace does not take the point from its decimals", "Edit41", nullptr, 2, 0, "\b", "9.1", 2, 0},
    {"Backspace behind a bare point", "Edit41", "9.", 2, 0, "\b", "9", 1, 0},
    {"the integer digit replaced", "Edit41", nullptr, 0, 1, "8", "8.1", 1, 0},
    {"the box can be emptied", "Edit41", nullptr, 3, 0, "\b\b\b", "", 0, 0},
    // The jade rates take no digit into two characters.
    {"no third character", "Edit42", nullptr, 2, 0, "5", "42", 2, 0},
    {"no third character in front", "Edit42", nullptr, 0, 0, "5", "42", 0, 0},
    {"no second zero", "Edit43", nullptr, 1, 0, "0x.", "0", 1, 0},
    // Jade and brick counts.
    {"zero then zero", "Edit53", nullptr, kTab, 0, "00", "0", 1, 0},
    {"a leading zero stays", "Edit53", nullptr, kTab, 0, "07", "07", 2, 0},
    {"no zero in front", "Edit53", nullptr, 0, 0, "0", "52", 0, 0},
    {"no zero in front, no point", "Edit44", nullptr, 0, 0, "0.", "100", 0, 0},
};

// Every box with a keystroke filter.
const char* const kFilteredBoxes[] = {"Edit1",  "Edit2",  "Edit10", "Edit3",  "Edit4",  "Edit5",
                                      "Edit6",  "Edit8",  "Edit7",  "Edit9",  "Edit11", "Edit12",
                                      "Edit13", "Edit19", "Edit20", "Edit21", "Edit22", "Edit39",
                                      "Edit40", "Edit42", "Edit43", "Edit41", "Edit44", "Edit53"};

struct FiltersFixture : support::WindowTest {
    void SetUp() override { ASSERT_TRUE(support::showWindow(form, /*activate=*/true)); }

    forms::Edit& box(const char* name) { return edit(name); }

    // Tab from the widget in front of the box in the Tab sequence.
    static void enterByTab(forms::Edit& target) {
        QWidget* from = target.previousInFocusChain();
        while (!(from->focusPolicy() & Qt::TabFocus) || !from->isVisible() || !from->isEnabled())
            from = from->previousInFocusChain();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &target) << "Tab from " << from->objectName().toStdString();
    }

    void prepare(forms::Edit& target, const char* start, int selStart, int selLength) {
        showPageOf(target);
        if (start != nullptr)
            target.setText(QString::fromLatin1(start));
        if (selStart == kTab) {
            enterByTab(target);
            ASSERT_EQ(target.selLength(), target.text().size());
        } else {
            target.setFocus();
            target.setSelection(selStart, selLength);
        }
    }

    static void type(forms::Edit& target, const char* keys) {
        for (const char* key = keys; *key != 0; ++key) {
            if (*key == '\b')
                QTest::keyClick(&target, Qt::Key_Backspace);
            else if (*key == '\x16')
                QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(&target, *key);
        }
    }
};

// Failure messages name the row.
void PrintTo(const Replay& row, std::ostream* out) { *out << row.box << ": " << row.what; }

struct KeySequence : FiltersFixture, ::testing::WithParamInterface<Replay> {};

TEST_P(KeySequence, ReplayedOnTheBox) {
    const Replay& row = GetParam();
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    forms::Edit& target = box(row.box);
    prepare(target, row.start, row.selStart, row.selLength);
    type(target, row.keys);
    EXPECT_EQ(target.text().toStdString(), row.text);
    EXPECT_EQ(target.cursorPosition(), row.caret);
    EXPECT_EQ(target.selLength(), row.selected);
}

INSTANTIATE_TEST_SUITE_P(Filters, KeySequence, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             return std::string(info.param.box) + "_" +
                                    support::camelCaseName(info.param.what);
                         });

TEST_F(FiltersFixture, CtrlVPastesNothingInAnyFilteredBox) {
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    for (const char* name : kFilteredBoxes) {
        SCOPED_TRACE(name);
        forms::Edit& target = box(name);
        const QString before = target.text();
        prepare(target, nullptr, kTab, 0);
        type(target, "\x16");
        EXPECT_EQ(target.text().toStdString(), before.toStdString());
    }
}

TEST_F(FiltersFixture, ContextMenuPasteIsNotFilteredAndTheFilterCarriesOn) {
    forms::Edit& proficiency = box("Edit1");
    prepare(proficiency, nullptr, kTab, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("1.25"));
    EXPECT_TRUE(support::triggerContextMenuAction(proficiency, QStringLiteral("edit-paste")));
    EXPECT_EQ(proficiency.text().toStdString(), "1.25");
    type(proficiency, "3\b3");  // a third decimal is swallowed; with one decimal left a second one passes
    EXPECT_EQ(proficiency.text().toStdString(), "1.23");

    forms::Edit& npcPrice = box("Edit7");
    prepare(npcPrice, nullptr, kTab, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    EXPECT_TRUE(support::triggerContextMenuAction(npcPrice, QStringLiteral("edit-paste")));
    EXPECT_EQ(npcPrice.text().toStdString(), "abc");
}

TEST_F(FiltersFixture, ShiftInsertIsNotFiltered) {
    forms::Edit& price = box("Edit5");
    prepare(price, nullptr, 3, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("4.5x"));
    QTest::keyClick(&price, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(price.text().toStdString(), "8.24.5x");

    forms::Edit& discount = box("Edit41");
    prepare(discount, nullptr, kTab, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("12.345"));
    QTest::keyClick(&discount, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(discount.text().toStdString(), "12.345");
}

TEST_F(FiltersFixture, InputMethodTextGoesThroughTheFilters) {
    const struct {
        const char* box;
        const char16_t* commit;
        const char* text;
    } commits[] = {
        {"Edit1", u"1.5a\uFF15", "15"},  // the full-width five is no digit
        {"Edit5", u".5", "0.5"},         // the leading point makes the box "0" first
        {"Edit41", u"8.555", "8.55"},
        {"Edit53", u"00", "0"},
    };
    for (const auto& c : commits) {
        SCOPED_TRACE(c.box);
        forms::Edit& target = box(c.box);
        prepare(target, nullptr, kTab, 0);
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf16(c.commit));
        QApplication::sendEvent(&target, &event);
        EXPECT_EQ(target.text().toStdString(), c.text);
    }
}

// Compositions as input methods send them: pre-edit strings first, then the commit with an empty pre-edit,
// or an empty commit that cancels. While composing the box's text and selection stay and no change event
// comes; the commit is typed through the filter and the length limit.
TEST_F(FiltersFixture, InputMethodCompositionsChangeNothingUntilTheCommitIsLetThrough) {
    struct Step {
        const char16_t* preedit;
        const char16_t* commit;
    };
    const std::vector<Step> pinyin = {{u"n", u""}, {u"ni", u""}, {u"", u"你"}};
    const std::vector<Step> digit = {{u"5", u""}, {u"", u"5"}};
    const std::vector<Step> cancelled = {{u"n", u""}, {u"ni", u""}, {u"", u""}};
    const struct {
        const char* what;
        const char* box;
        const char* start;
        int selStart;  // or kTab
        const std::vector<Step>& steps;
        const char* text;
        int caret, selected;
    } rows[] = {
        {"pinyin over a Tab selection", "Edit1", "40000", kTab, pinyin, "40000", 0, 5},
        {"pinyin at the caret", "Edit1", "40000", 5, pinyin, "40000", 5, 0},
        {"digit over a Tab selection", "Edit1", "40000", kTab, digit, "5", 1, 0},
        {"digit at the caret", "Edit1", "40000", 5, digit, "400005", 6, 0},
        {"cancelled over a Tab selection", "Edit1", "40000", kTab, cancelled, "40000", 0, 5},
        {"cancelled at the caret", "Edit1", "40000", 2, cancelled, "40000", 2, 0},
        {"pinyin over a Tab selection, two-character box", "Edit11", "42", kTab, pinyin, "42", 0, 2},
        {"pinyin at the caret, two-character box", "Edit11", "42", 2, pinyin, "42", 2, 0},
        {"digit over a Tab selection, two-character box", "Edit11", "42", kTab, digit, "5", 1, 0},
        {"digit at the caret of a full two-character box", "Edit11", "42", 2, digit, "42", 2, 0},
        {"digit at the caret, two-character box with room", "Edit11", "4", 1, digit, "45", 2, 0},
        {"cancelled over a Tab selection, two-character box", "Edit11", "42", kTab, cancelled, "42", 0, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        forms::Edit& target = box(row.box);
        prepare(target, row.start, row.selStart, 0);
        const QString before = target.text();
        const int selStart = target.selStart(), selLength = target.selLength();
        QStringList changes;
        const QMetaObject::Connection watch = QObject::connect(
            &target, &QLineEdit::textChanged, [&](const QString& text) { changes.push_back(text); });
        for (const Step& step : row.steps) {
            QInputMethodEvent event(QString::fromUtf16(step.preedit), {});
            event.setCommitString(QString::fromUtf16(step.commit));
            QApplication::sendEvent(&target, &event);
            if (*step.commit == 0) {
                EXPECT_EQ(target.text(), before) << "composing";
                EXPECT_EQ(target.selStart(), selStart);
                EXPECT_EQ(target.selLength(), selLength);
                EXPECT_TRUE(changes.isEmpty()) << changes.join('|').toStdString();
            }
        }
        QObject::disconnect(watch);
        EXPECT_EQ(target.text().toStdString(), row.text);
        EXPECT_EQ(target.selStart(), row.caret);
        EXPECT_EQ(target.selLength(), row.selected);
        if (target.text() == before) {
            EXPECT_TRUE(changes.isEmpty()) << changes.join('|').toStdString();
        }
    }
}

// Where the jade boxes take a key their own change handlers rewrite the text, so the verdict is read
// from the key-press handler itself.
TEST_F(FiltersFixture, JadeBoxesLetThroughWhatTheirFiltersAllow) {
    const struct {
        const char* box;
        int selStart;
        int selLength;
        char16_t key;
        char16_t after;
    } keys[] = {
        {"Edit42", 1, 1, u'5', u'5'}, {"Edit42", 2, 0, 8, 8},    {"Edit42", 2, 0, u'5', 0},
        {"Edit43", 1, 0, u'5', u'5'}, {"Edit43", 1, 0, u'0', 0}, {"Edit44", 0, 3, u'0', u'0'},
        {"Edit44", 3, 0, u'7', u'7'}, {"Edit44", 0, 0, u'0', 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string(k.box) + " key " + std::to_string(static_cast<int>(k.key)));
        forms::Edit& target = box(k.box);
        target.setSelection(k.selStart, k.selLength);
        char16_t key = k.key;
        if (std::string_view(k.box) == "Edit44")
            form.Edit44KeyPress(target, key);
        else
            form.Edit43KeyPress(target, key);
        EXPECT_EQ(key, k.after);
    }
}

}  // namespace
