// Hostile texts pasted into every input box of the window, as a user pastes them (the context menu, or
// Shift+Insert for an empty clipboard over a selection), then the page's button clicked where it has
// one; on the clicker's page the cycle started with Insert on a fake desktop and run for a few seconds,
// then stopped with Delete. For each box and text: the exact messages, exactly which boxes changed, no
// hang, and afterwards a normal keystroke still computes (or crafts) as usual.
//
// What lands in a box is what a plain edit box with the same length limit makes of the paste; what the
// page then does is written out below per kind of box.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Unit1.h"
#include "desktop/fake_desktop.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "runtime/errors.h"
#include "runtime/number.h"
#include "support/context_menu.h"
#include "support/modal_catcher.h"
#include "support/window_fixture.h"

// Failure messages show the texts themselves.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString kNines300(300, QLatin1Char('9'));
// A NUL inside: every message quotes the text whole, past the NUL (as a C string it would end there).
const QString kWithNul = QStringLiteral("1") + QChar(0) + QStringLiteral("5");

// A hostile text, the name of its test row (letters, digits and underscores), and whether it reads as a
// number: whole, and cut to the two characters that a box limited to two keeps of it. The answers are
// written out rather than asked of the program's own parser, so that a fault in the parser shows here.
struct Hostile {
    const char* name;
    QString text;
    bool number;
    bool firstTwoNumber;
};

const std::vector<Hostile> kHostileTexts = {
    {"Empty", QString(), false, false},
    {"Point", QStringLiteral("."), true, true},
    {"Minus", QStringLiteral("-"), false, false},
    {"Exponent99999", QStringLiteral("1e99999"), false, false},
    {"ExponentMinus99999", QStringLiteral("1e-99999"), false, false},
    {"Nines300", kNines300, true, true},
    {"Hex", QStringLiteral("0x10"), false, false},
    {"Inf", QStringLiteral("inf"), false, false},
    {"NaN", QStringLiteral("nan"), false, false},
    {"DecimalComma", QStringLiteral("1,5"), false, false},
    {"FullWidthDigits", QString::fromUtf8("１２"), false, false},
    {"Spaces", QStringLiteral("   "), false, false},
    {"LineBreak", QStringLiteral("1\n2"), false, true},  // a line feed is a blank after the number
    {"Nul", kWithNul, false, false},
};

// For the integer boxes of the clicker also the two ends of the 32-bit range, just past and just on.
const std::vector<Hostile> kInt32Edges = {
    {"Int32MaxPlusOne", QStringLiteral("2147483648"), true, true},
    {"Int32Min", QStringLiteral("-2147483648"), true, true},
};

// Whether a text that can land in a box, or that a page makes of it, reads as a number.
bool isNumber(const QString& text) {
    // What the pages make of the landed texts: an emptied box's "0", the crafting prices' "0." and the
    // normal forms.
    static const QStringList pagesOwn = {"0", "0.", "1", "99", "1E300"};
    if (pagesOwn.contains(text))
        return true;
    for (const std::vector<Hostile>* rows : {&kHostileTexts, &kInt32Edges})
        for (const Hostile& row : *rows) {
            if (text == row.text)
                return row.number;
            if (text == row.text.left(2))
                return row.firstTwoNumber;
        }
    throw std::runtime_error("not listed whether this reads as a number: " + text.toStdString());
}

// A changed box or caption whose new text the test does not spell out (a whole computed result).
const QString kAnyNewText = QStringLiteral("<any new text>");

QString invalidFloat(const QString& text) { return "'" + text + "' is not a valid floating point value."; }
QString invalidInteger(const QString& text) { return "'" + text + "' is not a valid integer value."; }
const QString kInvalidOperation = QString::fromLatin1(runtime::kInvalidOperation.data()) + ".";
const QString kDivisionByZero = QString::fromLatin1(runtime::kDivisionByZero.data()) + ".";

// The normal form the stall and jade normalisers give the number texts that can land here.
QString normalForm(const QString& landed) {
    static const std::map<QString, QString> forms = {
        {QString(), "0"}, {".", "0"}, {"99", "99"}, {"1\n", "1"}, {kNines300, "1E300"},
    };
    const auto found = forms.find(landed);
    if (found == forms.end())
        throw std::runtime_error("no normal form listed for " + landed.toStdString());
    return found->second;
}

