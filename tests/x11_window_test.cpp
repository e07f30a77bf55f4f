// The window on a real X server under a real window manager (Xvfb and openbox; skipped where either is
// missing): where it first shows, frame included; the focus as the player's clicks and keys move it
// between the pages; the message boxes over the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "forms/dialogs.h"
#include "forms/edit.h"
#include "support/x11_player.h"
#include "support/x11_session.h"

namespace {

// The player's hands, clicking where a person would.
void clickAt(support::Player& hands, QPoint global) {
    hands.moveTo(static_cast<std::int16_t>(global.x()), static_cast<std::int16_t>(global.y()));
    hands.click(1);
}
void clickOn(support::Player& hands, const QWidget& widget) {
    clickAt(hands, widget.mapToGlobal(widget.rect().center()));
}

// A property of a window as the window manager reads it: its 32-bit values.
std::vector<std::uint32_t> property(const std::string& display, xcb_window_t window, const char* name) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    std::vector<std::uint32_t> values;
    if (atom != nullptr) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr);
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return values;
}

xcb_window_t rootWindow(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_disconnect(connection);
    return root;
}

xcb_atom_t atomNamed(const std::string& display, const char* name) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    xcb_disconnect(connection);
    return atom;
}

// A window of fixed size asks for no maximise button and no maximising (the Motif hints' decorations
// and functions), and the window manager allows none. (openbox 3.6 still draws its maximise button on
// every window whose size is fixed, a plain X window without any hints included; a click on it does
// nothing.)
void expectNoMaximise(const std::string& display, std::uint32_t window) {
    constexpr std::uint32_t kFunctionsGiven = 1, kDecorationsGiven = 2, kMaximiseFunction = 0x10,
                            kMaximiseDecoration = 0x40;
    const std::vector<std::uint32_t> motif = property(display, window, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_TRUE(motif[0] & kFunctionsGiven);
    EXPECT_FALSE(motif[1] & kMaximiseFunction);
    EXPECT_TRUE(motif[0] & kDecorationsGiven);
    EXPECT_FALSE(motif[2] & kMaximiseDecoration);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !property(display, window, "_NET_WM_ALLOWED_ACTIONS").empty(); }));
    const std::vector<std::uint32_t> allowed = property(display, window, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        EXPECT_EQ(std::count(allowed.begin(), allowed.end(), atomNamed(display, action)), 0) << action;
}

class X11Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_session = std::make_unique<support::X11Session>();
        // From here on this process's DISPLAY names the session's display.
        if (!s_session->start(true, "x11_window_test"))
            s_session.reset();
    }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override {
        if (!s_session)
            GTEST_SKIP() << "Xvfb is not installed (or did not start)";
        if (!s_session->managed())
            GTEST_SKIP() << "openbox is not installed (or did not start)";
    }

    static inline std::unique_ptr<support::X11Session> s_session;
};

TEST_F(X11Window, TheWholeWindowFrameIncludedFirstShowsCentredOnTheWorkArea) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, support::kExposedWithinMs));
    // The frame is known once the manager has framed the window; then the window is placed again.
    const QRect area = form.screen()->availableGeometry();
    const auto centred = [&] {
        const QRect frame = form.frameGeometry();
        return frame != form.geometry() && std::abs(frame.center().x() - area.center().x()) <= 1 &&
               std::abs(frame.center().y() - area.center().y()) <= 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, 10000));
    const QRect frame = form.frameGeometry();
    EXPECT_GT(frame.height(), form.height()) << "framed, with a title bar";
    EXPECT_NEAR(frame.left() - area.left(), area.right() - frame.right(), 1);
    EXPECT_NEAR(frame.top() - area.top(), area.bottom() - frame.bottom(), 1);
    EXPECT_EQ(form.size(), QSize(563, 310)) << "the client area keeps its size";
    expectNoMaximise(s_session->displayName(), static_cast<std::uint32_t>(form.winId()));
    // The window carries the program's icon, 64 by 64, not the window manager's default (openbox gives a
    // window without one a 48 by 48 icon of its own).
    std::vector<std::uint32_t> icon;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        icon = property(s_session->displayName(), static_cast<std::uint32_t>(form.winId()), "_NET_WM_ICON");
        return !icon.empty();
    }));
    ASSERT_GE(icon.size(), 2u + 64u * 64u);
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);

    // A move by the user afterwards stays where the user put it.
    QTest::qWait(300);
    form.move(frame.topLeft() + QPoint(40, 30));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form.frameGeometry().topLeft() == frame.topLeft() + QPoint(40, 30); }));
    QTest::qWait(300);
    EXPECT_EQ(form.frameGeometry().topLeft(), frame.topLeft() + QPoint(40, 30));
}

