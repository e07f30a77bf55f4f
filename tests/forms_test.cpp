// The component layer on real widgets: change events, length limit, key-press filtering, input-method
// text, Tab entry, timers, the error guard and the boxes.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "forms/dialogs.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "look/caption_layout.h"
#include "look/hot_track.h"
#include "look/look.h"
#include "look/wine_fonts.h"
#include "runtime/errors.h"
#include "shell/control_characters.h"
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
        if (key == u'x' || key == shell::kCtrlV)
            key = 0;
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClicks(edit, "axb");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // swallowed: nothing pasted
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Left);  // no character: not seen
    const std::vector<int> expected{'a',           'x',          'b', shell::kCtrlV, shell::kBackspace,
                                    shell::kCtrlA, shell::kEnter};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(edit->text(), "a");
}

TEST_F(EditFixture, ContextMenuPasteBypassesTheKeyFilterButKeepsTheLimit) {
    edit->setLengthLimit(3);
    edit->onKeyPress([](forms::Edit&, char16_t& key) { key = 0; });
    QGuiApplication::clipboard()->setText(QStringLiteral("9x765"));
    EXPECT_TRUE(support::triggerContextMenuAction(*edit, QStringLiteral("edit-paste")));
    EXPECT_EQ(edit->text(), "9x7");
}