enum class Page { Crafting, Stall, Jade, Clicker };

struct Expected {
    QStringList messages;                            // every message box, from the paste on, in order
    QMessageBox::Icon icon = QMessageBox::Critical;  // the icon of each of them
    std::map<QString, QString> changed;              // box or caption name -> its new text
    bool cycleRuns = false;                          // the clicker: the start got through its checks
};

using Snapshot = std::map<QString, QString>;

// ---- the crafting page: normalised on change, read by Button1 ----

QString craftingNormal(const QString& box, const QString& landed) {
    const bool priceBox = box == "Edit5" || box == "Edit6" || box == "Edit7" || box == "Edit8";
    if (landed.isEmpty())
        return QStringLiteral("0");
    if (priceBox && landed == ".")
        return QStringLiteral("0.");
    return landed;
}

Expected craftingOutcome(const QString& box, const QString& landed, const Snapshot& before) {
    Expected expected;
    const QString text = craftingNormal(box, landed);
    if (text != before.at(box))
        expected.changed[box] = text;
    if (box == "Edit10" && text == "0") {
        expected.changed["Label7"] = QString::fromUtf8("请输入完成一件\n所增加的熟练度");
        return expected;
    }
    if (!isNumber(text)) {
        expected.messages << invalidFloat(text);
        return expected;
    }
    // The other boxes hold their defaults: 0 proficiency per item divides 40000 by zero, and 10^300
    // anywhere but in the divisor or the gold per hand takes a whole part past 64 bits.
    if (box == "Edit10" && text != kNines300) {
        expected.messages << kDivisionByZero;
        return expected;
    }
    if (text == kNines300 && box != "Edit10" && box != "Edit8") {
        expected.messages << kInvalidOperation;
        return expected;
    }
    expected.changed["Edit34"] = QString::fromUtf8("完成熟练度:") + (box == "Edit1" ? "0" : "40000");
    expected.changed["Label7"] = kAnyNewText;
    return expected;
}

// ---- the stall page: every change normalises the box and recomputes its row ----

// What a row shows for a price of one figure, the others "0": {box, normal form} -> changed boxes.
const std::map<std::pair<QString, QString>, std::map<QString, QString>>& stallResults() {
    static const std::map<std::pair<QString, QString>, std::map<QString, QString>> results = {
        // sale: proceeds Edit14..Edit17, tax result Edit18, whole copper Edit32
        {{"Edit11", "1"}, {{"Edit16", "95"}, {"Edit18", "9500"}, {"Edit32", "9500"}}},
        {{"Edit12", "1"}, {{"Edit17", "95"}, {"Edit18", "95"}, {"Edit32", "95"}}},
        {{"Edit13", "1"}, {{"Edit17", "1"}, {"Edit32", "1"}}},  // one-copper sale: no tax, Edit18 untouched
        {{"Edit11", "99"}, {{"Edit15", "94"}, {"Edit16", "5"}, {"Edit18", "940500"}, {"Edit32", "940500"}}},
        {{"Edit12", "99"}, {{"Edit16", "94"}, {"Edit17", "5"}, {"Edit18", "9405"}, {"Edit32", "9405"}}},
        {{"Edit13", "99"}, {{"Edit17", "94"}, {"Edit18", "94.05"}, {"Edit32", "94"}}},
        {{"Edit9", "1E300"}, {{"Edit18", "9.5E305"}}},
        // purchase: cost Edit23..Edit26, fee result Edit18, whole copper Edit31
        {{"Edit20", "1"}, {{"Edit24", "1"}, {"Edit25", "1"}, {"Edit18", "10100"}, {"Edit31", "10100"}}},
        {{"Edit21", "1"}, {{"Edit25", "1"}, {"Edit26", "1"}, {"Edit18", "101"}, {"Edit31", "101"}}},
        {{"Edit22", "1"}, {{"Edit26", "2"}, {"Edit18", "1.01"}, {"Edit31", "2"}}},  // the minimum fee
        {{"Edit20", "99"}, {{"Edit24", "99"}, {"Edit25", "99"}, {"Edit18", "999900"}, {"Edit31", "999900"}}},
        {{"Edit21", "99"}, {{"Edit25", "99"}, {"Edit26", "99"}, {"Edit18", "9999"}, {"Edit31", "9999"}}},
        {{"Edit22", "99"}, {{"Edit26", "100"}, {"Edit18", "99.99"}, {"Edit31", "100"}}},
        {{"Edit19", "1E300"}, {{"Edit18", "1.01E306"}}},
    };
    return results;
}