std::map<std::string, std::string> boxTexts(const TForm1& form) {
    std::map<std::string, std::string> texts;
    for (const forms::Edit* box : form.findChildren<forms::Edit*>())
        texts[box->objectName().toStdString()] = box->text().toStdString();
    return texts;
}

// The player clicks into a box, then on another page's tab, and types: the focus went to the tab bar
// with the click, so no box takes the digits, and the arrow keys move between the pages. For each
// ordered pair of pages.
TEST_F(X11Window, AClickOnATabTakesTheFocusFromTheBoxSoTypingChangesNoBox) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000));
    auto& pages = *form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QTabBar& bar = *pages.tabBar();
    support::Player hands(s_session->displayName());
    // Each click a little aside of the last: two clicks on one spot within the interval are a double
    // click, which a tab bar takes for no change of page.
    int clicks = 0;
    const auto clickTab = [&](int index) {
        const int aside =
            (clicks++ % 2 == 0 ? -1 : 1) * 2 * QApplication::styleHints()->mouseDoubleClickDistance();
        clickAt(hands, bar.mapToGlobal(bar.tabRect(index).center() + QPoint(aside, 0)));
        return QTest::qWaitFor([&] { return pages.currentIndex() == index; });
    };
    // An input box of each page, holding a text whose caret a click leaves inside it.
    const char* const boxes[] = {"Edit1", "Edit9", "Edit39", "Edit44"};
    for (int from = 0; from < pages.count(); ++from)
        for (int to = 0; to < pages.count(); ++to) {
            if (from == to)
                continue;
            SCOPED_TRACE("from page " + std::to_string(from) + " to page " + std::to_string(to));
            ASSERT_TRUE(clickTab(from));
            auto& box = *form.findChild<forms::Edit*>(QString::fromLatin1(boxes[from]));
            if (box.text().isEmpty())
                box.setText(QStringLiteral("40"));
            clickOn(hands, box);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
            const std::map<std::string, std::string> before = boxTexts(form);

            ASSERT_TRUE(clickTab(to));
            EXPECT_TRUE(bar.hasFocus());
            hands.tapKey(XK_5);
            hands.tapKey(XK_1);
            // An arrow moves to the neighbouring page; once it has, the digits typed before it were handled.
            const int next = to + 1 < pages.count() ? to + 1 : to - 1;
            hands.tapKey(next > to ? XK_Right : XK_Left);
            EXPECT_TRUE(QTest::qWaitFor([&] { return pages.currentIndex() == next; }))
                << "the arrow keys change the page";
            EXPECT_EQ(boxTexts(form), before) << "no box took the digits";
        }
}