TEST_F(EditFixture, ContextMenuIsChineseAndAFilteredBoxNamesNoShortcutItSwallows) {
    edit->onKeyPress([](forms::Edit&, char16_t& key) {
        if (key != shell::kBackspace && (key < u'0' || key > u'9'))
            key = 0;
    });
    edit->setText(QStringLiteral("123"));
    const QStringList filtered = support::contextMenuTexts(*edit);
    EXPECT_EQ(filtered, QStringList({QString::fromUtf8("撤消(&U)"), QString::fromUtf8("重做(&R)"),
                                     QString::fromUtf8("剪切(&T)"), QString::fromUtf8("复制(&C)"),
                                     QString::fromUtf8("粘贴(&P)"), QString::fromUtf8("删除"),
                                     QString::fromUtf8("全选")}));

    // The entries do what they did: select all and copy through the menu.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(support::triggerContextMenuEntry(*edit, QString::fromUtf8("全选")));
    EXPECT_TRUE(support::triggerContextMenuEntry(*edit, QString::fromUtf8("复制(&C)")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "123");

    // A box without a filter takes the shortcuts, and its menu names them.
    other->setReadOnly(true);
    other->setText(QStringLiteral("45"));
    const QStringList readOnly = support::contextMenuTexts(*other);
    ASSERT_EQ(readOnly.size(), 2);
    EXPECT_TRUE(readOnly[0].startsWith(QString::fromUtf8("复制(&C)\t"))) << readOnly[0].toStdString();
    EXPECT_TRUE(readOnly[1].startsWith(QString::fromUtf8("全选\t"))) << readOnly[1].toStdString();
}

TEST_F(EditFixture, WrittenTextShowsFromItsStartAndTheChangeHandlerSeesTheCaretThere) {
    edit->setFixedWidth(40);
    int caretSeen = -1;
    edit->onChange([&](forms::Edit& box) { caretSeen = box.cursorPosition(); });
    edit->setText(QStringLiteral("1.17283949561729E15"));
    EXPECT_EQ(caretSeen, 0);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(edit->hasSelectedText());
    // A handler that puts the caret at the end keeps it there.
    edit->onChange([](forms::Edit& box) { box.setCaretToEnd(); });
    edit->setText(QStringLiteral("2.5E15"));
    EXPECT_EQ(edit->cursorPosition(), 6);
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

// Keys as the platform delivers them, text included: whatever modifiers are held, no key puts text into the
// box except through the key-press handler and the length limit. Alt and the Windows key make a shortcut
// that types nothing; Ctrl+Alt is AltGr as Windows reports it, and what AltGr types is typed.
TEST_F(EditFixture, KeysWithModifiersTypeOnlyThroughTheHandlerAndTheLimit) {
    const struct {
        const char* what;
        const char* start;
        int lengthLimit;  // 0: none
        int selStart, selLength;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
        std::vector<int> seen;  // what the handler was given
        const char* after;
    } rows[] = {
        {"Alt+letter", "40000", 0, 5, 0, Qt::Key_A, Qt::AltModifier, u"a", {}, "40000"},
        {"Alt+digit", "42", 2, 2, 0, Qt::Key_5, Qt::AltModifier, u"5", {}, "42"},
        {"Alt+Shift+digit",
         "42",
         2,
         0,
         2,
         Qt::Key_Percent,
         Qt::AltModifier | Qt::ShiftModifier,
         u"%",
         {},
         "42"},
        {"Windows key+digit", "42", 2, 2, 0, Qt::Key_5, Qt::MetaModifier, u"5", {}, "42"},
        {"Alt+Backspace is no undo", "8.25", 0, 4, 0, Qt::Key_Backspace, Qt::AltModifier, u"", {}, "8.25"},
        {"AltGr on Windows: a typed character",
         "4",
         2,
         1,
         0,
         Qt::Key_5,
         Qt::ControlModifier | Qt::AltModifier,
         u"5",
         {u'5'},
         "45"},
        {"AltGr character the filter swallows",
         "4",
         2,
         1,
         0,
         Qt::Key_E,
         Qt::ControlModifier | Qt::AltModifier,
         u"\u20AC",
         {0x20AC},
         "4"},
        {"AltGr on X11: a level of the key",
         "4",
         2,
         1,
         0,
         Qt::Key_E,
         Qt::GroupSwitchModifier,
         u"\u20AC",
         {0x20AC},
         "4"},
        {"AltGr character within the limit",
         "42",
         2,
         2,
         0,
         Qt::Key_5,
         Qt::ControlModifier | Qt::AltModifier,
         u"5",
         {u'5'},
         "42"},
        {"two UTF-16 units, one by one",
         "4",
         2,
         1,
         0,
         Qt::Key_unknown,
         Qt::NoModifier,
         u"\U0001F600",
         {0xD83D, 0xDE00},
         "4"},
        {"an uncombined dead key, one by one",
         "4",
         2,
         1,
         0,
         Qt::Key_5,
         Qt::NoModifier,
         u"\u00B45",
         {0xB4, u'5'},
         "45"},
        {"Ctrl+Backspace deletes one character",
         "8.25",
         0,
         4,
         0,
         Qt::Key_Backspace,
         Qt::ControlModifier,
         u"",
         {shell::kBackspace},
         "8.2"},
        {"Ctrl+H deletes one character",
         "8.25",
         0,
         4,
         0,
         Qt::Key_H,
         Qt::ControlModifier,
         u"\b",
         {shell::kBackspace},
         "8.2"},
        {"Ctrl+Backspace deletes the selection",
         "8.25",
         0,
         1,
         2,
         Qt::Key_Backspace,
         Qt::ControlModifier,
         u"",
         {shell::kBackspace},
         "85"},
        {"Ctrl+H deletes the selection",
         "8.25",
         0,
         0,
         2,
         Qt::Key_H,
         Qt::ControlModifier,
         u"\b",
         {shell::kBackspace},
         "25"},
        {"Shift+Backspace",
         "8.25",
         0,
         4,
         0,
         Qt::Key_Backspace,
         Qt::ShiftModifier,
         u"",
         {shell::kBackspace},
         "8.2"},
        {"keypad digit", "4", 2, 1, 0, Qt::Key_5, Qt::KeypadModifier, u"5", {u'5'}, "45"},
        {"Ctrl+keypad digit types nothing",
         "4",
         2,
         1,
         0,
         Qt::Key_5,
         Qt::ControlModifier | Qt::KeypadModifier,
         u"5",
         {},
         "4"},
        {"AltGr with two UTF-16 units",
         "4",
         2,
         1,
         0,
         Qt::Key_unknown,
         Qt::ControlModifier | Qt::AltModifier,
         u"\U0001F600",
         {0xD83D, 0xDE00},
         "4"},
    };
    std::vector<int> seen;
    bool swallowBackspace = false;
    edit->onKeyPress([&](forms::Edit&, char16_t& key) {
        seen.push_back(key);
        const bool digit = key >= u'0' && key <= u'9';
        if (!(digit || (key == shell::kBackspace && !swallowBackspace)))
            key = 0;
    });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        edit->setLengthLimit(row.lengthLimit);
        edit->setText(QString::fromLatin1(row.start));
        edit->setSelection(row.selStart, row.selLength);
        seen.clear();
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, QString::fromUtf16(row.text));
        QApplication::sendEvent(edit, &press);
        EXPECT_EQ(seen, row.seen);
        EXPECT_EQ(edit->text().toStdString(), row.after);
    }

    // A swallowed Ctrl+H or Ctrl+Backspace deletes nothing.
    swallowBackspace = true;
    edit->setText(QStringLiteral("8.25"));
    edit->setCaretToEnd();
    for (const Qt::Key key : {Qt::Key_H, Qt::Key_Backspace}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier,
                        key == Qt::Key_H ? QStringLiteral("\b") : QString());
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), "8.25");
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
    support::ModalCatcher catcher;
    edit->setText(QStringLiteral("bad"));
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].title, "Title");
    EXPECT_EQ(catcher.boxes()[0].text, "'bad' is not a valid floating point value.");
    EXPECT_EQ(catcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(catcher.boxes()[0].buttons, 1);
    edit->setCaretToEnd();
    QTest::keyClick(edit, Qt::Key_1);
    EXPECT_EQ(edit->text(), "bad1");
}

// Runs open(), which opens a modal box, and hands the box to look the first time a poll finds it shown;
// the box is then closed, if look left it open. False when no box was seen.
bool whileBoxShown(const std::function<void()>& open, const std::function<void(QMessageBox&)>& look) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (!seen) {
            seen = true;
            look(*box);
        }
        if (box->isVisible())
            box->reject();
    });
    poll.start(5);
    open();
    return seen;
}