Expected stallOutcome(const QString& box, const QString& landed, const Snapshot& before) {
    Expected expected;
    if (!landed.isEmpty() && !isNumber(landed)) {  // an emptied box reads "0"
        expected.messages << invalidFloat(landed);
        expected.changed[box] = landed;
        return expected;
    }
    const QString normal = normalForm(landed);
    if (normal != before.at(box))
        expected.changed[box] = normal;
    if (normal == "0")
        return expected;  // the page's "0" everywhere stays
    const auto found = stallResults().find({box, normal});
    if (found == stallResults().end())
        throw std::runtime_error("no stall result listed for " + box.toStdString() + " " +
                                 normal.toStdString());
    expected.changed.insert(found->second.begin(), found->second.end());
    if (normal == "1E300")  // the nested run and the outer run each stop at the split
        expected.messages << kInvalidOperation << kInvalidOperation;
    return expected;
}

// ---- the jade page: gold, silver and hands normalised on change, everything read by btn1 ----

// The figure boxes the comparison writes, Edit45 to Edit50, for the default texts.
const std::map<QString, QString> kJadeFiguresOfDefaults = {
    {"Edit45", "42.00"}, {"Edit46", "91"}, {"Edit47", "4116"},
    {"Edit48", "41"},    {"Edit49", "16"}, {"Edit50", "0"},
};

Expected jadeOutcome(const QString& box, const QString& landed, const Snapshot& before) {
    Expected expected;
    std::map<QString, QString> figures = kJadeFiguresOfDefaults;
    const auto fail = [&](const QString& message, std::initializer_list<const char*> written) {
        expected.messages << message;
        for (const char* name : written)
            expected.changed[name] = figures.at(name);
    };
    const auto computes = [&] {
        expected.changed.insert(figures.begin(), figures.end());
        expected.changed["lbl13"] = kAnyNewText;
    };

    if (box == "Edit41" || box == "Edit53") {  // no change handler: read as they are
        if (landed != before.at(box))
            expected.changed[box] = landed.isEmpty() ? QStringLiteral("0") : landed;
        const bool rating = box == "Edit41";
        if (!landed.isEmpty() && !isNumber(landed)) {
            if (rating)
                fail(invalidFloat(landed), {"Edit45"});
            else
                fail(invalidFloat(landed), {"Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50"});
        } else if (landed == kNines300) {
            // The cost stays in range; the direct bricks, the last whole part, do not.
            if (rating)
                figures["Edit46"] = "1E301";
            fail(kInvalidOperation, {"Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50"});
        } else {
            if (rating)
                figures["Edit46"] = "0";  // rating 0: the top-up costs nothing, the game money is unchanged
            computes();
        }
        return expected;
    }

    // Edit42, Edit43, Edit44: the box is normalised first; a text that is no number stays.
    QString text = landed;
    if (!landed.isEmpty() && !isNumber(landed)) {
        expected.messages << invalidFloat(landed);
    } else {
        text = normalForm(landed);
    }
    if (text != before.at(box))
        expected.changed[box] = text;
    const QString gold = box == "Edit42" ? text : before.at("Edit42");
    const QString silver = box == "Edit43" ? text : before.at("Edit43");
    figures["Edit45"] = gold + (silver.size() == 1 ? ".0" : ".") + silver;

    if (!isNumber(text)) {
        fail(invalidFloat(text), {"Edit45"});
    } else if (text == kNines300 || text == "1E300") {
        if (box == "Edit44") {
            figures["Edit46"] = "9.1E299";
            fail(kInvalidOperation, {"Edit45", "Edit46"});  // net hands past 64 bits
        } else if (box == "Edit43") {
            // 42.1E300 gold per hand is a number; the bricks of 98 hands at that price are past 64 bits.
            figures["Edit47"] = "4.1258E303";
            fail(kInvalidOperation, {"Edit45", "Edit46", "Edit47"});
        } else {
            fail(invalidFloat(figures["Edit45"]), {"Edit45"});  // 1E300.00 is no number
        }
    } else {  // "0"
        if (box == "Edit42" || box == "Edit44")
            figures = {{"Edit45", figures["Edit45"]},
                       {"Edit46", box == "Edit44" ? "0" : "91"},
                       {"Edit47", "0"},
                       {"Edit48", "0"},
                       {"Edit49", "0"},
                       {"Edit50", "0"}};
        computes();
    }
    return expected;
}

