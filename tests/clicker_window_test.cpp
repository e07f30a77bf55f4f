// The clicker on the window, against the fake desktop: hot-key set-up and dispatch, the captures, the
// start's checks and first input, the stop, and the click cycle as a state machine driven tick by tick.
//
// The real timers are kept from ticking (their timer events are swallowed), so the test alone decides
// when a tick happens; enabled(), interval() and the timers' rules stay the real ones. The fake's clock
// advances with the test's seconds and with the clicker's waits, so the recorded calls are a timeline.
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Unit1.h"
#include "desktop/fake_desktop.h"
#include "desktop_log.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "runtime/random.h"
#include "support/log_catcher.h"
#include "support/modal_catcher.h"
#include "support/window_fixture.h"

namespace desktop {
// Readable failure messages for timelines.
void PrintTo(const FakeDesktop::Call& call, std::ostream* out) { *out << call.time << " ms: " << call.what; }
}  // namespace desktop

namespace {

using Call = desktop::FakeDesktop::Call;
using desktop::kVkDelete;
using desktop::kVkHome;
using desktop::kVkInsert;
using desktop::kVkNext;
using desktop::kVkPrior;

const QString kToolCountMessage = QString::fromUtf8("请输入背包内工具总数");
const QString kToolTimeMessage = QString::fromUtf8("请输入消耗一个20耐久工具的时间");
const QString kPositionsMessage = QString::fromUtf8("请先获取完【全部制造】或【背包任意空格】坐标");
const QString kIdleWording =
    QString::fromUtf8("未制造>>看来巷主是比较懒<<\n计时器【方便统计消耗\n20耐久工具时间】：");
const QString kCraftingWording = QString::fromUtf8("计时器-已经开始制造时间：");

// The order in which the three 1-second timers hand over the ticks of one second.
using TickOrder = std::vector<int>;

// A window on its own fake desktop, with its real timers frozen, and the player's moves.
struct Clicker : support::Controls {
    desktop::FakeDesktop desk;
    TForm1 form{&desk};
    support::FrozenTimers frozen;

    Clicker() : Controls(form) {
        frozen.freeze({&timer("Timer1"), &tmr(1), &tmr(2), &tmr(3), &tmr(4), &tmr(5)});
        desk.clearCalls();
    }

    forms::Timer& tmr(int number) const { return timer(QStringLiteral("tmr%1").arg(number)); }

    void press(std::uint32_t key) { ASSERT_TRUE(desk.pressKey(key)) << "key not registered: " << key; }

    void capture(std::uint32_t key, desktop::Point at) {
        desk.placeCursor(at);
        press(key);
    }

    // Positions captured, per-tool time N and tool count M typed; the calls so far forgotten.
    void prepare(const char* n, const char* m, desktop::Point craftAll = {812, 455},
                 desktop::Point bag = {600, 300}) {
        capture(kVkPrior, craftAll);
        capture(kVkNext, bag);
        edit("Edit39").setText(QString::fromLatin1(n));
        edit("Edit40").setText(QString::fromLatin1(m));
        desk.clearCalls();
    }

    // One second of the cycle: each enabled 1-second timer ticks once, in the given order.
    void second(const TickOrder& order = {1, 3, 5}) {
        desk.advance(1000);
        for (int number : order)
            if (tmr(number).enabled())
                tmr(number).tick();
    }

    // The pending renewal falls due after tmr2's interval.
    void renewal() {
        ASSERT_TRUE(timer("tmr2").enabled());
        desk.advance(timer("tmr2").interval());
        timer("tmr2").tick();
    }

    // Runs whole seconds, and each renewal that falls due, until the cycle ends; the seconds it took.
    int runToEnd(const TickOrder& order = {1, 3, 5}) {
        int seconds = 0;
        while (timer("tmr5").enabled() && seconds < 100) {
            second(order);
            ++seconds;
            if (timer("tmr2").enabled())
                renewal();
        }
        return seconds;
    }

    bool cycleTimersOff() {
        return !timer("tmr1").enabled() && !timer("tmr2").enabled() && !timer("tmr3").enabled() &&
               !timer("tmr5").enabled();
    }