// The box has a fixed frame, is as wide as the title bar needs for the application title, and Enter
// presses its one button.
TEST(MessageBox, FixedFrameWideAsItsTitleAndEnterPressesItsButton) {
    forms::setApplicationTitle(QString::fromUtf8("岚砂理财计算器[青橙版 ]  by 【石榴坡 青石巷巷主】 v 2.1"));
    bool closedByEnter = false;
    int width = 0, titleWidth = 0;
    Qt::WindowFlags flags;
    const bool seen =
        whileBoxShown([] { forms::showMessage(QString::fromUtf8("短")); },
                      [&](QMessageBox& box) {
                          width = box.width();
                          flags = box.windowFlags();
                          QFont font = QApplication::font("QMdiSubWindowTitleBar");
                          font.setBold(true);
                          // The caption in a bold title-bar font, and beside it at least an
                          // icon and the close and minimise buttons, each no narrower than a
                          // line of that font is high.
                          const QFontMetrics metrics(font);
                          titleWidth = metrics.horizontalAdvance(box.windowTitle()) + 3 * metrics.height();
                          QTest::keyClick(&box, Qt::Key_Return);
                          closedByEnter = !box.isVisible();
                      });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(closedByEnter);
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_GT(width, titleWidth);
}

// What a box shows while it is open, read by a poll of the modal widget; the box is then closed.
struct OpenBox {
    bool seen = false;
    QSize size;
    QFont font;
    QString shown;    // the text its label draws
    QRect shownRect;  // where that label lies in the box
    QString text;     // the box's own text, as screen readers and tests read it
};

OpenBox whileOpen(const std::function<void()>& open) {
    OpenBox result;
    result.seen = whileBoxShown(open, [&](QMessageBox& box) {
        result.size = box.size();
        result.font = box.font();
        result.text = box.text();
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("messageText"))) {
            result.shown = label->text();
            result.shownRect = label->geometry();
        }
    });
    return result;
}

// The program's window as a box's owner: its size and font, shown and in front.
bool shownAsOwner(QWidget& window) {
    window.resize(563, 310);
    look::applyWindowFont(window, 11);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return true;
}

// A box is drawn at the window's scale, whatever size the desktop gives the application's font (a
// platform theme's font setting, Xft.dpi 120): its text and button in the window's font, and the same
// size as when the application's font is the usual one.
TEST(MessageBox, TakesTheScaleOfTheWindowThatOwnsItNotOfTheDesktopsFont) {
    forms::setApplicationTitle(QString::fromUtf8("岚砂理财计算器[青橙版 ]  by 【石榴坡 青石巷巷主】 v 2.1"));
    QWidget window;
    ASSERT_TRUE(shownAsOwner(window));
    const QFont usual = QApplication::font();
    // The title bar is the window manager's, drawn in its own font: it stays as it is.
    const QFont titleBar = QApplication::font("QMdiSubWindowTitleBar");
    QApplication::setFont(titleBar, "QMdiSubWindowTitleBar");
    const QString copied = QString::fromUtf8("已复制到剪切板：还需 606 件");
    const OpenBox atUsual = whileOpen([&] { forms::showMessage(copied); });
    QFont large = usual;
    if (usual.pointSizeF() > 0)
        large.setPointSizeF(usual.pointSizeF() * 1.25);
    else
        large.setPixelSize(usual.pixelSize() * 5 / 4);
    QApplication::setFont(large);  // which drops the title bar's font: it is given again
    QApplication::setFont(titleBar, "QMdiSubWindowTitleBar");
    const OpenBox atLarge = whileOpen([&] { forms::showMessage(copied); });
    QApplication::setFont(usual);
    ASSERT_TRUE(atUsual.seen && atLarge.seen);
    EXPECT_EQ(atLarge.font.pixelSize(), 11);
    EXPECT_EQ(atLarge.font.families(), window.font().families());
    EXPECT_EQ(atLarge.shown, copied);
    EXPECT_EQ(atLarge.size, atUsual.size);
}

// The copy confirmation on a real X server at the resolution the display's Xft.dpi gives: the size it has
// at 96 dpi, as the window that owns it stays at 100 %. box_scale_dpi.sh runs this at Xft.dpi 96 (which
// keeps the size in CALC_BOX_SIZE_FILE) and then at 120, under each platform theme.
TEST(MessageBox, KeepsItsSizeAtTheDisplaysResolution) {
    const QString sizeFile = qEnvironmentVariable("CALC_BOX_SIZE_FILE");
    if (sizeFile.isEmpty())
        GTEST_SKIP() << "box_scale_dpi.sh runs this on an X server at two resolutions";
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(),
              qEnvironmentVariable("CALC_EXPECT_DPI").toDouble())
        << "the display's Xft.dpi is not the one asked for";
    forms::setApplicationTitle(QString::fromUtf8("岚砂理财计算器[青橙版 ]  by 【石榴坡 青石巷巷主】 v 2.1"));
    QWidget window;
    ASSERT_TRUE(shownAsOwner(window));
    const OpenBox box =
        whileOpen([] { forms::showMessage(QString::fromUtf8("已复制到剪切板：还需 606 件")); });
    ASSERT_TRUE(box.seen);
    const QByteArray size =
        QByteArray::number(box.size.width()) + 'x' + QByteArray::number(box.size.height());
    QFile file(sizeFile);
    if (!file.exists()) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(size);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(size.toStdString(), file.readAll().toStdString()) << "the box against its size at 96 dpi";
    EXPECT_EQ(box.font.pixelSize(), 11);
}