// ---- the clicker page: no change handler; Insert checks for empty boxes, the ticks convert them ----

// The valid numbers the boxes hold before the paste: N = 1 s per tool, M = 1 tool.
const char kClickerNumber[] = "1";
// Seconds of the cycle the test runs after a start, and how many more pass while the player is away
// from the first error box.
constexpr int kCycleSeconds = 2;
constexpr int kAwaySeconds = 3;

bool isInt32(const QString& text) {
    try {
        runtime::textToInt32(text.toStdString());
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

Expected clickerOutcome(const QString& box, const QString& landed, const Snapshot& before) {
    Expected expected;
    if (landed != before.at(box))
        expected.changed[box] = landed;
    if (landed.isEmpty()) {  // the start stops at its check, in the plain message box
        expected.messages << (box == "Edit40" ? QString::fromUtf8("请输入背包内工具总数")
                                              : QString::fromUtf8("请输入消耗一个20耐久工具的时间"));
        expected.icon = QMessageBox::NoIcon;
        return expected;
    }
    expected.cycleRuns = true;  // the start reads neither number
    if (isInt32(landed))
        return expected;
    // N is converted by tmr3 and by tmr5 every second, M by tmr5 alone, and each failure is reported;
    // while the first report is open, its timer's further failures are not shown again.
    const int reports = box == "Edit39" ? 2 * (kCycleSeconds + kAwaySeconds) - kAwaySeconds : kCycleSeconds;
    for (int i = 0; i < reports; ++i)
        expected.messages << invalidInteger(landed);
    return expected;
}

// Closes every message box, but stays away from the first one while whileAway() runs; what opens
// meanwhile is closed at once and recorded after it.
class AwayPlayer : public QObject {
public:
    explicit AwayPlayer(std::function<void()> whileAway) : m_whileAway(std::move(whileAway)) {
        connect(&m_poll, &QTimer::timeout, this, &AwayPlayer::poll);
        m_poll.start(5);
    }
    const std::vector<support::SeenBox>& boxes() const { return m_boxes; }

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        m_boxes.push_back(
            {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())});
        if (!m_awayDone) {
            m_awayDone = true;
            support::ModalCatcher meanwhile;  // this timer does not fire again while its own tick runs
            m_whileAway();
            m_boxes.insert(m_boxes.end(), meanwhile.boxes().begin(), meanwhile.boxes().end());
        }
        box->button(QMessageBox::Ok)->click();
    }

    std::function<void()> m_whileAway;
    bool m_awayDone = false;
    QTimer m_poll;
    std::vector<support::SeenBox> m_boxes;
};

// ---- the boxes ----

struct InputBox {
    const char* name;
    Page page;
};

const InputBox kInputBoxes[] = {
    {"Edit1", Page::Crafting}, {"Edit2", Page::Crafting}, {"Edit10", Page::Crafting},
    {"Edit3", Page::Crafting}, {"Edit4", Page::Crafting}, {"Edit5", Page::Crafting},
    {"Edit6", Page::Crafting}, {"Edit7", Page::Crafting}, {"Edit8", Page::Crafting},
    {"Edit9", Page::Stall},    {"Edit11", Page::Stall},   {"Edit12", Page::Stall},
    {"Edit13", Page::Stall},   {"Edit19", Page::Stall},   {"Edit20", Page::Stall},
    {"Edit21", Page::Stall},   {"Edit22", Page::Stall},   {"Edit41", Page::Jade},
    {"Edit42", Page::Jade},    {"Edit43", Page::Jade},    {"Edit44", Page::Jade},
    {"Edit53", Page::Jade},    {"Edit39", Page::Clicker}, {"Edit40", Page::Clicker},
};