    int countOf(const std::string& what) {
        int count = 0;
        for (const Call& call : desk.calls())
            count += call.what == what;
        return count;
    }
};

struct ClickerTest : ::testing::Test, Clicker {
    support::ModalCatcher boxes;
    void SetUp() override { runtime::resetRandomForTesting(); }
};

std::vector<Call> keyOne(std::int64_t at) { return {{at, "keyDown 0x31"}, {at, "keyUp 0x31"}}; }
std::vector<Call> click(std::int64_t at, const char* button, desktop::Point where) {
    const std::string position = std::to_string(where.x) + "," + std::to_string(where.y);
    return {{at, "setCursorPos " + position},
            {at, std::string("mouseDown ") + button},
            {at, std::string("mouseUp ") + button}};
}
void append(std::vector<Call>& calls, const std::vector<Call>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
}

// The colours of the first two hints: the unseeded generator's first six draws of Random(255) are 0, 8,
// 219 and 51, 69, 171, each colour's blue first, then green, then red.
const QColor kFirstHint(219, 8, 0);
const QColor kSecondHint(171, 69, 51);

const QString kWaylandNote = QString::fromUtf8(clicker::kXWaylandNote.data(), clicker::kXWaylandNote.size());

// The rows left free between a note and what lies above, below or beside it on the page.
constexpr int kNoteGap = 2;

// A note of the clicker's page: on the page, red, read by screen readers, its whole text inside it, and
// clear of every other control of the page and of the other notes by the gap: touching is too close.
void expectReadableNote(TForm1& form, const forms::Label& note, const QString& text) {
    auto& page = *form.findChild<QWidget*>(QStringLiteral("ts1"));
    form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentWidget(&page);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(note.parentWidget(), &page);
    EXPECT_EQ(note.caption(), text);
    EXPECT_EQ(note.accessibleName(), text);
    EXPECT_EQ(note.textColor(), QColor(Qt::red));
    EXPECT_TRUE(note.isVisible());
    EXPECT_TRUE(note.wordWrap());
    EXPECT_GE(note.height(), note.heightForWidth(note.width())) << "the whole text shows";
    EXPECT_TRUE(page.rect().contains(note.geometry())) << "inside the page";
    for (QObject* child : page.children()) {
        auto* other = qobject_cast<QWidget*>(child);
        if (other == nullptr || other == &note || other->isHidden())
            continue;
        EXPECT_FALSE(
            other->geometry().adjusted(-kNoteGap, -kNoteGap, kNoteGap, kNoteGap).intersects(note.geometry()))
            << note.objectName().toStdString() << " is within " << kNoteGap << " px of "
            << other->objectName().toStdString();
    }
}

// ---- set-up and dispatch ----

TEST(ClickerSetUp, FormCreateAddsFiveAtomsThenRegistersTheKeysInOrder) {
    desktop::FakeDesktop desk;
    desk.holdElsewhere(kVkHome);  // another program holds Home: not reported, the rest works
    TForm1 form(&desk);
    const support::Controls controls(form);
    const std::vector<std::string> expected = {
        "addGlobalAtom 0 -> 0xC000",       "addGlobalAtom 1 -> 0xC001",
        "addGlobalAtom 2 -> 0xC002",       "addGlobalAtom 3 -> 0xC003",
        "addGlobalAtom 4 -> 0xC004",       "registerHotKey 0xC000 0x00 0x21",
        "registerHotKey 0xC001 0x00 0x22", "registerHotKey 0xC002 0x00 0x2D",
        "registerHotKey 0xC003 0x00 0x2E", "registerHotKey 0xC004 0x00 0x24 failed"};
    std::vector<std::string> seen;
    for (const Call& call : desk.calls())
        seen.push_back(call.what);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(controls.HotKeyIds(), (std::array<std::int32_t, 5>{0xC000, 0xC001, 0xC002, 0xC003, 0xC004}));
    EXPECT_EQ(controls.ToolTicks(), 0);
    EXPECT_EQ(controls.CycleTicks(), 0);
    EXPECT_EQ(controls.ElapsedTicks(), 0);
    EXPECT_EQ(controls.ClickerState(), clicker::ElapsedWording::NotYetSet);
    EXPECT_FALSE(desk.pressKey(kVkHome));
    EXPECT_TRUE(desk.pressKey(kVkDelete));
    EXPECT_FALSE(desk.pressKey(kVkDelete, 4)) << "Shift+Delete is no hot key";
    EXPECT_EQ(form.findChild<forms::Label*>(QStringLiteral("clickerUnavailable")), nullptr);
}

TEST(ClickerSetUp, KeysEndWithTheWindowAndTwoWindowsStayApart) {
    desktop::FakeDesktop desk;
    {
        TForm1 first(&desk);
        TForm1 second(&desk);  // a second copy gets none of the keys
        desk.placeCursor(desktop::Point{5, 6});
        ASSERT_TRUE(desk.pressKey(kVkPrior));
        EXPECT_EQ(support::control<forms::Edit>(first, "Edit35").text(), "5");
        EXPECT_EQ(support::control<forms::Edit>(second, "Edit35").text(), "");
    }
    EXPECT_FALSE(desk.pressKey(kVkPrior));
}

TEST(ClickerSetUp, WithoutABackEndThePageSaysSoAndNothingIsSent) {
    TForm1 form;
    const auto* note = form.findChild<forms::Label*>(QStringLiteral("clickerUnavailable"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->parentWidget()->objectName(), "ts1");
    EXPECT_FALSE(note->caption().isEmpty());
    expectReadableNote(form, *note, note->caption());
    EXPECT_EQ(form.findChild<forms::Label*>(QStringLiteral("clickerHeldKeys")), nullptr);
    EXPECT_EQ(support::Controls(form).HotKeyIds(), (std::array<std::int32_t, 5>{}));
}

// ---- the page's notes on what cannot work ----

TEST(ClickerNotes, ThePageNamesTheHotKeysAnotherProgramHolds) {
    struct Row {
        const char* name;
        std::vector<std::uint32_t> held;
        const char* note;  // null: no note
    };
    const Row rows[] = {
        {"all five had", {}, nullptr},
        {"Insert held", {kVkInsert}, "注意：Insert键被其他程序占用，其他热键仍可用。"},
        {"the first and the last",
         {kVkHome, kVkPrior},
         "注意：PageUp、Home键被其他程序占用，其他热键仍可用。"},
        {"all five held (a second copy)",
         {kVkPrior, kVkNext, kVkInsert, kVkDelete, kVkHome},
         "注意：PageUp、PageDown、Insert、Delete、Home键都被其他程序占用（如另一个本程序），热键全部无效。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        desktop::FakeDesktop desk;
        for (std::uint32_t key : row.held)
            desk.holdElsewhere(key);
        TForm1 form(&desk);
        auto* note = form.findChild<forms::Label*>(QStringLiteral("clickerHeldKeys"));
        EXPECT_EQ(form.findChild<forms::Label*>(QStringLiteral("clickerWaylandNote")), nullptr);
        if (row.note == nullptr) {
            EXPECT_EQ(note, nullptr);
            continue;
        }
        ASSERT_NE(note, nullptr);
        expectReadableNote(form, *note, QString::fromUtf8(row.note));
        // The keys that were had still work.
        desk.placeCursor(desktop::Point{7, 8});
        EXPECT_EQ(desk.pressKey(kVkPrior),
                  std::find(row.held.begin(), row.held.end(), kVkPrior) == row.held.end());
    }
}

TEST(ClickerNotes, AWaylandSessionGetsItsNoteBesideTheHeldKeys) {
    desktop::FakeDesktop desk;
    desk.holdElsewhere(kVkInsert);  // a second copy of the program that got only Insert
    TForm1 form(&desk, desktop::Situation{true});
    auto* wayland = form.findChild<forms::Label*>(QStringLiteral("clickerWaylandNote"));
    auto* held = form.findChild<forms::Label*>(QStringLiteral("clickerHeldKeys"));
    ASSERT_NE(wayland, nullptr);
    ASSERT_NE(held, nullptr);
    expectReadableNote(form, *wayland, kWaylandNote);
    expectReadableNote(form, *held, QString::fromUtf8("注意：Insert键被其他程序占用，其他热键仍可用。"));
    EXPECT_EQ(form.findChild<forms::Label*>(QStringLiteral("clickerUnavailable")), nullptr);

    desktop::FakeDesktop plain;
    TForm1 x11(&plain, desktop::Situation{false});
    EXPECT_EQ(x11.findChild<forms::Label*>(QStringLiteral("clickerWaylandNote")), nullptr);
}

TEST(ClickerNotes, AWaylandSessionIsToldByEitherVariable) {
    struct Row {
        const char* sessionType;
        const char* waylandDisplay;
        bool wayland;
    };
    const Row rows[] = {
        {"wayland", nullptr, true},  {nullptr, "wayland-0", true}, {"x11", "wayland-1", true},
        {"x11", nullptr, false},     {"tty", "", false},           {nullptr, nullptr, false},
        {"Wayland", nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.sessionType ? row.sessionType : "(unset)") + " / " +
                     (row.waylandDisplay ? row.waylandDisplay : "(unset)"));
        EXPECT_EQ(desktop::isWaylandSession(row.sessionType, row.waylandDisplay), row.wayland);
    }
}

// ---- where the notes go on the page ----

// A note as the page lays it out: where it lies and its characters' pixel size.
struct PlacedNote {
    QRect rect;
    int pixels = 0;
    friend bool operator==(const PlacedNote&, const PlacedNote&) = default;
};
void PrintTo(const PlacedNote& note, std::ostream* out) {
    *out << "(" << note.rect.x() << ", " << note.rect.y() << ") " << note.rect.width() << " x "
         << note.rect.height() << " at " << note.pixels << " px";
}

// The notes of a window without a back end (its own note taken away), shown on the clicker's page,
// with the notes given, in this order; each note's text is that many Chinese characters, which advance
// by the window's rule whatever the face (12 px at 11 px: 21 to a line of grp3's 255 px).
struct NotedPage {
    TForm1 form;
    support::Controls controls{form};
    std::vector<std::string> names;

    explicit NotedPage(const std::vector<int>& characters) {
        controls.setClickerNote("clickerUnavailable", {});
        controls.showPage("ts1");
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        for (int count : characters)
            add(count);
    }
    void add(int characters) {
        std::string text;
        for (int i = 0; i < characters; ++i)
            text += i % 2 == 0 ? "注" : "意";
        names.push_back("clickerNote" + std::to_string(names.size() + 1));
        controls.setClickerNote(names.back().c_str(), text);
    }
    std::vector<PlacedNote> placed() const {
        std::vector<PlacedNote> notes;
        for (const std::string& name : names)
            if (auto* note = form.findChild<forms::Label*>(QString::fromStdString(name)))
                notes.push_back({note->geometry(), note->font().pixelSize()});
        return notes;
    }
};

// The room for notes lies under grp3 (rows 252 to 286 of the 287 of the page, 255 wide) and under the
// usage text (rows 277 to 286, 275 wide). Notes that fit there at the page's own 11 px keep it, to the
// last row; only where they do not are they set smaller, all at the largest size at which they fit, in
// order down the room under grp3, the next note beside it under the usage text. A line is 13 px high at
// 11 px, 12 at 10, 11 at 9, 10 at 8, and the notes lie 2 px apart.
TEST(ClickerNotes, NotesThatFitKeepThePagesCharactersTheOthersTheLargestThatFits) {
    struct Row {
        const char* what;
        std::vector<int> characters;  // of each note, in order
        std::vector<PlacedNote> placed;
    };
    const Row rows[] = {
        {"a note of one line", {10}, {{{12, 252, 255, 13}, 11}}},
        {"a note of two lines", {30}, {{{12, 252, 255, 26}, 11}}},
        {"two notes of a line each", {10, 21}, {{{12, 252, 255, 13}, 11}, {{12, 267, 255, 13}, 11}}},
        {"three lines at 11 px, two at 10 px", {44}, {{{12, 252, 255, 24}, 10}}},
        {"a line and two: to the last row at 9 px",
         {10, 30},
         {{{12, 252, 255, 11}, 9}, {{12, 265, 255, 22}, 9}}},
        {"three lines of notes at 8 px",
         {10, 10, 10},
         {{{12, 252, 255, 10}, 8}, {{12, 264, 255, 10}, 8}, {{12, 276, 255, 10}, 8}}},
        {"the fourth under the usage text",
         {10, 10, 10, 10},
         {{{12, 252, 255, 10}, 8},
          {{12, 264, 255, 10}, 8},
          {{12, 276, 255, 10}, 8},
          {{276, 277, 275, 10}, 8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NotedPage page(row.characters);
        ASSERT_EQ(page.controls.widget("ts1").size(), QSize(559, 287));
        EXPECT_EQ(page.placed(), row.placed);
        for (const std::string& name : page.names) {
            auto& note = page.controls.label(name.c_str());
            expectReadableNote(page.form, note, note.caption());
        }
    }
}

// A note that goes leaves the others where a page with only them would have them: they close up, and
// grow back to the page's characters where they now fit.
TEST(ClickerNotes, WhenANoteGoesTheOthersAreLaidOutAsIfItHadNeverBeen) {
    const std::vector<int> sets[] = {{10, 30}, {10, 10, 10, 10}, {44, 10}};
    for (const std::vector<int>& characters : sets) {
        for (std::size_t gone = 0; gone < characters.size(); ++gone) {
            SCOPED_TRACE(::testing::PrintToString(characters) + " without note " + std::to_string(gone + 1));
            NotedPage page(characters);
            EXPECT_TRUE(page.controls.setClickerNote(page.names[gone].c_str(), {}));
            EXPECT_EQ(page.form.findChild<forms::Label*>(QString::fromStdString(page.names[gone])), nullptr);
            std::vector<int> rest = characters;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(gone));
            const NotedPage fresh(rest);
            EXPECT_EQ(page.placed(), fresh.placed());
        }
    }
}

// ---- what the back end reports: the game's standing and the failed calls ----

using support::DesktopLog;

const QString kElevatedGameNote =
    QString::fromUtf8("注意：游戏以管理员身份运行，本程序也要以管理员身份运行。");

forms::Label* noteOf(TForm1& form, const char* name) {
    return form.findChild<forms::Label*>(QString::fromLatin1(name));
}

TEST_F(ClickerTest, AGameOfHigherIntegrityIsToldAtTheStartAndTheCycleGoesOn) {
    using desktop::ForegroundStanding;
    struct Row {
        const char* name;
        ForegroundStanding standing;
        bool note;
    };
    const Row rows[] = {
        {"our own window", ForegroundStanding::Ours, false},
        {"a process of lower integrity", ForegroundStanding::Lower, false},
        {"a process of our integrity", ForegroundStanding::Same, false},
        {"a game run as administrator", ForegroundStanding::Higher, true},
        {"a process that cannot be read", ForegroundStanding::Unreadable, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clicker fresh;
        fresh.prepare("3", "2");
        fresh.desk.setForeground(row.standing);
        fresh.press(kVkInsert);
        auto* note = noteOf(fresh.form, "clickerElevatedGame");
        if (row.note) {
            ASSERT_NE(note, nullptr);
            expectReadableNote(fresh.form, *note, kElevatedGameNote);
        } else {
            EXPECT_EQ(note, nullptr);
        }
        // Asked once, before key 1; the start's input goes out all the same.
        const std::vector<std::string> seen = [&] {
            std::vector<std::string> what;
            for (const Call& call : fresh.desk.calls())
                if (call.what.rfind("foregroundStanding", 0) == 0 || call.what.rfind("keyDown", 0) == 0)
                    what.push_back(call.what.substr(0, call.what.find(' ')));
            return what;
        }();
        EXPECT_EQ(seen, (std::vector<std::string>{"foregroundStanding", "keyDown"}));
        EXPECT_EQ(fresh.countOf("mouseDown left"), 1);
        EXPECT_TRUE(fresh.timer("tmr1").enabled() && fresh.timer("tmr3").enabled() &&
                    fresh.timer("tmr5").enabled());
    }
}

TEST(ClickerNotes, AnElevatedGameIsToldBesideAHeldKey) {
    // A second copy of the program that got only Insert, started while the game runs as administrator.
    desktop::FakeDesktop desk;
    desk.holdElsewhere(kVkDelete);
    TForm1 form(&desk);
    support::Controls controls(form);
    // The window is up with the clicker's page in front, where the player typed the two numbers, when
    // the cycle starts.
    controls.showPage("ts1");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    desk.placeCursor(desktop::Point{5, 6});
    ASSERT_TRUE(desk.pressKey(kVkPrior));
    ASSERT_TRUE(desk.pressKey(kVkNext));
    controls.edit("Edit39").setText(QStringLiteral("3"));
    controls.edit("Edit40").setText(QStringLiteral("2"));
    desk.setForeground(desktop::ForegroundStanding::Higher);
    ASSERT_TRUE(desk.pressKey(kVkInsert));
    auto* held = noteOf(form, "clickerHeldKeys");
    auto* elevated = noteOf(form, "clickerElevatedGame");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(elevated, nullptr);
    expectReadableNote(form, *held, QString::fromUtf8("注意：Delete键被其他程序占用，其他热键仍可用。"));
    expectReadableNote(form, *elevated, kElevatedGameNote);
}

TEST_F(ClickerTest, EachRenewalReadsTheGamesStandingAgain) {
    using desktop::ForegroundStanding;
    prepare("1", "5");
    press(kVkInsert);
    EXPECT_EQ(noteOf(form, "clickerElevatedGame"), nullptr);
    // The player restarts the game as administrator between two tools; the next renewal tells.
    const std::pair<ForegroundStanding, bool> renewals[] = {
        {ForegroundStanding::Higher, true},
        {ForegroundStanding::Unreadable, true},  // nothing read: the note stays as it was
        {ForegroundStanding::Same, false},
        {ForegroundStanding::Unreadable, false},
    };
    for (const auto& [standing, note] : renewals) {
        SCOPED_TRACE(static_cast<int>(standing));
        desk.setForeground(standing);
        second();
        renewal();
        EXPECT_EQ(noteOf(form, "clickerElevatedGame") != nullptr, note);
        EXPECT_TRUE(timer("tmr3").enabled()) << "the cycle goes on";
    }
    EXPECT_EQ(countOf("keyDown 0x31"), 5);
    EXPECT_EQ(form.findChildren<forms::Label*>(QStringLiteral("clickerElevatedGame")).size(), 0);
}

TEST(ClickerDiagnostics, EveryFailedCallReachesTheLogAndWhatThePlayerCanActOnThePage) {
    struct Row {
        const char* name;
        std::function<void(desktop::FakeDesktop&)> failing;
        const char* heldNote;     // null: none
        const char* failedNote;   // null: none
        const char* missingNote;  // null: none
        std::vector<const char*> logged;
    };
    const Row rows[] = {
        {"the hot keys' window cannot be made",
         [](desktop::FakeDesktop& desk) { desk.failHotKeyWindow(1400); },
         nullptr,
         "注意：PageUp、PageDown、Insert、Delete、Home键注册失败（系统错误1400），按了无效。",
         nullptr,
         {"the hot-key window", "the hot-key window", "the hot-key window", "the hot-key window",
          "the hot-key window"}},
        {"one key refused, another held elsewhere",
         [](desktop::FakeDesktop& desk) {
             desk.failRegistration(kVkInsert, 87);
             desk.holdElsewhere(kVkHome);
         },
         "注意：Home键被其他程序占用，其他热键仍可用。",
         "注意：Insert键注册失败（系统错误87），按了无效。",
         nullptr,
         {"registerHotKey 0x2D", "registerHotKey 0x24: held elsewhere"}},
        {"two keys the keyboard lacks, and one held elsewhere",
         [](desktop::FakeDesktop& desk) {
             desk.leaveOffKeyboard(kVkPrior);
             desk.leaveOffKeyboard(kVkHome);
             desk.holdElsewhere(kVkInsert);
         },
         "注意：Insert键被其他程序占用，其他热键仍可用。",
         nullptr,
         "注意：当前键盘布局里没有PageUp、Home键，按不了。",
         {"PageUp: on no key of the keyboard", "registerHotKey 0x2D: held elsewhere",
          "Home: on no key of the keyboard"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DesktopLog log;
        desktop::FakeDesktop desk;
        row.failing(desk);
        TForm1 form(&desk);
        for (const auto& [name, text] : {std::pair{"clickerHeldKeys", row.heldNote},
                                         {"clickerFailedKeys", row.failedNote},
                                         {"clickerMissingKeys", row.missingNote}}) {
            auto* note = noteOf(form, name);
            if (text == nullptr) {
                EXPECT_EQ(note, nullptr) << name;
                continue;
            }
            ASSERT_NE(note, nullptr) << name;
            expectReadableNote(form, *note, QString::fromUtf8(text));
        }
        QStringList expected;
        for (const char* line : row.logged)
            expected << QStringLiteral("lansha.desktop: ") + QString::fromUtf8(line);
        EXPECT_EQ(log.lines(), expected);
    }
}

// At the start and at each renewal the keys are aimed at the craft-all place before key 1 is pressed.
// Where they would stay in this window, key 1 is not pressed at all, the click still comes, and the page
// says so until the next start.
TEST_F(ClickerTest, KeyOneThatWouldStayInThisWindowIsNotPressedAndThePageSaysSo) {
    DesktopLog log;
    // Shown first: the note comes while the player looks at the page.
    showPage("ts1");
    ASSERT_TRUE(support::showWindow(form));
    prepare("1", "3");
    press(kVkInsert);
    EXPECT_EQ(countOf("aimKeysAt 812,455"), 1) << "the start aims at the craft-all place";
    desk.keepKeysHere(true);
    second();
    renewal();
    EXPECT_EQ(countOf("aimKeysAt 812,455 failed"), 1);
    EXPECT_EQ(countOf("keyDown 0x31"), 1) << "the start's only";
    EXPECT_EQ(countOf("keyUp 0x31"), 1);
    EXPECT_EQ(countOf("mouseDown left"), 2) << "the renewal's click still comes";
    auto* note = noteOf(form, "clickerKeyNotSent");
    ASSERT_NE(note, nullptr);
    expectReadableNote(form, *note,
                       QString::fromUtf8(clicker::kKeyNotSentNote.data(), clicker::kKeyNotSentNote.size()));
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("lansha.desktop: aimKeysAt: the keys would stay here")});
    EXPECT_TRUE(timer("tmr1").enabled()) << "the cycle goes on";

    desk.keepKeysHere(false);
    press(kVkInsert);
    EXPECT_EQ(noteOf(form, "clickerKeyNotSent"), nullptr) << "gone at the next start";
}

// A second copy started beside the first holds none of the keys. Once the first has quit, the second
// takes them when its clicker page is shown or the window comes to the front with it, and its page says
// so; the log tells each key's standing when it changes, not at every try.
TEST(ClickerNotes, ASecondCopyTakesTheKeysTheFirstLetGoOf) {
    const std::uint32_t all[] = {kVkPrior, kVkNext, kVkInsert, kVkDelete, kVkHome};
    DesktopLog log;
    desktop::FakeDesktop desk;
    for (const std::uint32_t key : all)
        desk.holdElsewhere(key);
    TForm1 form(&desk);
    const support::Controls controls(form);
    ASSERT_NE(noteOf(form, "clickerHeldKeys"), nullptr);
    EXPECT_EQ(log.lines().size(), 5);

    // Looked at while the first copy still runs: the same note, and nothing more in the log.
    controls.showPage("ts1");
    controls.showPage("TabSheet1");
    controls.showPage("ts1");
    ASSERT_NE(noteOf(form, "clickerHeldKeys"), nullptr);
    EXPECT_EQ(log.lines().size(), 5);

    for (const std::uint32_t key : all)
        desk.letGo(key);
    EXPECT_FALSE(desk.pressKey(kVkPrior)) << "the first press after the quit goes elsewhere";
    controls.showPage("TabSheet2");
    controls.showPage("ts1");
    EXPECT_EQ(noteOf(form, "clickerHeldKeys"), nullptr);
    desk.placeCursor(desktop::Point{5, 6});
    EXPECT_TRUE(desk.pressKey(kVkPrior));
    EXPECT_EQ(controls.edit("Edit35").text(), "5");
    for (const std::uint32_t key : all) {
        const std::string_view name = desktop::keyName(key);
        EXPECT_TRUE(
            log.lines().contains(QStringLiteral("lansha.desktop: ") +
                                 QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
                                 QStringLiteral(" is this program's hot key now")))
            << name;
    }
}

// Insert costs nothing either: a copy that lacked PageUp (held by another program then) takes it there,
// and a key still held stays named.
TEST(ClickerNotes, InsertTakesTheKeysLetGoOfMeanwhile) {
    support::ModalCatcher boxes;
    desktop::FakeDesktop desk;
    desk.holdElsewhere(kVkPrior);
    desk.holdElsewhere(kVkHome);
    TForm1 form(&desk);
    desk.letGo(kVkPrior);
    ASSERT_TRUE(desk.pressKey(kVkInsert));
    ASSERT_EQ(boxes.boxes().size(), 1u) << "the start's check ran as before";
    auto* held = noteOf(form, "clickerHeldKeys");
    ASSERT_NE(held, nullptr);
    expectReadableNote(form, *held, QString::fromUtf8("注意：Home键被其他程序占用，其他热键仍可用。"));
    desk.placeCursor(desktop::Point{9, 10});
    EXPECT_TRUE(desk.pressKey(kVkPrior));
}

// While another program holds the whole keyboard (a menu, a full-screen game) only a running cycle's
// Delete gets through; the other keys' presses did nothing, and the page names them until each acts.
TEST_F(ClickerTest, WhileAnotherProgramHoldsTheKeyboardOnlyARunsDeleteActs) {
    showPage("ts1");
    ASSERT_TRUE(support::showWindow(form)) << "the note comes while the page is on screen";
    prepare("3", "2");
    EXPECT_FALSE(desk.pressKeyWhileKeyboardHeld(kVkDelete)) << "no run: Delete is as the other keys";
    press(kVkInsert);
    ASSERT_TRUE(timer("tmr5").enabled());
    desk.placeCursor(desktop::Point{1, 2});
    EXPECT_FALSE(desk.pressKeyWhileKeyboardHeld(kVkPrior));
    EXPECT_FALSE(desk.pressKeyWhileKeyboardHeld(kVkInsert));
    EXPECT_EQ(edit("Edit35").text(), "812") << "no capture";
    auto* note = noteOf(form, "clickerBlockedKeys");
    ASSERT_NE(note, nullptr);
    expectReadableNote(
        form, *note,
        QString::fromUtf8("注意：按PageUp、Insert、Delete键时其他程序（菜单或全屏游戏）独占了键盘，"
                          "那次按键无效。"));

    EXPECT_TRUE(desk.pressKeyWhileKeyboardHeld(kVkDelete));
    EXPECT_TRUE(cycleTimersOff());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::Idle);
    EXPECT_EQ(
        noteOf(form, "clickerBlockedKeys")->caption(),
        QString::fromUtf8("注意：按PageUp、Insert键时其他程序（菜单或全屏游戏）独占了键盘，那次按键无效。"));
    EXPECT_FALSE(desk.pressKeyWhileKeyboardHeld(kVkDelete)) << "the stop ended it";

    // Acting again takes a key off the note.
    press(kVkPrior);
    press(kVkInsert);
    EXPECT_EQ(noteOf(form, "clickerBlockedKeys")->caption(),
              QString::fromUtf8("注意：按Delete键时其他程序（菜单或全屏游戏）独占了键盘，那次按键无效。"));
    EXPECT_TRUE(desk.pressKeyWhileKeyboardHeld(kVkDelete)) << "the new run's Delete";
    EXPECT_EQ(noteOf(form, "clickerBlockedKeys"), nullptr);

    // The cycle's own end ends it too.
    press(kVkInsert);
    runToEnd();
    EXPECT_FALSE(desk.pressKeyWhileKeyboardHeld(kVkDelete));
}

TEST_F(ClickerTest, RefusedInputIsToldOnceUntilTheNextStart) {
    DesktopLog log;
    prepare("1", "3");
    desk.failInput(5);
    press(kVkInsert);
    second();
    auto* note = noteOf(form, "clickerInputRefused");
    ASSERT_NE(note, nullptr);
    expectReadableNote(form, *note,
                       QString::fromUtf8("注意：系统拒绝了模拟点击和按键（错误5），游戏收不到。"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("lansha.desktop: keyDown 0x31: refused")})
        << "one line, not one for each refused event";
    EXPECT_TRUE(timer("tmr1").enabled()) << "the cycle goes on";

    desk.failInput(0);
    press(kVkInsert);
    EXPECT_EQ(noteOf(form, "clickerInputRefused"), nullptr) << "accepted again at the next start";
    desk.failInput(1450);
    second();
    ASSERT_NE(noteOf(form, "clickerInputRefused"), nullptr) << "refused again";
    EXPECT_EQ(log.lines().size(), 2);

    // The foreground's standing that cannot be read goes to the log only.
    desk.setForeground(desktop::ForegroundStanding::Unreadable);
    desk.failInput(0);
    press(kVkInsert);
    EXPECT_EQ(log.lines().size(), 3);
    EXPECT_EQ(log.lines().back(), QStringLiteral("lansha.desktop: the foreground window's process"));
}

// A refused cursor move, as Windows refuses one (SendInput puts none of it into the input stream): the
// cursor stays where it was, the page says the system refuses our input, the log has it once, and the
// cycle goes on, its clicks made where the cursor is.
TEST_F(ClickerTest, ARefusedCursorMoveIsToldAndTheCycleGoesOn) {
    DesktopLog log;
    prepare("1", "3");
    desk.placeCursor(desktop::Point{5, 6});
    desk.failCursorMoves(5);
    press(kVkInsert);
    second();
    const std::vector<Call> expected = {
        {0, "keyDown 0x31"},
        {0, "keyUp 0x31"},
        {0, "sleep 1000"},
        {1000, "setCursorPos 812,455 refused"},
        {1000, "mouseDown left"},
        {1000, "mouseUp left"},
        {2000, "setCursorPos 600,300 refused"},
        {2000, "mouseDown right"},
        {2000, "mouseUp right"},
    };
    EXPECT_EQ(desk.inputCalls(), expected);
    EXPECT_EQ(desk.cursorPos(), (desktop::Point{5, 6})) << "the cursor stays where it was";
    auto* note = noteOf(form, "clickerInputRefused");
    ASSERT_NE(note, nullptr);
    expectReadableNote(form, *note,
                       QString::fromUtf8("注意：系统拒绝了模拟点击和按键（错误5），游戏收不到。"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("lansha.desktop: setCursorPos 812,455: refused")});
    EXPECT_TRUE(timer("tmr1").enabled() && timer("tmr5").enabled()) << "the cycle goes on";

    // A capture meanwhile takes the cursor where it really is.
    press(kVkPrior);
    EXPECT_EQ(edit("Edit35").text(), "5");
    EXPECT_EQ(edit("Edit36").text(), "6");
    // Moves accepted again: the next start clears the note and the clicks go where they were aimed.
    desk.failCursorMoves(0);
    desk.clearCalls();
    press(kVkInsert);
    EXPECT_EQ(noteOf(form, "clickerInputRefused"), nullptr);
    EXPECT_EQ(desk.cursorPos(), (desktop::Point{5, 6})) << "craft all is now where the capture found it";
    second();
    EXPECT_EQ(desk.cursorPos(), (desktop::Point{600, 300}));
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(ClickerTest, HomeArrivesAndDoesNothing) {
    prepare("3", "2");
    press(kVkHome);
    EXPECT_TRUE(desk.calls().empty());
    EXPECT_TRUE(cycleTimersOff());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::NotYetSet);
}

TEST_F(ClickerTest, EachIdIsASeparateTest) {
    // Were two entries equal, one message would run both branches.
    HotKeyIds()[1] = HotKeyIds()[0];
    desk.placeCursor(desktop::Point{7, 8});
    form.WMHotKey(HotKeyIds()[0]);
    EXPECT_EQ(edit("Edit35").text(), "7");
    EXPECT_EQ(edit("Edit37").text(), "7");
    form.WMHotKey(12345);  // an id that is none of ours
    EXPECT_EQ(desk.inputCalls().size(), 0u);
}

// ---- capture ----

TEST_F(ClickerTest, CapturesWriteThePositionAndTheCaption) {
    const desktop::Point positions[] = {{812, 455}, {-1280, -5}, {0, 2147483647}};
    for (const desktop::Point at : positions) {
        const QString x = QString::number(at.x), y = QString::number(at.y);
        capture(kVkPrior, at);
        EXPECT_EQ(edit("Edit35").text(), x);
        EXPECT_EQ(edit("Edit36").text(), y);
        EXPECT_EQ(label("lbl1").caption(),
                  QString::fromUtf8("对准【全部制造】按PageUp键\n【全部制造】坐标：") + x + "." + y);
        capture(kVkNext, at);
        EXPECT_EQ(edit("Edit37").text(), x);
        EXPECT_EQ(edit("Edit38").text(), y);
        EXPECT_EQ(
            label("lbl2").caption(),
            QString::fromUtf8("对准【背包任意空格】按PageDown键\n【背包任意空格】坐标：") + x + "." + y);
    }
    EXPECT_EQ(label("lbl1").caption().count(QLatin1Char('\r')), 0);
}

// The instructions' first lines fill their labels (lbl1 exactly, in Tahoma): each stays one line, and
// the captured position adds the second. Lines are 18 px apart at lbl1's 15 px, 16 at lbl2's 13 px.
TEST_F(ClickerTest, EachInstructionKeepsItsFirstLineWhole) {
    if (QFontInfo(label("lbl1").font()).family() != QLatin1String("Tahoma"))
        GTEST_SKIP() << "no Tahoma: the captions were laid out for its widths";
    EXPECT_EQ(label("lbl1").height(), 18);
    EXPECT_EQ(label("lbl2").height(), 16);
    capture(kVkPrior, {812, 455});
    capture(kVkNext, {1919, 1079});
    EXPECT_EQ(label("lbl1").height(), 2 * 18);
    EXPECT_EQ(label("lbl2").height(), 2 * 16);
}

TEST_F(ClickerTest, AnUnreadableCursorChangesNothing) {
    capture(kVkPrior, {1, 2});
    desk.placeCursor(std::nullopt);
    press(kVkPrior);
    press(kVkNext);
    EXPECT_EQ(edit("Edit35").text(), "1");
    EXPECT_EQ(edit("Edit37").text(), "");
    EXPECT_EQ(label("lbl2").caption(), QString::fromUtf8("对准【背包任意空格】按PageDown键"));
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---- start checks ----

struct MissingCase {
    const char* name;
    const char* toolTime;
    const char* toolCount;
    bool craftAll;
    bool bagSlot;
    QString message;
    std::map<std::string, QColor> recoloured;
};

const MissingCase kMissingCases[] = {
    {"everything missing", "", "", false, false, kToolCountMessage, {{"grp3", kFirstHint}}},
    {"tool count missing", "5", "", true, true, kToolCountMessage, {{"grp3", kFirstHint}}},
    {"per-tool time missing", "", "2", true, true, kToolTimeMessage, {{"grp3", kFirstHint}}},
    {"bag slot missing", "5", "2", true, false, kPositionsMessage, {{"grp2", kFirstHint}}},
    {"craft all missing", "5", "2", false, true, kPositionsMessage, {{"grp1", kFirstHint}}},
    {"both positions missing",
     "5",
     "2",
     false,
     false,
     kPositionsMessage,
     {{"grp1", kFirstHint}, {"grp2", kSecondHint}}},
};

// Failure messages name the case.
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

struct ClickerMissingInput : ClickerTest, ::testing::WithParamInterface<MissingCase> {};

TEST_P(ClickerMissingInput, ShowsItsMessageAndRecoloursItsGroup) {
    const MissingCase& c = GetParam();
    if (c.craftAll)
        capture(kVkPrior, {1, 1});
    if (c.bagSlot)
        capture(kVkNext, {2, 2});
    edit("Edit39").setText(QString::fromLatin1(c.toolTime));
    edit("Edit40").setText(QString::fromLatin1(c.toolCount));
    auto colour = [&](const char* name, QPalette::ColorRole role = QPalette::WindowText) {
        return widget(name).palette().color(role);
    };
    std::map<std::string, QColor> before;
    for (const char* name : {"grp1", "grp2", "grp3", "lbl1", "lbl2"})
        before[name] = colour(name);

    std::map<std::string, QColor> expected = before;
    for (const auto& [name, colour] : c.recoloured)
        expected[name] = colour;
    runtime::resetRandomForTesting();
    boxes.clear();
    desk.clearCalls();
    press(kVkInsert);

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.message);
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.boxes()[0].buttons, 1);
    for (const char* name : {"grp1", "grp2", "grp3", "lbl1", "lbl2"}) {
        EXPECT_EQ(colour(name), expected[name]) << name;
        EXPECT_EQ(widget(name).palette().color(QPalette::Inactive, QPalette::WindowText), expected[name])
            << name << " while another window is active";
    }
    // grp3's colour shows in the controls that use the group's font; lbl5 keeps its own red.
    EXPECT_EQ(colour("lbl4"), colour("grp3"));
    EXPECT_EQ(colour("lbl7"), colour("grp3"));
    EXPECT_EQ(colour("Edit39", QPalette::Text), colour("grp3"));
    EXPECT_EQ(colour("Edit40", QPalette::Text), colour("grp3"));
    EXPECT_EQ(colour("lbl5"), QColor(Qt::red));
    // No timer, counter, box or input changes.
    EXPECT_TRUE(desk.inputCalls().empty());
    EXPECT_TRUE(cycleTimersOff());
    EXPECT_TRUE(edit("Edit39").isEnabled());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::NotYetSet);
}

INSTANTIATE_TEST_SUITE_P(StartChecks, ClickerMissingInput, ::testing::ValuesIn(kMissingCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             return support::camelCaseName(info.param.name);
                         });

// ---- the cycle ----

TEST_F(ClickerTest, OneToolOfOneSecondEndsAtTheFirstRunCount) {
    prepare("1", "1");
    EXPECT_EQ(timer("tmr2").interval(), 1000) << "before the first bag click";
    press(kVkInsert);
    std::vector<Call> expected = keyOne(0);
    expected.push_back({0, "sleep 1000"});
    append(expected, click(1000, "left", {812, 455}));
    EXPECT_EQ(desk.inputCalls(), expected);
    EXPECT_TRUE(timer("tmr1").enabled() && timer("tmr3").enabled() && timer("tmr5").enabled());
    EXPECT_FALSE(timer("tmr2").enabled());
    EXPECT_FALSE(edit("Edit39").isEnabled());
    EXPECT_FALSE(edit("Edit40").isEnabled());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::Crafting);

    second();
    append(expected, click(2000, "right", {600, 300}));
    EXPECT_EQ(desk.inputCalls(), expected) << "no renewal, no key after the start's";
    EXPECT_TRUE(cycleTimersOff());
    EXPECT_TRUE(edit("Edit39").isEnabled());
    EXPECT_TRUE(edit("Edit40").isEnabled());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::Idle);
    EXPECT_EQ(CycleTicks(), 0);
    EXPECT_EQ(ToolTicks(), 0);
    EXPECT_GE(timer("tmr2").interval(), 700);
    EXPECT_LE(timer("tmr2").interval(), 900);
}