// Ten thousand digits pasted into a box: the error box keeps to the window's width, and what it explains
// stays whole; the pasted text gives up its middle. The box's own text is the whole message.
TEST(MessageBox, ALongQuotedTextIsElidedAndTheExplanationStaysWhole) {
    QWidget window;
    ASSERT_TRUE(shownAsOwner(window));
    const QString digits = QString(10000, QLatin1Char('7')) + QStringLiteral("12");
    const QString message =
        QLatin1Char('\'') + digits + QStringLiteral("' is not a valid floating point value");
    struct Row {
        const char* what;
        QString message;
        bool elided;
    };
    const Row rows[] = {
        {"ten thousand digits", message, true},
        {"a short text", QStringLiteral("'12a' is not a valid floating point value"), false},
        {"no quotes", QStringLiteral("Invalid floating point operation"), false},
    };
    for (const Row& row : rows) {
        const OpenBox box = whileOpen([&] { forms::showErrorBox(row.message); });
        ASSERT_TRUE(box.seen) << row.what;
        EXPECT_EQ(box.text, forms::errorBoxText(row.message)) << row.what;
        EXPECT_LE(box.shownRect.right(), box.size.width()) << row.what;
        EXPECT_LE(look::CaptionLayout(box.shown, box.font).size().width(), window.width()) << row.what;
        if (row.elided) {
            EXPECT_TRUE(box.shown.endsWith(QStringLiteral("12' is not a valid floating point value.")))
                << row.what;
            EXPECT_TRUE(box.shown.startsWith(QStringLiteral("'777"))) << row.what;
            EXPECT_EQ(box.shown.count(QChar(0x2026)), 1) << row.what;
            EXPECT_LT(box.shown.size(), 200) << row.what;
            EXPECT_LE(box.size.width(), window.width() + 200) << row.what;
        } else {
            EXPECT_EQ(box.shown, forms::errorBoxText(row.message)) << row.what;
        }
    }
}