// The stall rows after a 5 typed over the whole box: {proceeds or cost boxes, their figures}.
const std::map<QString, std::pair<QStringList, QStringList>> kStallFiveTyped = {
    {"Edit9", {{"Edit14", "Edit15", "Edit16", "Edit17"}, {"4", "75", "0", "0"}}},
    {"Edit11", {{"Edit14", "Edit15", "Edit16", "Edit17"}, {"0", "4", "75", "0"}}},
    {"Edit12", {{"Edit14", "Edit15", "Edit16", "Edit17"}, {"0", "0", "4", "75"}}},
    {"Edit13", {{"Edit14", "Edit15", "Edit16", "Edit17"}, {"0", "0", "0", "4"}}},
    {"Edit19", {{"Edit23", "Edit24", "Edit25", "Edit26"}, {"5", "5", "0", "0"}}},
    {"Edit20", {{"Edit23", "Edit24", "Edit25", "Edit26"}, {"0", "5", "5", "0"}}},
    {"Edit21", {{"Edit23", "Edit24", "Edit25", "Edit26"}, {"0", "0", "5", "5"}}},
    {"Edit22", {{"Edit23", "Edit24", "Edit25", "Edit26"}, {"0", "0", "0", "6"}}},
};

struct HostileInput : ::testing::Test, support::Controls {
    desktop::FakeDesktop desk;
    TForm1 form{&desk};
    support::FrozenTimers frozen;  // the test decides when a second of the cycle passes
    Snapshot initial;
    QString craftingResultOfDefaults;
    QString jadeResultOfDefaults;

    HostileInput() : Controls(form) {}

    void SetUp() override {
        frozen.freeze({&timer("tmr1"), &timer("tmr2"), &timer("tmr3"), &timer("tmr4"), &timer("tmr5")});
        ASSERT_TRUE(support::showWindow(form, /*activate=*/true));
        initial = snapshot();
        // The results of the default texts, for checking that the window still computes afterwards.
        showPage(Page::Crafting);
        clickButton("Button1");
        craftingResultOfDefaults = label("Label7").caption();
        showPage(Page::Jade);
        clickButton("btn1");
        jadeResultOfDefaults = label("lbl13").caption();
        restore();
    }

    void showPage(Page page) {
        static const std::map<Page, int> index = {
            {Page::Crafting, 0}, {Page::Stall, 1}, {Page::Clicker, 2}, {Page::Jade, 3}};
        Controls::showPage(index.at(page));
    }

    // Every edit box of the window, hidden ones included, and the two result captions.
    Snapshot snapshot() {
        Snapshot texts;
        for (forms::Edit* box : form.findChildren<forms::Edit*>())
            texts[box->objectName()] = box->text();
        texts["Label7"] = label("Label7").caption();
        texts["lbl13"] = label("lbl13").caption();
        return texts;
    }

