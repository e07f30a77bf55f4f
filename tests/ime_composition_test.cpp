// An input method composing into the window's boxes, end to end: ibus with its pinyin engine on a private
// X server, keys pressed and released as separate XTest requests by an X client of the test's own
// (tests/ibus_composition.sh brings the input method up and runs this binary with Qt's ibus module).
#include <QApplication>
#include <QInputMethodEvent>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include "Unit1.h"
#include "desktop/null_desktop.h"
#include "forms/edit.h"
#include "support/x11_player.h"

namespace {

constexpr xcb_keysym_t kShiftL = 0xffe1, kTab = 0xff09, kSpace = 0x20;

// What an input method sends a box, and every change of its text.
struct Watch : QObject {
    explicit Watch(forms::Edit& box) {
        box.installEventFilter(this);
        connect(&box, &QLineEdit::textChanged, this,
                [this](const QString& text) { changes.push_back(text); });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(event);
            preedits.push_back(im->preeditString());
            commits.push_back(im->commitString());
        }
        return false;
    }
    // A composition is under way: the last pre-edit the box was sent is not empty.
    bool composing() const { return !preedits.isEmpty() && !preedits.last().isEmpty(); }
    // Everything committed so far, in one.
    QString committed() const { return commits.join(QString()); }
    QStringList preedits, commits, changes;
};

TEST(InputMethodComposition, PinyinOverATabSelectionAndAtACaretLeavesTheDigitBoxAsItWas) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    desktop::NullDesktop noHotKeys;
    TForm1 form(&noHotKeys);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto& edit1 = *form.findChild<forms::Edit*>(QStringLiteral("Edit1"));
    auto& edit2 = *form.findChild<forms::Edit*>(QStringLiteral("Edit2"));
    Watch watch(edit1);
    support::Player keys;

    edit2.setFocus();
    keys.chord({kShiftL, kTab});
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit1.hasFocus(); }));
    ASSERT_EQ(edit1.selLength(), 5) << "Shift+Tab selects the whole text";

    // The engine answers the first key only once it has loaded: give it time. What the pre-edit shows
    // (the letters, or the likeliest ideograph) is the engine's choice.
    keys.chord({'n'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.composing(); }, 20000))
        << "no composition from the input method";
    const qsizetype afterN = watch.preedits.size();
    keys.chord({'i'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.preedits.size() > afterN && watch.composing(); }, 5000));
    EXPECT_EQ(edit1.text(), "40000") << "while composing";
    EXPECT_EQ(edit1.selStart(), 0);
    EXPECT_EQ(edit1.selLength(), 5);
    if (const QByteArray dir = qgetenv("IME_SHOT_DIR"); !dir.isEmpty())
        form.grab().save(QString::fromLocal8Bit(dir) + "/composing_over_selection.png");

    keys.chord({kSpace});
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.committed() == QString::fromUtf8("你"); }, 5000))
        << "commits seen: " << watch.commits.join('|').toStdString();
    QTest::qWait(100);
    EXPECT_EQ(edit1.text(), "40000") << "the ideograph is no digit";
    EXPECT_EQ(edit1.selStart(), 0);
    EXPECT_EQ(edit1.selLength(), 5);
    EXPECT_TRUE(watch.changes.isEmpty()) << watch.changes.join('|').toStdString();

    // Digits still go in under the input method, over the selection.
    keys.chord({'5'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit1.text() == "5"; }, 5000)) << edit1.text().toStdString();

    // At a bare caret the composition is drawn there and the commit is swallowed just the same.
    watch.commits.clear();
    watch.changes.clear();
    keys.chord({'n'});
    keys.chord({'i'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.composing(); }, 5000));
    EXPECT_EQ(edit1.text(), "5");
    if (const QByteArray dir = qgetenv("IME_SHOT_DIR"); !dir.isEmpty())
        form.grab().save(QString::fromLocal8Bit(dir) + "/composing_at_caret.png");
    keys.chord({kSpace});
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.committed() == QString::fromUtf8("你"); }, 5000))
        << "commits seen: " << watch.commits.join('|').toStdString();
    QTest::qWait(100);
    EXPECT_EQ(edit1.text(), "5");
    EXPECT_EQ(edit1.displayText(), "5") << "no composition left on the screen";
    EXPECT_TRUE(watch.changes.isEmpty()) << watch.changes.join('|').toStdString();
}

}  // namespace
