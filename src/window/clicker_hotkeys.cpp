// The clicker's hot keys: their registration when the window is created, the hot-key message, the two
// position captures, the start with its checks, and the stop.
#include <QGroupBox>

#include <algorithm>
#include <chrono>

#include "Unit1.h"
#include "clicker/clicker.h"
#include "desktop/null_desktop.h"
#include "desktop_log.h"
#include "forms/dialogs.h"
#include "forms/edit.h"
#include "forms/guard.h"
#include "forms/label.h"
#include "forms/text.h"
#include "forms/timer.h"
#include "look/look.h"
#include "runtime/number.h"
#include "runtime/random.h"
#include "ui_Unit1.h"

using forms::qstr;
using forms::utf8;

namespace {

void giveRandomColour(QWidget& group) { look::setTextColor(group, look::qcolor(runtime::randomColour())); }

}  // namespace

desktop::Desktop& TForm1::input() {
    static desktop::NullDesktop none;
    return m_desktop != nullptr ? *m_desktop : none;
}

void TForm1::FormCreate() {
    if (m_desktop != nullptr) {
        for (std::size_t i = 0; i < HotKeyIds.size(); ++i)
            HotKeyIds[i] = m_desktop->addGlobalAtom(std::to_string(i));
        // A key that was not had is never delivered here: the page names it, so that the player does not
        // wait for it. A key that another program holds is told apart from one the system would not
        // register (a failure that says nothing is taken as a held key).
        std::array<bool, 5> notHeld{};
        std::array<bool, 5> failedOtherwise{};
        std::int64_t failureCode = 0;
        for (std::size_t i = 0; i < HotKeyIds.size(); ++i) {
            m_registrationFailures.clear();
            m_registering = true;
            const bool had = m_desktop->registerHotKey(*this, HotKeyIds[i], desktop::modifier::kNone,
                                                       clicker::kHotKeys[i]);
            m_registering = false;
            const bool taken = std::all_of(m_registrationFailures.begin(), m_registrationFailures.end(),
                                           [](const desktop::Failure& failure) { return failure.keyTaken; });
            notHeld[i] = had || !taken;
            failedOtherwise[i] = !had && !taken;
            if (failedOtherwise[i] && failureCode == 0) {
                for (const desktop::Failure& failure : m_registrationFailures)
                    if (!failure.keyTaken && failureCode == 0)
                        failureCode = failure.code;
            }
        }
        m_registrationFailures.clear();
        if (const std::string note = clicker::heldKeysNote(notHeld); !note.empty())
            addClickerNote("clickerHeldKeys", note);
        if (const std::string note = clicker::failedKeysNote(failedOtherwise, failureCode); !note.empty())
            addClickerNote("clickerFailedKeys", note);
    }
    ToolTicks = 0;
    CycleTicks = 0;
    ElapsedTicks = 0;
}

void TForm1::hotKey(std::int32_t id) noexcept {
    forms::guarded([&] { WMHotKey(id); });
}

// Every failure goes to the log; the page shows what the player can do something about: the keys (named
// by FormCreate) and refused input (until the next start).
void TForm1::failed(const desktop::Failure& failure) noexcept {
    try {
        // Refused input comes again with every event of the cycle: logged when the page first shows it.
        const bool logged = failure.call != desktop::Failure::Call::Input || m_registering ||
                            setClickerNote("clickerInputRefused", clicker::inputRefusedNote(failure.code));
        if (logged)
            qCWarning(lcDesktop).noquote() << QString::fromStdString(failure.detail);
        if (m_registering)
            m_registrationFailures.push_back(failure);
    } catch (...) {
        // Out of memory: the failure goes unreported.
    }
}

// Windows drops our input into the windows of a process of higher integrity without a sign; the page says
// so, and the cycle goes on (the player may have a reason). Where the standing cannot be read the note
// stays as the last reading left it.
void TForm1::checkForeground() {
    switch (input().foregroundStanding()) {
    case desktop::ForegroundStanding::Higher:
        setClickerNote("clickerElevatedGame", clicker::kElevatedGameNote);
        break;
    case desktop::ForegroundStanding::Unreadable:
        break;
    case desktop::ForegroundStanding::Ours:
    case desktop::ForegroundStanding::Lower:
    case desktop::ForegroundStanding::Same:
        setClickerNote("clickerElevatedGame", {});
        break;
    }
}