// The player turns the mouse wheel over the tab row (buttons 4 and 5, as the X server hands a wheel
// to its clients), over each tab: the page stays. A click on a tab still changes it afterwards.
TEST_F(X11Window, TheWheelOverTheTabsChangesNoPage) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000));
    auto& pages = *form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QTabBar& bar = *pages.tabBar();
    support::Player hands(s_session->displayName());
    int wheels = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            *count += event->type() == QEvent::Wheel;
            return false;
        }
    } counter(&wheels);
    QApplication::instance()->installEventFilter(&counter);
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        for (const std::uint8_t button : {std::uint8_t{4}, std::uint8_t{5}}) {
            SCOPED_TRACE("page " + std::to_string(page) + ", button " + std::to_string(button));
            for (int over = 0; over < pages.count(); ++over) {
                const QPoint at = bar.mapToGlobal(bar.tabRect(over).center());
                const int before = wheels;
                hands.moveTo(static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()));
                hands.click(button);
                ASSERT_TRUE(QTest::qWaitFor([&] { return wheels > before; })) << "the wheel reached us";
                EXPECT_EQ(pages.currentIndex(), page);
            }
        }
    }
    QApplication::instance()->removeEventFilter(&counter);
    clickAt(hands, bar.mapToGlobal(bar.tabRect(2).center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages.currentIndex() == 2; }));
}

// Ctrl+Tab from a box changes the page by the keyboard; Qt then puts the focus into the new page itself.
// A box that gets it this way has its whole text selected, as entering by Tab leaves it: the next digit
// replaces what the player sees instead of joining it.
TEST_F(X11Window, AFocusThePageChangePutsIntoABoxSelectsItsWholeText) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000));
    auto& pages = *form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    support::Player hands(s_session->displayName());
    auto& box = *form.findChild<forms::Edit*>(QStringLiteral("Edit1"));
    clickOn(hands, box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
    hands.chord({XK_Control_L, XK_Tab});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.currentIndex() == 1; }));
    auto* entered = qobject_cast<forms::Edit*>(QApplication::focusWidget());
    ASSERT_NE(entered, nullptr) << "Qt moved the focus into a box of the new page";
    EXPECT_EQ(entered->selectedText(), entered->text()) << entered->objectName().toStdString();
}

// A box the window opens is transient for it, so the window manager keeps it above the window: a click
// on the window (the player looking for the game behind) leaves the box on top, and the program does
// not look frozen. It carries the program's icon and a plain 确定 button.
TEST_F(X11Window, AMessageBoxIsOwnedByTheWindowAndStaysOverItAfterAClickOnIt) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000));
    support::Player hands(s_session->displayName());
    const std::string& display = s_session->displayName();
    const auto window = static_cast<std::uint32_t>(form.winId());
    std::vector<std::uint32_t> transientFor, icon;
    bool plainButton = false, aboveBefore = false, aboveAfter = false, clicked = false;
    const auto above = [&](std::uint32_t box) {
        const std::vector<std::uint32_t> stacking =
            property(display, rootWindow(display), "_NET_CLIENT_LIST_STACKING");  // bottom to top
        const auto boxAt = std::find(stacking.begin(), stacking.end(), box);
        const auto windowAt = std::find(stacking.begin(), stacking.end(), window);
        return boxAt != stacking.end() && windowAt != stacking.end() && boxAt > windowAt;
    };
    QElapsedTimer sinceClick;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        const auto boxWindow = static_cast<std::uint32_t>(box->winId());
        if (!clicked) {
            if (!above(boxWindow))
                return;  // not yet managed
            aboveBefore = true;
            transientFor = property(display, boxWindow, "WM_TRANSIENT_FOR");
            icon = property(display, boxWindow, "_NET_WM_ICON");
            plainButton = box->button(QMessageBox::Ok)->icon().isNull();
            expectNoMaximise(display, boxWindow);
            // On the window, away from the box.
            clickAt(hands, form.mapToGlobal(QPoint(8, form.height() - 8)));
            clicked = true;
            sinceClick.start();
        } else if (sinceClick.elapsed() > 700) {
            aboveAfter = above(boxWindow);
            box->accept();
        }
    });
    poll.start(20);
    forms::showMessage(QString::fromUtf8("请输入背包内工具总数"));
    ASSERT_TRUE(aboveBefore);
    EXPECT_EQ(transientFor, std::vector<std::uint32_t>{window});
    EXPECT_TRUE(aboveAfter) << "a click on the window buried the box";
    EXPECT_FALSE(icon.empty()) << "the program's icon";
    EXPECT_TRUE(plainButton);
}

}  // namespace