    // Writing the input boxes back runs their handlers, which rewrite what they compute; a second pass
    // puts back whatever those left different.
    void restore() {
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [name, text] : initial) {
                if (name == "Label7" || name == "lbl13")
                    label(name).setCaption(text);
                else if (edit(name).text() != text)
                    edit(name).setText(text);
            }
        ASSERT_EQ(snapshot(), initial);
    }

    void paste(forms::Edit& box, const QString& text) {
        box.setFocus();
        box.setSelection(0, static_cast<int>(box.text().size()));
        QGuiApplication::clipboard()->setText(text);
        if (text.isEmpty())  // the context menu offers no paste for an empty clipboard
            QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        else
            ASSERT_TRUE(support::triggerContextMenuAction(box, QStringLiteral("edit-paste")));
    }

    // What a plain box with the same length limit holds after the same paste over its whole text.
    QString landedText(const forms::Edit& box, const QString& text) {
        forms::Edit plain(&form);
        plain.setLengthLimit(box.lengthLimit());
        plain.setText(QStringLiteral("0"));
        plain.show();
        paste(plain, text);
        return plain.text();
    }

    void typeOver(forms::Edit& box, const QString& keys) {
        box.setFocus();
        box.setSelection(0, static_cast<int>(box.text().size()));
        QTest::keyClicks(&box, keys);
    }

    // ---- the clicker's moves, on the fake desktop ----

    void press(std::uint32_t key) { ASSERT_TRUE(desk.pressKey(key)) << "key not registered: " << key; }

    // Both positions captured and both numbers in their boxes, as before a start.
    void prepareClicker() {
        desk.placeCursor(desktop::Point{812, 455});
        press(desktop::kVkPrior);
        desk.placeCursor(desktop::Point{600, 300});
        press(desktop::kVkNext);
        edit("Edit39").setText(QString::fromLatin1(kClickerNumber));
        edit("Edit40").setText(QString::fromLatin1(kClickerNumber));
        desk.clearCalls();
    }

    // One second of the cycle: each enabled 1-second timer ticks once.
    void cycleSecond() {
        desk.advance(1000);
        for (const char* name : {"tmr1", "tmr3", "tmr5"})
            if (timer(name).enabled())
                timer(name).tick();
    }

    int countOf(const std::string& what) {
        int count = 0;
        for (const desktop::FakeDesktop::Call& call : desk.inputCalls())
            count += call.what == what;
        return count;
    }

    bool cycleTimersOff() {
        return !timer("tmr1").enabled() && !timer("tmr2").enabled() && !timer("tmr3").enabled() &&
               !timer("tmr5").enabled();
    }

    // After the start: the cycle's seconds with the player away from the first error box, the state
    // they leave, then Delete. The message boxes of the seconds, in order.
    std::vector<support::SeenBox> runCycle(const Expected& expected) {
        if (!expected.cycleRuns) {
            EXPECT_TRUE(desk.inputCalls().empty()) << "no key, no click";
            EXPECT_TRUE(cycleTimersOff());
        }
        int seconds = 0;
        AwayPlayer player([&] {
            for (int i = 0; i < kAwaySeconds; ++i, ++seconds)
                cycleSecond();
        });
        for (int i = 0; i < kCycleSeconds; ++i, ++seconds)
            cycleSecond();
        if (expected.cycleRuns) {
            EXPECT_TRUE(timer("tmr1").enabled() && timer("tmr5").enabled()) << "the cycle goes on";
            EXPECT_FALSE(edit("Edit39").isEnabled());
            EXPECT_FALSE(edit("Edit40").isEnabled());
            EXPECT_EQ(countOf("keyDown 0x31"), 1) << "the start's key 1, no renewal";
            EXPECT_EQ(countOf("mouseDown left"), 1) << "the start's click on craft all";
            EXPECT_EQ(countOf("mouseDown right"), seconds) << "a bag click every second, also while away";
        }
        press(desktop::kVkDelete);
        EXPECT_TRUE(cycleTimersOff());
        EXPECT_TRUE(edit("Edit39").isEnabled());
        EXPECT_TRUE(edit("Edit40").isEnabled());
        return player.boxes();
    }

    static std::map<QString, QString> differences(const Snapshot& before, const Snapshot& after) {
        std::map<QString, QString> changed;
        for (const auto& [name, text] : after)
            if (before.at(name) != text)
                changed[name] = text;
        return changed;
    }

    // A normal keystroke afterwards computes as usual.
    void expectStillWorking(const InputBox& input) {
        support::ModalCatcher catcher;
        forms::Edit& box = edit(input.name);
        switch (input.page) {
        case Page::Crafting:
            typeOver(box, initial.at(input.name));
            EXPECT_EQ(box.text(), initial.at(input.name));
            clickButton("Button1");
            EXPECT_EQ(label("Label7").caption(), craftingResultOfDefaults);
            break;
        case Page::Stall: {
            typeOver(box, QStringLiteral("5"));
            EXPECT_EQ(box.text(), "5");
            const auto& [boxes, figures] = kStallFiveTyped.at(input.name);
            for (int i = 0; i < boxes.size(); ++i)
                EXPECT_EQ(edit(boxes[i]).text(), figures[i]) << boxes[i].toStdString();
            break;
        }
        case Page::Jade:
            typeOver(box, initial.at(input.name));
            EXPECT_EQ(box.text(), initial.at(input.name));
            clickButton("btn1");
            EXPECT_EQ(label("lbl13").caption(), jadeResultOfDefaults);
            break;
        case Page::Clicker:
            // N = M = 1: one bag click, and the cycle ends by itself at the first second.
            typeOver(box, QString::fromLatin1(kClickerNumber));
            EXPECT_EQ(box.text(), kClickerNumber);
            desk.clearCalls();
            press(desktop::kVkInsert);
            cycleSecond();
            EXPECT_TRUE(cycleTimersOff());
            EXPECT_EQ(ClickerState(), clicker::ElapsedWording::Idle);
            EXPECT_EQ(countOf("mouseDown left"), 1);
            EXPECT_EQ(countOf("mouseDown right"), 1);
            break;
        }
        EXPECT_TRUE(catcher.boxes().empty()) << catcher.boxes().front().text.toStdString();
    }
};

