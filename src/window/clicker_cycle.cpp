// The click cycle: the bag click every second, the per-tool count and the renewal of the tool, the run
// count with the cycle's end, the elapsed display, and the page's show handler.
#include "Unit1.h"

#include <QApplication>
#include <QScopeGuard>

#include <chrono>

#include "clicker/clicker.h"
#include "forms/dialogs.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/text.h"
#include "forms/timer.h"
#include "runtime/errors.h"
#include "runtime/number.h"
#include "ui_Unit1.h"

namespace {

// A popup of ours (a box's context menu) holds the pointer and the keyboard while it is open: a click
// made elsewhere would only close it, and a key would go to it. It closes first, as a click outside it
// would close it, so that the game gets every click and key. A popup that will not close is left; the
// back end then sends nothing into it.
void closePopups() {
    for (int i = 0; i < 8; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr)
            return;
        popup->close();
    }
}

}  // namespace

// The cycle keeps to its schedule: every timer and wait counts from when the event it follows was due
// (the craft-all click, the tick that ends a tool, the renewal's key 1), not from when its handler ran,
// so a long night's run does not add up the small lateness of each step. A step more than the late
// margin behind (a box left open, the machine asleep) counts from when it really came.
// The back end's clock is the timers' clock, so its moments serve the timers as they are.
desktop::Clock::time_point TForm1::tickMoment(const forms::Timer& timer) {
    return input().time() - timer.tickAge();
}

desktop::Clock::time_point TForm1::tapAndClick(desktop::Clock::time_point pressed,
                                               std::chrono::milliseconds waitBeforeMove,
                                               std::chrono::milliseconds waitBeforeClick) {
    desktop::Desktop& desk = input();
    closePopups();
    // The key goes to the window with the keyboard focus; when that is this one (the player clicked
    // into a box), the game under the craft-all position gets the focus first, as the click would give
    // it a moment later.
    if (desk.aimKeysAt(capturedPosition(clicker::Target::CraftAll), clicker::kToolKey)) {
        desk.keyDown(clicker::kToolKey);
        desk.keyUp(clicker::kToolKey);
    }
    desktop::Clock::time_point due = pressed + waitBeforeMove;
    desk.sleepUntil(due);
    desk.setCursorPos(capturedPosition(clicker::Target::CraftAll));
    if (waitBeforeClick > std::chrono::milliseconds::zero()) {
        due += waitBeforeClick;
        desk.sleepUntil(due);
    }
    closePopups();
    desk.mouseDown(desktop::MouseButton::Left);
    desk.mouseUp(desktop::MouseButton::Left);
    const desktop::Clock::time_point now = desk.time();
    return now - due > forms::kLateMargin ? now : due;
}

// N and M are converted at every tick, and a bad text fails every second while the bag clicks go on.
// The error box opens inside the failing timer's tick, and its modal loop keeps the timers and the hot
// keys running: the failing timer's next ticks come inside the open box, and so do those of a timer that
// a renewal, or Delete then Insert, switched off and on meanwhile. Without the gate each such tick would
// open one more box on top of the last while the player is away; one open box per source and message is
// enough, and once it is closed the next failure is shown again.
std::optional<std::int32_t> TForm1::cycleNumber(forms::Edit& box, std::string_view source) {
    try {
        return runtime::textToInt32(forms::utf8(box));
    } catch (const runtime::Error& error) {
        const std::string message = error.message();
        if (m_cycleReports.open(source, message)) {
            const auto closeReport = qScopeGuard([&] { m_cycleReports.close(source, message); });
            forms::showErrorBox(forms::qstr(message));
        }
        return std::nullopt;
    }
}

void TForm1::tmr1Timer() {
    tmr2->setInterval(clicker::renewalDelay(), tmr1->tickTime());
    closePopups();
    input().setCursorPos(capturedPosition(clicker::Target::BagSlot));
    input().mouseDown(desktop::MouseButton::Right);
    input().mouseUp(desktop::MouseButton::Right);
}

void TForm1::tmr2Timer() {
    const desktop::Clock::time_point due = tickMoment(*tmr2);
    tmr5->setEnabled(false);
    tmr1->setEnabled(false);
    checkForeground();
    const std::chrono::milliseconds wait(clicker::kWaitMilliseconds);
    const desktop::Clock::time_point clicked = tapAndClick(due, wait, wait);
    tmr1->setEnabled(true, clicked);
    tmr5->setEnabled(true, clicked);
    tmr3->setEnabled(true, clicked);
    tmr2->setEnabled(false);
}

void TForm1::tmr3Timer() {
    ToolTicks = clicker::wrappingAdd(ToolTicks, 1);
    const std::optional<std::int32_t> toolTime = cycleNumber(*ui->Edit39, "tmr3");
    if (!toolTime)
        return;
    if (*toolTime == ToolTicks) {
        ToolTicks = 0;
        tmr2->setEnabled(true, tmr3->tickTime());
        tmr3->setEnabled(false);
    }
}

void TForm1::tmr4Timer() {
    ElapsedTicks = clicker::wrappingAdd(ElapsedTicks, 1);
    if (const std::optional<std::string> caption = clicker::elapsedCaption(ClickerState, ElapsedTicks))
        ui->lbl3->setCaption(QString::fromStdString(*caption));
}

void TForm1::tmr5Timer() {
    CycleTicks = clicker::wrappingAdd(CycleTicks, 1);
    const std::optional<std::int32_t> toolTime = cycleNumber(*ui->Edit39, "tmr5");
    if (!toolTime)
        return;
    const std::optional<std::int32_t> toolCount = cycleNumber(*ui->Edit40, "tmr5");
    if (!toolCount)
        return;
    if (clicker::wrappingMultiply(*toolTime, *toolCount) == CycleTicks)
        stopCycle();
}

bool TForm1::cycleRunning() const {
    return tmr1->enabled() || tmr2->enabled() || tmr3->enabled() || tmr5->enabled();
}

// A look at the page while a cycle runs leaves the run alone: its counts and its crafting wording go on.
// Starting the run count afresh would make the run a tool longer with each look. With no cycle running,
// the idle count starts from the moment the page is shown.
void TForm1::ts1Show() {
    if (!cycleRunning()) {
        ElapsedTicks = 0;
        CycleTicks = 0;
        ClickerState = clicker::ElapsedWording::Idle;
    }
    Timer1->setEnabled(false);
    tmr4->setEnabled(true);
}
