// The clicker's hot keys: their registration when the window is created, the hot-key message, the two
// position captures, the start with its checks, and the stop.
#include <QEvent>
#include <QGroupBox>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Unit1.h"
#include "clicker/clicker.h"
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

void TForm1::FormCreate() {
    // Asked for together: one exchange with a back end whose atoms come from a server.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < HotKeyIds.size(); ++i)
        names.push_back(std::to_string(i));
    const std::vector<std::string_view> texts(names.begin(), names.end());
    const std::vector<std::uint16_t> atoms = input().addGlobalAtoms(texts);
    std::copy(atoms.begin(), atoms.end(), HotKeyIds.begin());
    takeHotKeys();
    ToolTicks = 0;
    CycleTicks = 0;
    ElapsedTicks = 0;
}

// A key that was not had is never delivered here: the page names it, so that the player does not wait for
// it, and says why. A key that another program holds is told apart from one the keyboard lacks and from
// one the system would not register (a failure that says nothing is taken as a held key). The log gets
// the failures of a key whenever its standing changes, not at every try.
void TForm1::takeHotKeys() {
    if (!hasBackEnd())
        return;
    // The keys not had yet are asked for at once; each failure names its key.
    std::vector<std::size_t> asked;
    std::vector<desktop::HotKey> keys;
    for (std::size_t i = 0; i < HotKeyIds.size(); ++i)
        if (m_keyStandings[i] != KeyStanding::Had) {
            asked.push_back(i);
            keys.push_back({HotKeyIds[i], desktop::modifier::kNone, clicker::kHotKeys[i]});
        }
    if (keys.empty())
        return;
    m_registrationFailures.clear();
    m_registering = true;
    const std::vector<bool> hadKeys = input().registerHotKeys(*this, keys);
    m_registering = false;
    const std::vector<desktop::Failure> allFailures = std::move(m_registrationFailures);
    m_registrationFailures.clear();
    bool changed = false;
    for (std::size_t n = 0; n < asked.size(); ++n) {
        const std::size_t i = asked[n];
        const bool had = hadKeys[n];
        std::vector<desktop::Failure> failures;
        std::copy_if(
            allFailures.begin(), allFailures.end(), std::back_inserter(failures),
            [&](const desktop::Failure& failure) { return failure.virtualKey == clicker::kHotKeys[i]; });
        const auto any = [&](bool desktop::Failure::*flag) {
            return std::any_of(failures.begin(), failures.end(),
                               [&](const desktop::Failure& failure) { return failure.*flag; });
        };
        const bool allTaken = std::all_of(failures.begin(), failures.end(),
                                          [](const desktop::Failure& failure) { return failure.keyTaken; });
        const KeyStanding standing = had                                  ? KeyStanding::Had
                                     : any(&desktop::Failure::keyMissing) ? KeyStanding::Missing
                                     : allTaken                           ? KeyStanding::Taken
                                                                          : KeyStanding::Failed;
        if (standing == m_keyStandings[i])
            continue;
        const bool retried = m_keyStandings[i] != KeyStanding::NotTried;
        m_keyStandings[i] = standing;
        changed = true;
        for (const desktop::Failure& failure : failures)
            qCWarning(lcDesktop).noquote() << QString::fromStdString(failure.detail);
        if (had && retried)
            qCInfo(lcDesktop).noquote() << qstr(clicker::kHotKeyNames[i]) << "is this program's hot key now";
        if (standing == KeyStanding::Failed && m_keyFailureCode == 0)
            for (const desktop::Failure& failure : failures)
                if (!failure.keyTaken && !failure.keyMissing && m_keyFailureCode == 0)
                    m_keyFailureCode = failure.code;
    }
    if (changed)
        showKeyStandings();
}

// What a failure says of its key: held by another program, missing from the layout, or failed otherwise.
TForm1::KeyStanding TForm1::standingAfter(const desktop::Failure& failure) {
    if (failure.keyMissing)
        return KeyStanding::Missing;
    if (failure.keyTaken)
        return KeyStanding::Taken;
    if (m_keyFailureCode == 0)
        m_keyFailureCode = failure.code;
    return KeyStanding::Failed;
}

void TForm1::showKeyStandings() {
    std::array<bool, 5> notTaken{}, failed{}, missing{};
    for (std::size_t i = 0; i < m_keyStandings.size(); ++i) {
        notTaken[i] = m_keyStandings[i] != KeyStanding::Taken;
        failed[i] = m_keyStandings[i] == KeyStanding::Failed;
        missing[i] = m_keyStandings[i] == KeyStanding::Missing;
    }
    setClickerNote("clickerHeldKeys", clicker::heldKeysNote(notTaken));
    setClickerNote("clickerMissingKeys", clicker::missingKeysNote(missing));
    setClickerNote("clickerFailedKeys", clicker::failedKeysNote(failed, m_keyFailureCode));
}