// One row: a hostile text pasted into one box.
struct Paste {
    InputBox input;
    Hostile hostile;
};

std::vector<Paste> everyPaste() {
    std::vector<Paste> pastes;
    for (const InputBox& input : kInputBoxes) {
        std::vector<Hostile> texts = kHostileTexts;
        if (input.page == Page::Clicker)
            texts.insert(texts.end(), kInt32Edges.begin(), kInt32Edges.end());
        for (const Hostile& hostile : texts)
            pastes.push_back({input, hostile});
    }
    return pastes;
}

// Failure messages name the row.
void PrintTo(const Paste& paste, std::ostream* out) {
    *out << paste.input.name << " <- \"" << paste.hostile.text.left(12).toStdString()
         << (paste.hostile.text.size() > 12 ? "…" : "") << "\"";
}

struct HostilePaste : HostileInput, ::testing::WithParamInterface<Paste> {};

TEST_P(HostilePaste, IntoTheBox) {
    const InputBox& input = GetParam().input;
    const QString& hostile = GetParam().hostile.text;
    showPage(input.page);
    if (input.page == Page::Clicker)
        prepareClicker();
    forms::Edit& box = edit(input.name);
    const QString landed = landedText(box, hostile);
    const Snapshot before = snapshot();
    Expected expected;
    switch (input.page) {
    case Page::Crafting:
        expected = craftingOutcome(input.name, landed, before);
        break;
    case Page::Stall:
        expected = stallOutcome(input.name, landed, before);
        break;
    case Page::Jade:
        expected = jadeOutcome(input.name, landed, before);
        break;
    case Page::Clicker:
        expected = clickerOutcome(input.name, landed, before);
        break;
    }

    QElapsedTimer clock;
    clock.start();
    std::vector<support::SeenBox> seen;
    {
        support::ModalCatcher catcher;
        paste(box, hostile);
        if (input.page == Page::Crafting)
            clickButton("Button1");
        if (input.page == Page::Jade)
            clickButton("btn1");
        if (input.page == Page::Clicker)
            press(desktop::kVkInsert);
        seen = catcher.boxes();
    }
    if (input.page == Page::Clicker) {
        const std::vector<support::SeenBox> ofTheCycle = runCycle(expected);
        seen.insert(seen.end(), ofTheCycle.begin(), ofTheCycle.end());
    }
    EXPECT_LT(clock.elapsed(), 10'000) << "a paste and a click take a moment, not seconds";

    QStringList messages;
    for (const support::SeenBox& message : seen) {
        messages << message.text;
        EXPECT_EQ(message.icon, expected.icon);
    }
    EXPECT_EQ(messages, expected.messages);
    auto changed = differences(before, snapshot());
    for (auto& [name, text] : expected.changed)
        if (text == kAnyNewText && changed.count(name) != 0)
            text = changed[name];
    EXPECT_EQ(changed, expected.changed);

    expectStillWorking(input);
    restore();
}

// Test names such as EveryInputBox/HostilePaste.IntoTheBox/Edit41_DecimalComma.
INSTANTIATE_TEST_SUITE_P(EveryInputBox, HostilePaste, ::testing::ValuesIn(everyPaste()),
                         [](const ::testing::TestParamInfo<Paste>& info) {
                             return std::string(info.param.input.name) + "_" + info.param.hostile.name;
                         });

}  // namespace
