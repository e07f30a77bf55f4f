// The click cycle: the bag click every second, the per-tool count and the renewal of the tool, the run
// count with the cycle's end, the elapsed display, and the page's show handler.
#include "Unit1.h"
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

desktop::Point positionOf(const forms::Edit& x, const forms::Edit& y) {
    return {runtime::textToInt32(forms::utf8(x)), runtime::textToInt32(forms::utf8(y))};
}

}  // namespace

// N and M are converted at every tick, and a bad text fails every second while the bag clicks go on.
// The error box's modal loop keeps the timers running, so each failure would open one more box on top
// of the last while the player is away; one open box per source and message is enough.
std::optional<std::int32_t> TForm1::cycleNumber(forms::Edit& box, std::string_view source) {
    try {
        return runtime::textToInt32(forms::utf8(box));
    } catch (const runtime::Error& error) {
        const std::string message = error.what();
        if (m_cycleReports.open(source, message)) {
            struct CloseReport {
                clicker::ReportGate& gate;
                std::string_view source;
                const std::string& message;
                ~CloseReport() { gate.close(source, message); }
            } closeReport{m_cycleReports, source, message};
            forms::showErrorBox(QString::fromStdString(message));
        }
        return std::nullopt;
    }
}

void TForm1::tmr1Timer() {
    tmr2->setInterval(clicker::renewalDelay());
    input().setCursorPos(positionOf(*ui->Edit37, *ui->Edit38));
    input().mouseDown(desktop::MouseButton::Right);
    input().mouseUp(desktop::MouseButton::Right);
}

void TForm1::tmr2Timer() {
    tmr5->setEnabled(false);
    tmr1->setEnabled(false);
    desktop::Desktop& desk = input();
    desk.keyDown(clicker::kToolKey);
    desk.keyUp(clicker::kToolKey);
    desk.sleep(clicker::kWaitMilliseconds);
    desk.setCursorPos(positionOf(*ui->Edit35, *ui->Edit36));
    desk.sleep(clicker::kWaitMilliseconds);
    desk.mouseDown(desktop::MouseButton::Left);
    desk.mouseUp(desktop::MouseButton::Left);
    tmr1->setEnabled(true);
    tmr5->setEnabled(true);
    tmr3->setEnabled(true);
    tmr2->setEnabled(false);
}

void TForm1::tmr3Timer() {
    ToolTicks = clicker::wrappingAdd(ToolTicks, 1);
    const std::optional<std::int32_t> toolTime = cycleNumber(*ui->Edit39, "tmr3");
    if (!toolTime)
        return;
    if (*toolTime == ToolTicks) {
        ToolTicks = 0;
        tmr2->setEnabled(true);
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

void TForm1::ts1Show() {
    ElapsedTicks = 0;
    CycleTicks = 0;
    ClickerState = static_cast<std::int32_t>(clicker::ClickerState::Idle);
    Timer1->setEnabled(false);
    tmr4->setEnabled(true);
}