void TForm1::WMHotKey(std::int32_t wParam) {
    // Separate tests, not a chain: each key's branch runs on its own. Home (entry 4) has none.
    if (wParam == HotKeyIds[clicker::kCaptureCraftAllKey])
        capture(clicker::Target::CraftAll);
    if (wParam == HotKeyIds[clicker::kCaptureBagSlotKey])
        capture(clicker::Target::BagSlot);
    if (wParam == HotKeyIds[clicker::kStartKey])
        startCycle();
    if (wParam == HotKeyIds[clicker::kStopKey])
        stopCycle();
}

// PageUp and PageDown: the cursor position into the target's two hidden boxes and its label.
void TForm1::capture(clicker::Target target) {
    const std::optional<desktop::Point> cursor = input().cursorPos();
    if (!cursor)
        return;
    const bool craftAll = target == clicker::Target::CraftAll;
    (craftAll ? ui->Edit35 : ui->Edit37)->setText(QString::number(cursor->x));
    (craftAll ? ui->Edit36 : ui->Edit38)->setText(QString::number(cursor->y));
    (craftAll ? ui->lbl1 : ui->lbl2)->setCaption(qstr(clicker::captureCaption(target, *cursor)));
}

desktop::Point TForm1::capturedPosition(clicker::Target target) {
    const bool craftAll = target == clicker::Target::CraftAll;
    return {runtime::textToInt32(utf8(*(craftAll ? ui->Edit35 : ui->Edit37))),
            runtime::textToInt32(utf8(*(craftAll ? ui->Edit36 : ui->Edit38)))};
}

void TForm1::showMissingInput(std::string_view message, QWidget& hinted) {
    forms::showMessage(qstr(message));
    giveRandomColour(hinted);
}

void TForm1::startCycle() {
    const std::string toolTime = utf8(*ui->Edit39);
    const std::string toolCount = utf8(*ui->Edit40);
    const std::string craftAllX = utf8(*ui->Edit35);
    const std::string craftAllY = utf8(*ui->Edit36);
    const std::string bagSlotX = utf8(*ui->Edit37);
    const std::string bagSlotY = utf8(*ui->Edit38);
    const clicker::MissingInput missing =
        clicker::firstMissing({toolTime, toolCount, craftAllX, craftAllY, bagSlotX, bagSlotY});
    switch (missing) {
    case clicker::MissingInput::ToolCount:
    case clicker::MissingInput::ToolTime:
        showMissingInput(clicker::missingInputMessage(missing), *ui->grp3);
        return;
    case clicker::MissingInput::Positions:
        forms::showMessage(qstr(clicker::missingInputMessage(missing)));
        // Read again: a capture may have come in while the message was open.
        if (ui->Edit35->text().isEmpty())
            giveRandomColour(*ui->grp1);
        if (ui->Edit37->text().isEmpty())
            giveRandomColour(*ui->grp2);
        return;
    case clicker::MissingInput::None:
        break;
    }

    const desktop::Clock::time_point pressed = input().time();
    if (!m_preciseTiming) {
        input().beginPreciseTiming();
        m_preciseTiming = true;
    }
    setClickerNote("clickerInputRefused", {});
    checkForeground();
    const desktop::Clock::time_point clicked = tapAndClick(
        pressed, std::chrono::milliseconds(clicker::kWaitMilliseconds), std::chrono::milliseconds::zero());
    // Timers already running keep their rhythm.
    tmr1->setEnabled(true, clicked);
    tmr3->setEnabled(true, clicked);
    tmr5->setEnabled(true, clicked);
    ui->Edit39->setEnabled(false);
    ui->Edit40->setEnabled(false);
    ElapsedTicks = 0;
    ClickerState = clicker::ElapsedWording::Crafting;
}

// Both the stop (Delete) and the cycle's own end.
void TForm1::stopCycle() {
    ToolTicks = 0;
    CycleTicks = 0;
    tmr1->setEnabled(false);
    tmr2->setEnabled(false);
    tmr3->setEnabled(false);
    tmr5->setEnabled(false);
    ui->Edit39->setEnabled(true);
    ui->Edit40->setEnabled(true);
    ClickerState = clicker::ElapsedWording::Idle;
    ElapsedTicks = 0;
    if (m_preciseTiming) {
        input().endPreciseTiming();
        m_preciseTiming = false;
    }
}