TEST_F(ClickerTest, ThreeSecondToolsTimesTwoRenewOnceAndEndAtTheSixthSecond) {
    // The renewal's delay is the third draw: one per bag click of the first tool.
    runtime::Random(201);
    runtime::Random(201);
    const int delay = 700 + runtime::Random(201);
    runtime::resetRandomForTesting();

    prepare("3", "2");
    press(kVkInsert);
    for (int s = 1; s <= 3; ++s)
        second();
    EXPECT_TRUE(timer("tmr1").enabled() && timer("tmr2").enabled() && timer("tmr5").enabled());
    EXPECT_FALSE(timer("tmr3").enabled()) << "renewal pending";
    EXPECT_EQ(timer("tmr2").interval(), delay);
    EXPECT_EQ(ToolTicks(), 0);
    renewal();
    EXPECT_TRUE(timer("tmr1").enabled() && timer("tmr3").enabled() && timer("tmr5").enabled());
    EXPECT_FALSE(timer("tmr2").enabled());
    second();
    second();
    EXPECT_EQ(CycleTicks(), 5);
    second();
    EXPECT_TRUE(cycleTimersOff());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::Idle);

    const desktop::Point craftAll{812, 455}, bag{600, 300};
    std::vector<Call> expected = keyOne(0);
    expected.push_back({0, "sleep 1000"});
    append(expected, click(1000, "left", craftAll));
    for (int s = 1; s <= 3; ++s)
        append(expected, click(1000 + 1000 * s, "right", bag));
    const std::int64_t renewed = 4000 + delay;
    append(expected, keyOne(renewed));
    expected.push_back({renewed, "sleep 1000"});
    expected.push_back({renewed + 1000, "setCursorPos 812,455"});
    expected.push_back({renewed + 1000, "sleep 1000"});
    expected.push_back({renewed + 2000, "mouseDown left"});
    expected.push_back({renewed + 2000, "mouseUp left"});
    for (int s = 1; s <= 3; ++s)
        append(expected, click(renewed + 2000 + 1000 * s, "right", bag));
    EXPECT_EQ(desk.inputCalls(), expected);
}