// The display's Xft.antialias, as desktop settings write it into the X resources (xrdb).
TEST(FontSmoothing, XftAntialiasIsReadFromTheDisplaysResources) {
    struct Row {
        const char* what;
        const char* resources;
        std::optional<bool> antialias;
    };
    const Row rows[] = {
        {"not set", "Xft.dpi:\t120\nXft.hinting:\t1\n", std::nullopt},
        {"off, as xrdb lists it", "Xft.antialias:\t0\nXft.dpi:\t96\n", false},
        {"on", "Xft.dpi:\t96\nXft.antialias:\t1\n", true},
        {"a word, with blanks", "  Xft.antialias :  False\n", false},
        {"the last one counts", "Xft.antialias:\t1\nXft.antialias:\t0\n", false},
        {"another program's", "XTerm*antialias:\t0\nxft.antialias:\t0\n", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(look::xftAntialias(QByteArray(row.resources)), row.antialias) << row.what;
}

// What the player reads in a box, whichever platform theme Qt runs with (ctest runs this suite again on
// GTK's, message_box_gtk): the message once, in the program's own label, with Qt's label hidden under it,
// and one button that reads 确定, with no icon and no mnemonic; for the plain message and the error box.
TEST(MessageBox, ShowsItsTextOnceAndOnePlainOkButton) {
    forms::setApplicationTitle(QString::fromUtf8("岚砂理财计算器[青橙版 ]  by 【石榴坡 青石巷巷主】 v 2.1"));
    // What the theme itself gives a box's OK button (GTK's: a mnemonic); on GTK's it must not be 确定
    // already, or the run would show nothing.
    {
        QMessageBox plain(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
        const QString themes = plain.button(QMessageBox::Ok)->text();
        std::printf("the platform theme's OK: %s\n", qPrintable(themes));
        if (qEnvironmentVariable("CALC_EXPECT_PLATFORM_THEME") == QLatin1String("gtk3")) {
            ASSERT_NE(themes, QString::fromUtf8("确定")) << "GTK's platform theme is not in effect";
        }
    }
    struct Row {
        const char* what;
        std::function<void()> open;
        QString shown;
    };
    const Row rows[] = {
        {"a message", [] { forms::showMessage(QString::fromUtf8("请输入背包内工具总数")); },
         QString::fromUtf8("请输入背包内工具总数")},
        {"an error", [] { forms::showErrorBox(QStringLiteral("'x' is not a valid integer value")); },
         QStringLiteral("'x' is not a valid integer value.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList texts, labels;
        QStringList buttons;
        bool iconless = true;
        const bool seen = whileBoxShown(row.open, [&](QMessageBox& box) {
            for (const QLabel* label : box.findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty()) {
                    texts << label->text();
                    labels << label->objectName();
                }
            }
            for (const QAbstractButton* button : box.buttons()) {
                buttons << button->text();
                iconless = iconless && button->icon().isNull();
            }
        });
        ASSERT_TRUE(seen);
        EXPECT_EQ(texts, QStringList{row.shown})
            << "labels shown: " << labels.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(labels, QStringList{QStringLiteral("messageText")});
        EXPECT_EQ(buttons, QStringList{QString::fromUtf8("确定")});
        EXPECT_TRUE(iconless) << "the button has an icon";
    }
}

TEST(ErrorBoxText, FullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(forms::errorBoxText("Invalid floating point operation"), "Invalid floating point operation.");
    EXPECT_EQ(forms::errorBoxText("ends with a stop."), "ends with a stop.");
    EXPECT_EQ(forms::errorBoxText("quoted '"), "quoted '");
    EXPECT_EQ(forms::errorBoxText("digit 9"), "digit 9.");
    EXPECT_EQ(forms::errorBoxText(""), "");
}

// The rules of enabling and of the interval, read off when the next tick falls due. Each step counts
// from a moment of its own, so that a step that restarts the period shows it.
TEST(TimerRules, EnablingAndIntervalsKeepOrRestartThePeriod) {
    using std::chrono::milliseconds;
    const forms::Clock::time_point t0 = forms::Clock::now();
    const auto at = [t0](int ms) { return t0 + milliseconds(ms); };
    forms::Timer timer;
    EXPECT_EQ(timer.nextTick(), std::nullopt) << "off at first";
    timer.setInterval(1000, at(0));
    EXPECT_EQ(timer.nextTick(), std::nullopt) << "a disabled timer only stores the interval";
    struct Step {
        const char* name;
        std::function<void()> change;
        std::optional<forms::Clock::time_point> due;
        int interval;
    };
    const Step steps[] = {
        {"enabling starts the period", [&] { timer.setEnabled(true, at(100)); }, at(1100), 1000},
        {"enabling an enabled timer keeps it", [&] { timer.setEnabled(true, at(300)); }, at(1100), 1000},
        {"the same interval keeps it", [&] { timer.setInterval(1000, at(400)); }, at(1100), 1000},
        {"a new interval restarts it", [&] { timer.setInterval(700, at(500)); }, at(1200), 700},
        {"and again from its own moment", [&] { timer.setInterval(900, at(600)); }, at(1500), 900},
        {"disabling stops it", [&] { timer.setEnabled(false, at(700)); }, std::nullopt, 900},
        {"disabling a disabled timer changes nothing", [&] { timer.setEnabled(false, at(800)); },
         std::nullopt, 900},
        {"a disabled timer stores a new interval", [&] { timer.setInterval(2000, at(900)); }, std::nullopt,
         2000},
        {"which the next enabling uses", [&] { timer.setEnabled(true, at(1000)); }, at(3000), 2000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(timer.enabled(), step.due.has_value());
        EXPECT_EQ(timer.nextTick(), step.due);
        EXPECT_EQ(timer.interval(), step.interval);
    }
}

// The ticks come from what nextTick() tells: a new interval that would not reach the event loop leaves a
// timer of an hour silent, and an enabling that restarted the period would postpone the tick for ever.
// Generous waits: these hold on a slow machine.
TEST(TimerRules, TheTicksFollowTheRules) {
    using std::chrono::milliseconds;
    forms::Timer timer;
    int ticks = 0;
    timer.onTick([&] { ++ticks; });
    timer.setInterval(3'600'000);
    timer.setEnabled(true);
    timer.setInterval(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 30'000))
        << "the new interval restarted the period";
    timer.setEnabled(false);

    ticks = 0;
    timer.setInterval(200);
    timer.setEnabled(true);
    const forms::Clock::time_point giveUp = forms::Clock::now() + std::chrono::seconds(30);
    while (ticks == 0 && forms::Clock::now() < giveUp) {
        timer.setEnabled(true);  // already on: the period goes on
        timer.setInterval(200);  // the same interval: the period goes on
        QTest::qWait(20);
    }
    EXPECT_GT(ticks, 0) << "neither kept re-enabling nor the same interval restarted the period";
    timer.setEnabled(false);
}

// The schedule of a chain of timers. The checks hold on a slow machine too: a tick that came more than
// the late margin after its time counts from when it came, and the chain goes on from there.
using std::chrono::milliseconds;

bool onScheduleOrLate(forms::Clock::time_point tick, forms::Clock::time_point due) {
    return tick == due || tick > due + forms::kLateMargin;
}

TEST(TimerSchedule, AChainCountsFromWhenEachTickWasDueNotFromWhenItsHandlerRan) {
    forms::Timer first, second;
    first.setInterval(100);
    second.setInterval(150);
    std::vector<forms::Clock::time_point> firstTicks, secondTicks, arrivals;
    first.onTick([&] {
        arrivals.push_back(forms::Clock::now());
        firstTicks.push_back(first.tickTime());
        std::this_thread::sleep_for(milliseconds(5));  // a handler that takes its time
        if (firstTicks.size() == 2) {
            second.setEnabled(true, first.tickTime());
            first.setEnabled(false);
        }
    });
    second.onTick([&] {
        secondTicks.push_back(second.tickTime());
        second.setEnabled(false);
    });
    const forms::Clock::time_point from = forms::Clock::now() - milliseconds(30);  // just past
    first.setEnabled(true, from);
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondTicks.size() == 1; }, 5000));
    ASSERT_EQ(firstTicks.size(), 2u);
    EXPECT_TRUE(onScheduleOrLate(firstTicks[0], from + milliseconds(100)));
    EXPECT_TRUE(onScheduleOrLate(firstTicks[1], firstTicks[0] + milliseconds(100)))
        << "the handler's 5 ms do not shift the rhythm";
    EXPECT_TRUE(onScheduleOrLate(secondTicks[0], firstTicks[1] + milliseconds(150)));
    for (std::size_t i = 0; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i], firstTicks[i]) << "no tick comes early";
}

TEST(TimerSchedule, TicksMissedWhileTheThreadWasBusyComeAsOne) {
    forms::Timer timer;
    timer.setInterval(100);
    std::vector<forms::Clock::time_point> arrivals, ticks;
    timer.onTick([&] {
        arrivals.push_back(forms::Clock::now());
        ticks.push_back(timer.tickTime());
    });
    timer.setEnabled(true);
    const forms::Clock::time_point busyUntil = forms::Clock::now() + milliseconds(450);
    // Four ticks missed. A sleep may end a little early (Wine's does), so busy means until then for sure.
    while (forms::Clock::now() < busyUntil)
        std::this_thread::sleep_until(busyUntil);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() == 2; }, 5000));
    EXPECT_GE(ticks[0], busyUntil) << "a late tick counts from when it came";
    EXPECT_GE(arrivals[1], ticks[0] + milliseconds(100)) << "one tick, then the rhythm, not a burst";
    timer.setEnabled(false);
}