void TForm1::showBlockedKeys() {
    setClickerNote("clickerBlockedKeys", clicker::blockedKeysNote(m_blockedKeys));
}

void TForm1::hotKey(std::int32_t id) noexcept {
    forms::guarded([&] {
        // A key that acts again was not blocked this time, and is had (a keyboard mapping that lost it
        // has given it back): the page no longer speaks of it.
        for (std::size_t i = 0; i < HotKeyIds.size(); ++i) {
            if (HotKeyIds[i] != id)
                continue;
            if (m_blockedKeys[i]) {
                m_blockedKeys[i] = false;
                showBlockedKeys();
            }
            if (m_keyStandings[i] != KeyStanding::Had) {
                m_keyStandings[i] = KeyStanding::Had;
                showKeyStandings();
            }
        }
        WMHotKey(id);
    });
}

// Every failure goes to the log; the page shows what the player can do something about: the keys (named
// by takeHotKeys), a press another program kept from us, refused input and input withheld from this
// window (until the next start).
void TForm1::failed(const desktop::Failure& failure) noexcept {
    try {
        if (m_registering) {
            // takeHotKeys() logs them when they change what the page says.
            m_registrationFailures.push_back(failure);
            return;
        }
        bool logged = true;
        const auto key = std::find(clicker::kHotKeys.begin(), clicker::kHotKeys.end(), failure.virtualKey);
        const std::size_t keyIndex = static_cast<std::size_t>(key - clicker::kHotKeys.begin());
        if (failure.call == desktop::Failure::Call::RegisterHotKey) {
            // A key had until the keyboard mapping changed (another layout), and lost with it.
            if (key != clicker::kHotKeys.end() && !failure.keyStillHad &&
                m_keyStandings[keyIndex] == KeyStanding::Had) {
                m_keyStandings[keyIndex] = standingAfter(failure);
                showKeyStandings();
            }
        } else if (failure.call == desktop::Failure::Call::Input) {
            // Refused input comes again with every event of the cycle: logged when the page first shows it.
            logged = setClickerNote("clickerInputRefused", clicker::inputRefusedNote(failure.code));
        } else if (failure.call == desktop::Failure::Call::HotKeyBlocked) {
            if (key != clicker::kHotKeys.end()) {
                m_blockedKeys[keyIndex] = true;
                showBlockedKeys();
            }
        } else if (failure.call == desktop::Failure::Call::OwnWindow) {
            logged = failure.virtualKey != 0
                         ? setClickerNote("clickerKeyNotSent", clicker::kKeyNotSentNote)
                         : setClickerNote("clickerClickNotSent", clicker::kClickNotSentNote);
        }
        if (logged)
            qCWarning(lcDesktop).noquote() << QString::fromStdString(failure.detail);
    } catch (...) {
        // Out of memory: the failure goes unreported.
    }
}

// The clicker's page shown by bringing the window to the front: the keys are tried again, as when the
// page itself is shown.
void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        ui->PageControl1->currentWidget() == ui->ts1)
        forms::guarded([this] { takeHotKeys(); });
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
    if (wParam == HotKeyIds[clicker::kStartKey]) {
        takeHotKeys();
        startCycle();
    }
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
    setClickerNote("clickerKeyNotSent", {});
    setClickerNote("clickerClickNotSent", {});
    checkForeground();
    const desktop::Clock::time_point clicked = tapAndClick(
        pressed, std::chrono::milliseconds(clicker::kWaitMilliseconds), std::chrono::milliseconds::zero());
    // Timers already running keep their rhythm.
    tmr1->setEnabled(true, clicked);
    tmr3->setEnabled(true, clicked);
    tmr5->setEnabled(true, clicked);
    // Delete stops a run also while another program holds the keyboard (the menu our own bag click
    // opened on the desktop, a full-screen game).
    input().setThroughGrabs(*this, HotKeyIds[clicker::kStopKey], true);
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
    input().setThroughGrabs(*this, HotKeyIds[clicker::kStopKey], false);
    ui->Edit39->setEnabled(true);
    ui->Edit40->setEnabled(true);
    ClickerState = clicker::ElapsedWording::Idle;
    ElapsedTicks = 0;
    if (m_preciseTiming) {
        input().endPreciseTiming();
        m_preciseTiming = false;
    }
}