TEST_F(ClickerTest, TheOrderOfOneSecondsTicksDoesNotMatter) {
    const TickOrder orders[] = {{1, 3, 5}, {5, 3, 1}, {3, 5, 1}, {5, 1, 3}};
    for (const TickOrder& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        Clicker fresh;
        fresh.prepare("3", "2");
        fresh.press(kVkInsert);
        EXPECT_EQ(fresh.runToEnd(order), 6);
        EXPECT_EQ(fresh.countOf("keyDown 0x31"), 2) << "exactly one renewal";
        EXPECT_TRUE(fresh.cycleTimersOff());
        EXPECT_EQ(fresh.ClickerState(), clicker::ElapsedWording::Idle);
        // The last second's bag click comes or not, as tmr1 ticks before or after the end.
        const int bagClicks = fresh.countOf("mouseDown right");
        EXPECT_TRUE(bagClicks == 5 || bagClicks == 6) << bagClicks;
    }
}

TEST_F(ClickerTest, NoRenewalForAZeroToolTimeAndNoEndForAZeroCount) {
    struct Case {
        const char* n;
        const char* m;
        int renewals;
    };
    // N = 0: the tool count never meets 0 and N × M = 0 is never reached. M = 0: renewals every N seconds.
    for (const Case& c : {Case{"0", "3", 0}, Case{"2", "0", 4}}) {
        SCOPED_TRACE(c.n + std::string(" x ") + c.m);
        Clicker fresh;
        fresh.prepare(c.n, c.m);
        fresh.press(kVkInsert);
        for (int s = 0; s < 8; ++s) {
            fresh.second();
            if (fresh.timer("tmr2").enabled())
                fresh.renewal();
        }
        EXPECT_TRUE(fresh.timer("tmr5").enabled()) << "runs until Delete";
        EXPECT_EQ(fresh.countOf("keyDown 0x31"), 1 + c.renewals);
    }
}