// Two timers enabled at the same moment, one with half the other's interval: its first tick arms its
// registration anew, so at the second moment the two registrations were armed in the one order or in
// the other, and the event loop wakes whichever it was told to wake first. The ticks of that moment
// still run in the order the timers were enabled.
TEST(TimerSchedule, TicksDueAtTheSameMomentRunInTheOrderTheirTimersWereEnabled) {
    struct Row {
        const char* what;
        int firstInterval, secondInterval;
        std::vector<char> order;
    };
    const Row rows[] = {
        {"the timer enabled first armed last", 60, 120, {'1', '1', '2'}},
        {"the timer enabled first armed first", 120, 60, {'2', '1', '2'}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        forms::Timer first, second;
        first.setInterval(row.firstInterval);
        second.setInterval(row.secondInterval);
        std::vector<char> order;
        const auto record = [&](char which) {
            order.push_back(which);
            if (order.size() == 3) {
                first.setEnabled(false);
                second.setEnabled(false);
            }
        };
        first.onTick([&] { record('1'); });
        second.onTick([&] { record('2'); });
        const forms::Clock::time_point from = forms::Clock::now();
        first.setEnabled(true, from);
        second.setEnabled(true, from);
        ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, 5000));
        EXPECT_EQ(order, row.order);
    }
}

TEST(TimerSchedule, ATickRunByHandIsOnTime) {
    forms::Timer timer;
    forms::Clock::duration age = milliseconds(1);
    timer.onTick([&] { age = timer.tickAge(); });
    timer.tick();
    EXPECT_EQ(age, forms::Clock::duration::zero());
    EXPECT_EQ(timer.tickAge(), forms::Clock::duration::zero()) << "outside a tick";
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

// An auto-size label that does not wrap fits its caption by the window's metrics, whatever the Chinese
// font: lines one Tahoma cell apart, Chinese characters 12 px wide at 11 px and as wide as the pixel size
// from 12 px up; margin and frame come on top.
TEST(LabelFit, AFittedLabelHasTheSizeOfItsCaptionByTheWindowsMetrics) {
    struct Case {
        const char* what;
        const char* caption;
        int pixels;
        bool bold;
        QSize size;
        std::function<void(QLabel&)> setUp;
    };
    const auto none = [](QLabel&) {};
    const Case cases[] = {
        {"11 px: 12-px characters, 13-px lines", "砖金银铜", 11, false, {48, 13}, none},
        {"13 px bold", "计时器", 13, true, {39, 16}, none},
        {"15 px", "对准【】", 15, false, {60, 18}, none},
        {"16 px", "等待计算", 16, false, {64, 19}, none},
        {"19 px, full-width punctuation", "专用。、", 19, false, {76, 23}, none},
        {"parenthesised numbers and ideographic spaces", "材料⑴　⑵", 11, false, {60, 13}, none},
        {"two lines, the widest counts", "材料\r\n数量单价", 11, false, {48, 26}, none},
        {"an empty line between", "生产\r\n\r\n装备", 11, false, {24, 39}, none},
        {"empty", "", 11, false, {0, 13}, none},
        {"9 px, as the clicker's notes shrink", "注意热键", 9, false, {40, 11}, none},
        {"margin", "银", 11, false, {18, 19}, [](QLabel& l) { l.setMargin(3); }},
        {"frame", "金", 11, false, {14, 15}, [](QLabel& l) { l.setFrameStyle(QFrame::Box); }},
        {"contents margins",
         "仙玉",
         11,
         false,
         {28, 19},
         [](QLabel& l) { l.setContentsMargins(1, 2, 3, 4); }},
        {"minimum width", "手", 11, false, {300, 13}, [](QLabel& l) { l.setMinimumWidth(300); }},
    };
    QWidget window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* label = new forms::Label(&window);
        QFont font = label->font();
        font.setPixelSize(c.pixels);
        font.setBold(c.bold);
        label->setFont(font);
        c.setUp(*label);
        label->setCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(label->size(), c.size);
    }
}