// The stop and the cycle's end both start the per-tool count afresh: after a new start the first renewal
// comes after a whole per-tool time, however far into a tool the last run stopped.
TEST_F(ClickerTest, ANewStartCountsAWholeToolAfterAStopOrAnEndMidTool) {
    struct Row {
        const char* name;
        const char* toolCount;
        bool byDelete;    // else the cycle's own end
        TickOrder order;  // of the run that stops
    };
    const Row rows[] = {
        {"Delete two seconds into a tool", "5", true, {1, 3, 5}},
        // The run count ends the cycle before tmr3 counts its last second: the tool is two seconds in.
        {"the end handled before the tool's last second", "2", false, {5, 3, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clicker fresh;
        fresh.prepare("3", row.toolCount);
        fresh.press(kVkInsert);
        if (row.byDelete) {
            fresh.second(row.order);
            fresh.second(row.order);
            fresh.press(kVkDelete);
        } else {
            fresh.runToEnd(row.order);
        }
        ASSERT_TRUE(fresh.cycleTimersOff());
        EXPECT_EQ(fresh.ToolTicks(), 0);
        fresh.press(kVkInsert);
        int seconds = 0;
        while (!fresh.timer("tmr2").enabled() && seconds < 10) {
            fresh.second();
            ++seconds;
        }
        EXPECT_EQ(seconds, 3) << "the renewal is armed at the per-tool time";
    }
}

// While a renewal is pending, each bag click draws the next delay, and a delay other than the last one
// restarts the renewal's wait from that click.
TEST_F(ClickerTest, EachBagClickRestartsThePendingRenewalsWait) {
    // One draw per bag click: the first two during the tool, then one for each click while pending.
    std::vector<int> delays;
    for (int i = 0; i < 6; ++i)
        delays.push_back(700 + runtime::Random(201));
    runtime::resetRandomForTesting();

    prepare("2", "5");
    press(kVkInsert);
    second();
    const forms::Clock::time_point armedAfter = forms::Clock::now();
    second();  // the bag click draws delays[1], then tmr3 arms the renewal
    ASSERT_TRUE(timer("tmr2").enabled());
    ASSERT_TRUE(timer("tmr2").nextTick().has_value());
    EXPECT_GE(*timer("tmr2").nextTick(), armedAfter + std::chrono::milliseconds(delays[1]));
    for (std::size_t click = 2; click < delays.size(); ++click) {
        SCOPED_TRACE(click);
        const forms::Clock::time_point before = forms::Clock::now();
        const std::optional<forms::Clock::time_point> pending = timer("tmr2").nextTick();
        second();  // a bag click and the run count; tmr3 is off
        const forms::Clock::time_point after = forms::Clock::now();
        ASSERT_TRUE(timer("tmr2").enabled());
        EXPECT_EQ(timer("tmr2").interval(), delays[click]);
        const forms::Clock::time_point due = *timer("tmr2").nextTick();
        if (delays[click] == delays[click - 1]) {
            EXPECT_EQ(due, pending) << "the same delay keeps the wait";
        } else {
            EXPECT_GE(due, before + std::chrono::milliseconds(delays[click]));
            EXPECT_LE(due, after + std::chrono::milliseconds(delays[click]));
        }
    }
}

// A craft-all click that takes a while to go out, at the start and at a renewal. A little late, the
// cycle keeps its schedule and counts from when the click was due; more than the late margin late, it
// counts from when the click really went out: the next bag click, the per-tool count and the run count
// come a whole second after the late click, not hurried after it.
TEST_F(ClickerTest, AfterALateCraftAllClickTheNextBagClickComesASecondLater) {
    using std::chrono::milliseconds;
    struct Row {
        const char* name;
        std::int64_t pressTakes;  // ms
        bool late;
    };
    const Row rows[] = {
        {"on time", 0, false},
        {"within the late margin", forms::kLateMargin.count() - 10, false},
        {"late", 200, true},
    };
    for (const Row& row : rows)
        for (const bool atRenewal : {false, true}) {
            SCOPED_TRACE(std::string(row.name) +
                         (atRenewal ? ", the renewal's click" : ", the start's click"));
            Clicker fresh;
            fresh.prepare("2", "3");
            desktop::Clock::time_point clickDue;
            if (atRenewal) {
                fresh.press(kVkInsert);
                fresh.second();
                fresh.second();
                ASSERT_TRUE(fresh.timer("tmr2").enabled());
                fresh.desk.advance(fresh.timer("tmr2").interval());
                fresh.desk.slowButtonPresses(row.pressTakes);
                fresh.desk.clearCalls();
                clickDue = fresh.desk.time() + milliseconds(2000);  // key 1, 1 s, the move, 1 s, the click
                fresh.timer("tmr2").tick();
            } else {
                fresh.desk.slowButtonPresses(row.pressTakes);
                clickDue = fresh.desk.time() + milliseconds(1000);  // key 1, 1 s, the move and the click
                fresh.press(kVkInsert);
            }
            const std::vector<Call> calls = fresh.desk.inputCalls();
            ASSERT_GE(calls.size(), 2u);
            ASSERT_EQ(calls[calls.size() - 2].what, "mouseDown left");
            const desktop::Clock::time_point pressed =
                fresh.desk.time() - milliseconds(fresh.desk.now() - calls[calls.size() - 2].time);
            EXPECT_EQ(pressed, clickDue) << "the click went out when it was due";
            const desktop::Clock::time_point from =
                row.late ? pressed + milliseconds(row.pressTakes) : clickDue;
            for (const int number : {1, 3, 5}) {
                SCOPED_TRACE("tmr" + std::to_string(number));
                ASSERT_TRUE(fresh.tmr(number).nextTick().has_value());
                EXPECT_EQ(*fresh.tmr(number).nextTick(), from + milliseconds(1000));
            }
        }
}

TEST_F(ClickerTest, DeleteWhileARenewalIsPendingCancelsIt) {
    prepare("2", "3");
    press(kVkInsert);
    second();
    second();
    ASSERT_TRUE(timer("tmr2").enabled());
    timer("tmr4").tick();
    desk.clearCalls();
    press(kVkDelete);
    EXPECT_TRUE(cycleTimersOff());
    EXPECT_TRUE(edit("Edit39").isEnabled());
    EXPECT_TRUE(edit("Edit40").isEnabled());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::Idle);
    EXPECT_EQ(ElapsedTicks(), 0);
    EXPECT_EQ(ToolTicks(), 0);
    EXPECT_EQ(CycleTicks(), 0);
    second();
    EXPECT_TRUE(desk.inputCalls().empty()) << "no key, no click after the stop";
}

TEST_F(ClickerTest, DeleteWithNoCycleRestartsTheIdleDisplay) {
    showPage("ts1");
    timer("tmr4").tick();
    timer("tmr4").tick();
    press(kVkDelete);
    EXPECT_TRUE(cycleTimersOff());
    EXPECT_TRUE(timer("tmr4").enabled());
    timer("tmr4").tick();
    EXPECT_EQ(label("lbl3").caption(), kIdleWording + "1");
    EXPECT_TRUE(desk.inputCalls().empty());
}

TEST_F(ClickerTest, InsertWhileRunningClicksAgainAndKeepsTheCounts) {
    struct Case {
        const char* name;
        int seconds;  // before the second Insert
        bool renewalPending;
    };
    for (const Case& c : {Case{"crafting", 1, false}, Case{"renewal pending", 3, true}}) {
        SCOPED_TRACE(c.name);
        Clicker fresh;
        fresh.prepare("3", "5");
        fresh.press(kVkInsert);
        for (int s = 0; s < c.seconds; ++s)
            fresh.second();
        fresh.timer("tmr4").tick();
        EXPECT_EQ(fresh.timer("tmr2").enabled(), c.renewalPending);
        if (fresh.timer("tmr2").enabled() != c.renewalPending)
            continue;  // the next case still runs
        const std::int32_t toolTicks = fresh.ToolTicks(), cycleTicks = fresh.CycleTicks();
        fresh.desk.clearCalls();
        const std::int64_t at = fresh.desk.now();
        fresh.press(kVkInsert);
        std::vector<Call> expected = keyOne(at);
        expected.push_back({at, "sleep 1000"});
        append(expected, click(at + 1000, "left", {812, 455}));
        EXPECT_EQ(fresh.desk.inputCalls(), expected);
        EXPECT_EQ(fresh.ToolTicks(), toolTicks);
        EXPECT_EQ(fresh.CycleTicks(), cycleTicks);
        EXPECT_EQ(fresh.ElapsedTicks(), 0);
        EXPECT_EQ(fresh.ClickerState(), clicker::ElapsedWording::Crafting);
        EXPECT_TRUE(fresh.timer("tmr1").enabled() && fresh.timer("tmr3").enabled() &&
                    fresh.timer("tmr5").enabled());
        EXPECT_EQ(fresh.timer("tmr2").enabled(), c.renewalPending) << "a pending renewal stays armed";
        fresh.timer("tmr4").tick();
        EXPECT_EQ(fresh.label("lbl3").caption(), kCraftingWording + "1");
        if (c.renewalPending) {
            fresh.renewal();
            EXPECT_FALSE(fresh.timer("tmr2").enabled());
            EXPECT_TRUE(fresh.timer("tmr3").enabled());
        }
    }
}

TEST_F(ClickerTest, ACycleHoldsPreciseTimingFromItsStartToItsEnd) {
    auto timing = [&] {
        std::vector<std::string> seen;
        for (const Call& call : desk.calls())
            if (call.what.find("PreciseTiming") != std::string::npos)
                seen.push_back(call.what);
        return seen;
    };
    prepare("1", "2");
    press(kVkDelete);  // no cycle: nothing held, nothing released
    EXPECT_TRUE(timing().empty());
    press(kVkInsert);
    EXPECT_EQ(desk.calls().front().what, "beginPreciseTiming") << "before the start's wait";
    press(kVkInsert);  // while running: still one
    EXPECT_EQ(timing(), std::vector<std::string>{"beginPreciseTiming"});
    runToEnd();
    EXPECT_EQ(timing(), (std::vector<std::string>{"beginPreciseTiming", "endPreciseTiming"}));
    press(kVkInsert);
    press(kVkDelete);
    EXPECT_EQ(timing().size(), 4u) << "the next cycle and its stop";
}

TEST_F(ClickerTest, ACaptureDuringTheCycleMovesTheNextClick) {
    prepare("2", "2", {30, 40}, {10, 20});
    press(kVkInsert);
    second();
    capture(kVkNext, {-1920, -40});  // a monitor left of and above the main one
    capture(kVkPrior, {-5, 7});
    EXPECT_EQ(edit("Edit37").text(), "-1920");
    EXPECT_EQ(edit("Edit38").text(), "-40");
    desk.clearCalls();
    second();
    ASSERT_FALSE(desk.inputCalls().empty());
    EXPECT_EQ(desk.inputCalls().front().what, "setCursorPos -1920,-40");
    renewal();
    EXPECT_EQ(countOf("setCursorPos -5,7"), 1) << "the renewal goes to the new craft-all position";
}

TEST_F(ClickerTest, ShowingThePagesSwitchesTheDisplayButNotTheCycle) {
    timer("tmr4").tick();
    EXPECT_EQ(label("lbl3").caption(), QString::fromUtf8("计时器")) << "state 0 chooses no wording";
    showPage("TabSheet2");
    ASSERT_TRUE(timer("Timer1").enabled());
    showPage("ts1");
    EXPECT_FALSE(timer("Timer1").enabled());
    EXPECT_TRUE(timer("tmr4").enabled());
    EXPECT_EQ(ClickerState(), clicker::ElapsedWording::Idle);
    timer("tmr4").tick();
    EXPECT_EQ(label("lbl3").caption(), kIdleWording + "1") << "the page shown for the first time";

    prepare("2", "2");
    press(kVkInsert);
    second();
    second();
    renewal();
    second();
    EXPECT_EQ(CycleTicks(), 3);
    showPage("ts2");
    EXPECT_TRUE(timer("tmr4").enabled()) << "ts2 has no show handler";
    showPage("TabSheet1");
    EXPECT_FALSE(timer("tmr4").enabled());
    EXPECT_TRUE(timer("tmr1").enabled() && timer("tmr5").enabled()) << "the cycle goes on";
    showPage("ts1");
    EXPECT_TRUE(timer("tmr4").enabled());
    EXPECT_EQ(runToEnd(), 1) << "the run ends where it would have";
    timer("tmr4").tick();
    EXPECT_EQ(label("lbl3").caption(), kIdleWording + "1") << "after the end of the cycle";
    // With no cycle running the page starts its idle count afresh whenever it is shown.
    timer("tmr4").tick();
    showPage("TabSheet1");
    showPage("ts1");
    timer("tmr4").tick();
    EXPECT_EQ(label("lbl3").caption(), kIdleWording + "1");
}

// The player looks at the clicker's page during a run, on every step of it: while crafting, with the
// renewal pending, and twice over. Each look leaves the run's counts and its crafting wording as they
// were: the run still ends at N × M bag clicks, after M tools.
TEST_F(ClickerTest, LookingAtThePageDuringARunLeavesTheRunAlone) {
    struct Row {
        const char* name;
        std::vector<int> looksAfter;  // the seconds of the run after which the page is shown again
    };
    const Row rows[] = {
        {"once while crafting", {2}},
        {"with the renewal pending", {5}},
        {"on each tool", {1, 3, 7, 9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clicker fresh;
        fresh.prepare("5", "2");
        fresh.showPage("ts1");
        fresh.press(kVkInsert);
        int seconds = 0;
        while (fresh.timer("tmr5").enabled() && seconds < 100) {
            fresh.second();
            ++seconds;
            if (std::find(row.looksAfter.begin(), row.looksAfter.end(), seconds) != row.looksAfter.end()) {
                fresh.timer("tmr4").tick();
                const std::int32_t toolTicks = fresh.ToolTicks(), cycleTicks = fresh.CycleTicks(),
                                   elapsed = fresh.ElapsedTicks();
                const bool pending = fresh.timer("tmr2").enabled();
                fresh.showPage("TabSheet1");
                fresh.showPage("ts1");
                EXPECT_EQ(fresh.ToolTicks(), toolTicks) << "after second " << seconds;
                EXPECT_EQ(fresh.CycleTicks(), cycleTicks);
                EXPECT_EQ(fresh.timer("tmr2").enabled(), pending);
                EXPECT_EQ(fresh.ClickerState(), clicker::ElapsedWording::Crafting);
                fresh.timer("tmr4").tick();
                EXPECT_EQ(fresh.label("lbl3").caption(), kCraftingWording + QString::number(elapsed + 1))
                    << "the display goes on from where it was";
            }
            if (fresh.timer("tmr2").enabled())
                fresh.renewal();
        }
        EXPECT_EQ(seconds, 10);
        EXPECT_EQ(fresh.countOf("mouseDown right"), 10) << "N × M bag clicks";
        EXPECT_EQ(fresh.countOf("mouseDown left"), 2) << "M tools";
        EXPECT_EQ(fresh.countOf("keyDown 0x31"), 2);
        EXPECT_TRUE(fresh.cycleTimersOff());
        EXPECT_TRUE(fresh.edit("Edit39").isEnabled() && fresh.edit("Edit40").isEnabled());
        fresh.timer("tmr4").tick();
        EXPECT_EQ(fresh.label("lbl3").caption(), kIdleWording + "1");
    }
}

TEST_F(ClickerTest, TheCountersWrapAt32Bits) {
    prepare("65536", "65537");  // 65536 × 65537 wraps to 65536
    press(kVkInsert);
    CycleTicks() = 65534;
    timer("tmr5").tick();
    EXPECT_TRUE(timer("tmr5").enabled());
    timer("tmr5").tick();
    EXPECT_TRUE(cycleTimersOff());

    ElapsedTicks() = 2147483647;
    ClickerState() = clicker::ElapsedWording::Crafting;
    timer("tmr4").tick();
    EXPECT_EQ(ElapsedTicks(), -2147483647 - 1);
    EXPECT_EQ(label("lbl3").caption(), kCraftingWording + "-2147483648");
}

TEST_F(ClickerTest, ABadToolTimeIsReportedEachSecondWhileTheBagClicksGoOn) {
    prepare("2147483648", "2");  // one beyond 32 bits; the keystroke filter lets digits through
    press(kVkInsert);
    boxes.clear();
    desk.clearCalls();
    second();
    second();
    EXPECT_EQ(countOf("mouseDown right"), 2);
    EXPECT_EQ(ToolTicks(), 2) << "the count advances before the conversion fails";
    EXPECT_EQ(CycleTicks(), 2);
    EXPECT_TRUE(timer("tmr3").enabled() && timer("tmr5").enabled());
    ASSERT_EQ(boxes.boxes().size(), 4u) << "tmr3 and tmr5, each second";
    for (const support::SeenBox& box : boxes.boxes()) {
        EXPECT_EQ(box.text, QStringLiteral("'2147483648' is not a valid integer value."));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    press(kVkDelete);
    EXPECT_TRUE(cycleTimersOff());
}

// The report gate as the real timers behave, on the event loop with a real modal box: the failing timer's
// next ticks come inside its own open error box, and so do those of a timer that is switched off and on
// meanwhile. The player is away: nobody closes the first boxes until the timers have failed a few more
// times.
struct ClickerAwayTest : ::testing::Test, support::Controls {
    desktop::FakeDesktop desk;
    TForm1 form{&desk};

    ClickerAwayTest() : Controls(form) {}

    static std::vector<QMessageBox*> openBoxes() {
        std::vector<QMessageBox*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
                boxes.push_back(box);
        return boxes;
    }
};

TEST_F(ClickerAwayTest, WhileAReportIsOpenARearmedTimerDoesNotPileUpBoxes) {
    struct Row {
        const char* name;
        const char* toolTime;   // N
        const char* toolCount;  // M
        std::size_t boxes;      // open at once: one per failing timer
        bool restart;           // Delete, then Insert, while the boxes are open
    };
    const Row rows[] = {
        // tmr5 fails on M; the renewals (N = 1) switch it off and on inside its open box.
        {"a renewal re-arms tmr5", "1", "2147483648", 1, false},
        // tmr3 and tmr5 both fail on N, one box each; Delete and Insert re-arm them both.
        {"Delete then Insert re-arm tmr3 and tmr5", "2147483648", "2", 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString message = QStringLiteral("'2147483648' is not a valid integer value.");
        desk.placeCursor(desktop::Point{812, 455});
        ASSERT_TRUE(desk.pressKey(kVkPrior));
        desk.placeCursor(desktop::Point{600, 300});
        ASSERT_TRUE(desk.pressKey(kVkNext));
        edit("Edit39").setText(QString::fromLatin1(row.toolTime));
        edit("Edit40").setText(QString::fromLatin1(row.toolCount));

        enum class Stage { FirstBoxes, Rearmed, Closed, ReportedAgain } stage = Stage::FirstBoxes;
        std::size_t openAtOnce = 0, mostOpen = 0;
        std::vector<QString> texts;
        int baseline = 0;
        const auto count = [&] { return row.restart ? ToolTicks() : CycleTicks(); };
        const auto closeAll = [](const std::vector<QMessageBox*>& boxes) {
            for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
                (*it)->button(QMessageBox::Ok)->click();
        };
        QTimer player;
        player.setInterval(10);
        QObject::connect(&player, &QTimer::timeout, [&] {
            const std::vector<QMessageBox*> boxes = openBoxes();
            if (stage != Stage::ReportedAgain)
                mostOpen = std::max(mostOpen, boxes.size());
            if (stage == Stage::FirstBoxes && boxes.size() == row.boxes) {
                if (row.restart) {
                    desk.pressKey(kVkDelete);
                    desk.pressKey(kVkInsert);
                }
                baseline = count();
                stage = Stage::Rearmed;
            } else if (stage == Stage::Rearmed && count() >= baseline + 2) {
                // The re-armed timer has ticked and failed twice more while the boxes were open.
                openAtOnce = boxes.size();
                for (QMessageBox* box : boxes)
                    texts.push_back(box->text());
                closeAll(boxes);
                stage = Stage::Closed;
            } else if (stage == Stage::Closed && !boxes.empty()) {
                // Once the boxes are closed, the next failure is reported again.
                desk.pressKey(kVkDelete);
                closeAll(boxes);
                stage = Stage::ReportedAgain;
            }
        });
        player.start();
        desk.clearCalls();
        ASSERT_TRUE(desk.pressKey(kVkInsert));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return stage == Stage::ReportedAgain && openBoxes().empty(); }, 60000))
            << "stopped at stage " << static_cast<int>(stage) << " with " << openBoxes().size()
            << " boxes open, the count at " << count() << " from " << baseline;
        player.stop();
        EXPECT_EQ(openAtOnce, row.boxes);
        EXPECT_EQ(mostOpen, row.boxes) << "no box on top of the first ones";
        EXPECT_EQ(texts, std::vector<QString>(row.boxes, message));
        int bagClicks = 0;
        for (const Call& call : desk.calls())
            bagClicks += call.what == "mouseDown right";
        EXPECT_GE(bagClicks, 3) << "the bag clicks went on";
        desk.clearCalls();
    }
}

}  // namespace