// Latin text is measured as Windows measures it: each character's advance in the Latin face (Tahoma)
// rounded to a whole pixel, however the face would place it between pixels: at 11 px its "." is 3.33 px,
// so six of them take 18 px, and the caption below is 70 px wide rather than the 72 of its unrounded sum.
TEST(LabelFit, LatinCharactersAdvanceByWholePixels) {
    QWidget window;
    look::applyWindowFont(window, 11);
    if (QFontInfo(window.font()).family() != QLatin1String("Tahoma"))
        GTEST_SKIP() << "no Tahoma: the widths are Tahoma's";
    auto* label = new forms::Label(&window);
    label->setCaption(QStringLiteral("PageUp 20......"));
    EXPECT_EQ(label->width(), 70);
    label->setCaption(QString::fromUtf8("按PageUp键"));
    EXPECT_EQ(label->width(), 37 + 24);
}

#ifndef Q_OS_WIN
// The files of the Tahoma faces among the fonts registered by the application (fontconfig's own list
// would give a file registered twice once).
std::vector<std::string> registeredTahomaFiles() {
    std::vector<std::string> files;
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == "Tahoma" &&
            FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.emplace_back(reinterpret_cast<const char*>(file));
    }
    return files;
}

// Wine's free Tahoma, where no Tahoma is installed, is registered before the application's first font
// (the tests read the fonts ahead as the program does) and once: the window's font draws its Latin text
// in it, and does not register it a second time for itself.
TEST(WindowFont, TakesWinesTahomaRegisteredOnce) {
    bool wineHasTahoma = false;
    for (const char* folder : look::wine_fonts::kFolders)
        wineHasTahoma = wineHasTahoma || QFileInfo::exists(QString::fromLatin1(folder) + QLatin1Char('/') +
                                                           QLatin1String(look::wine_fonts::kTahoma));
    if (!wineHasTahoma && !QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        GTEST_SKIP() << "no Tahoma on this machine, nor Wine's";
    QWidget window;
    look::applyWindowFont(window, 11);
    EXPECT_EQ(QFontInfo(window.font()).family(), QLatin1String("Tahoma"));
    std::vector<std::string> files = registeredTahomaFiles();
    std::sort(files.begin(), files.end());
    const auto twice = std::adjacent_find(files.begin(), files.end());
    EXPECT_TRUE(twice == files.end()) << "registered twice: " << *twice;
}
#endif

// The rows of a painted label that hold ink (any pixel unlike the one at its top-left corner).
std::vector<int> inkedRows(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// A caption exactly as wide as its wrapping label stays on one line, in its height and in what is
// painted; one pixel narrower and its last word goes to a second line.
TEST(LabelFit, ALineAsWideAsItsLabelStaysWholeAndOnePixelNarrowerWraps) {
    QWidget window;
    window.resize(400, 200);
    QFont font = window.font();
    font.setPixelSize(15);
    const QString caption = QString::fromUtf8("对准【全部制造】按PageUp键");
    auto* unwrapped = new forms::Label(&window);
    unwrapped->setFont(font);
    unwrapped->setCaption(caption);
    const int width = unwrapped->width();
    const int pitch = look::captionMetrics(font).pitch;
    ASSERT_EQ(unwrapped->height(), pitch);

    auto* label = new forms::Label(&window);
    label->setWordWrap(true);
    label->setFont(font);
    label->setGeometry(0, 2 * pitch, width, pitch);
    label->setCaption(caption);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(label->height(), pitch) << "as wide as its label: one line";
    EXPECT_TRUE(label->grab().toImage() == unwrapped->grab().toImage()) << "the whole line painted";

    label->setGeometry(0, 2 * pitch, width - 1, pitch);
    label->setCaption(caption);
    EXPECT_EQ(label->height(), 2 * pitch) << "a pixel narrower: two lines";
    const std::vector<int> rows = inkedRows(*label);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.back(), pitch) << "painted on two lines";
}

}  // namespace

// The hot-track colour the window draws text in: the system's own where it reads on the window's face,
// Windows' default where the system gives one that does not (Wine's light theme).
TEST(HotTrack, TheSystemsColourUnlessItCannotBeReadOnTheFace) {
    const QColor windowsDefault = look::qcolor(look::caption_numbers::kWindowsHotTrack);
    struct Row {
        const char* what;
        QColor system, face, drawn;
    };
    const Row rows[] = {
        {"Windows' default on its face", windowsDefault, QColor(240, 240, 240), windowsDefault},
        {"a palette's blue link", QColor(0, 0, 255), QColor(239, 239, 239), QColor(0, 0, 255)},
        {"a dark theme's light link", QColor(0x99, 0xCC, 0xFF), QColor(0x20, 0x20, 0x20),
         QColor(0x99, 0xCC, 0xFF)},
        {"Wine's light grey", QColor(224, 224, 224), QColor(245, 245, 245), windowsDefault},
        {"the face's own colour", QColor(240, 240, 240), QColor(240, 240, 240), windowsDefault},
        {"no colour at all", QColor(), QColor(240, 240, 240), windowsDefault},
    };
    for (const Row& row : rows)
        EXPECT_EQ(look::readableHotTrack(row.system, row.face), row.drawn) << row.what;
}

// Desktop palettes as Qt hands them over (the light ones of Qt's own style and of Windows, GTK's
// Adwaita dark through Qt's gtk3 platform theme, KDE's Breeze Dark, Windows' high contrast black), the
// colours the window takes on each, and every caption colour's contrast on what it takes.
TEST(Palette, TheDesktopsColoursOnlyWhereEveryCaptionColourReadsOnThem) {
    const auto palette = [](const char* window, const char* base, const char* text, const char* button,
                            const char* link) {
        const QColor face(QString::fromLatin1(button));
        QPalette result(QColor(QString::fromLatin1(text)), face, face.lighter(), face.darker(),
                        face.darker(120), QColor(QString::fromLatin1(text)), Qt::white,
                        QColor(QString::fromLatin1(base)), QColor(QString::fromLatin1(window)));
        result.setColor(QPalette::Link, QColor(QString::fromLatin1(link)));
        return result;
    };
    struct Row {
        const char* what;
        QPalette desktop;
        bool kept;
    };
    const Row rows[] = {
        {"Qt's light Fusion palette", palette("#efefef", "#ffffff", "#000000", "#efefef", "#0000ff"), true},
        {"Windows' light colours", look::classicPalette(), true},
        {"GTK Adwaita dark", palette("#323232", "#242424", "#f0f0f0", "#323232", "#308cc6"), false},
        {"KDE Breeze Dark", palette("#2a2e32", "#1b1e20", "#fcfcfc", "#31363b", "#1d99f3"), false},
        {"Windows high contrast black", palette("#000000", "#000000", "#ffffff", "#000000", "#ffff00"),
         false},
        {"a mid-grey face", palette("#a0a0a0", "#ffffff", "#000000", "#a0a0a0", "#0000ff"), false},
        {"a light face with dark edit boxes", palette("#efefef", "#2b2b2b", "#000000", "#efefef", "#0000ff"),
         false},
        {"a light face with dark buttons", palette("#efefef", "#ffffff", "#000000", "#2b2b2b", "#0000ff"),
         false},
    };
    const char* const names[] = {"blue", "fuchsia", "red", "maroon", "purple", "navy", "hot-track"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QColor link = row.desktop.color(QPalette::Link);
        const QPalette taken = look::readablePalette(row.desktop, link);
        EXPECT_EQ(taken == row.desktop, row.kept);
        if (!row.kept) {
            EXPECT_EQ(taken.color(QPalette::Window), QColor(240, 240, 240));
            EXPECT_EQ(taken.color(QPalette::Base), QColor(Qt::white));
            EXPECT_EQ(taken.color(QPalette::WindowText), QColor(Qt::black));
            EXPECT_EQ(taken.color(QPalette::ButtonText), QColor(Qt::black));
            // A disabled box (the clicker's two numbers while it runs) takes the face's grey, as on
            // Windows, and greys its text; drawn so too.
            EXPECT_EQ(taken.color(QPalette::Disabled, QPalette::Base), QColor(240, 240, 240));
            EXPECT_EQ(taken.color(QPalette::Disabled, QPalette::Text), QColor(109, 109, 109));
            QLineEdit box(QStringLiteral("12"));
            box.setPalette(taken);
            box.setEnabled(false);
            box.resize(60, 21);
            const QImage drawn = box.grab().toImage();
            EXPECT_EQ(drawn.pixelColor(drawn.width() - 6, drawn.height() / 2), QColor(240, 240, 240))
                << "the disabled box's inside";
        }
        EXPECT_GE(look::contrastRatio(taken.color(QPalette::WindowText), taken.color(QPalette::Window)), 4.5);
        const std::vector<QColor> colours = look::fixedCaptionColours(taken, link);
        ASSERT_EQ(colours.size(), std::size(names));
        std::string report;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const double onFace = look::contrastRatio(colours[i], taken.color(QPalette::Window));
            const double onBox = look::contrastRatio(colours[i], taken.color(QPalette::Base));
            char figures[64];
            std::snprintf(figures, sizeof figures, "%s %.2f/%.2f  ", names[i], onFace, onBox);
            report += figures;
            // Fuchsia has 2.75 : 1 on Windows' own face; every other colour has 3 : 1 at least.
            EXPECT_GE(onFace, i == 1 ? 2.7 : 3.0) << names[i];
            EXPECT_GE(onBox, 3.0) << names[i];
        }
        std::printf("%-28s face %s box %s, on face/box: %s\n", row.what,
                    qPrintable(taken.color(QPalette::Window).name()),
                    qPrintable(taken.color(QPalette::Base).name()), report.c_str());
    }
}
