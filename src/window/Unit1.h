#pragma once
// TForm1, the program's one window: four tab pages, every control, the six timers and every handler.
// Unit1.cpp builds and wires it; the handlers are defined in one file per page or subsystem beside it,
// and they call the pure rooms (shell/, crafting/, trade/, jade/, clicker/) for everything else.
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "clicker/clicker.h"
#include "clicker/report_gate.h"
#include "clicker_variables.h"
#include "desktop/desktop.h"
#include "desktop/null_desktop.h"

namespace Ui {
class TForm1;
}

namespace forms {
class Edit;
class Label;
class PageShowEvents;
class Timer;
}  // namespace forms

class TForm1 : public QWidget, private desktop::HotKeyReceiver, private desktop::FailureReceiver {
    Q_OBJECT

public:
    // A window whose clicker works through the given back end, which must outlive it; without one (null)
    // it registers no hot keys, synthesises no input and its clicker's page says so. The situation says what
    // the page tells the player about where the back end's input reaches.
    explicit TForm1(desktop::Desktop* backEnd = nullptr, const desktop::Situation& situation = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // ---- shell: page show ----
    void TabSheet1Show();
    void TabSheet2Show();

    // ---- shell: keystroke filters and normalisers ----
    void Edit1KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit5KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit7KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit9KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit39KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit43KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit41KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit44KeyPress(forms::Edit& Sender, char16_t& Key);
    void Edit4Change(forms::Edit& Sender);
    void Edit5Change(forms::Edit& Sender);

    // ---- shell: copyable labels and the notice colour ----
    void Label7Click();
    void lbl13Click();
    void Timer1Timer();

    // ---- crafting ----
    void Button1Click();

    // ---- trade ----
    // Sale row: Edit9, Edit11, Edit12, Edit13. Purchase row: Edit19, Edit20, Edit21, Edit22.
    void Edit9Change(forms::Edit& Sender);
    void Edit19Change(forms::Edit& Sender);

    // ---- jade ----
    void Edit42Change(forms::Edit& Sender);
    void Edit43Change(forms::Edit& Sender);
    void Edit44Change(forms::Edit& Sender);
    void btn1Click();

    // ---- clicker ----
    void FormCreate();
    // The hot-key message: wParam is the id of the key pressed.
    void WMHotKey(std::int32_t wParam);
    void ts1Show();
    void tmr1Timer();
    void tmr2Timer();
    void tmr3Timer();
    void tmr4Timer();
    void tmr5Timer();
    // Shows the clicker page's note of this name (what cannot work here, at the page's foot) with this
    // text, or takes it away when the text is empty; false when the page was already so.
    bool setClickerNote(const char* name, std::string_view text);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The clicker's unit-level variables (clicker_variables.h), by their own names.
    ClickerVariables* const m_clickerVariables = new ClickerVariables(this);
    std::array<std::int32_t, 5>& HotKeyIds = m_clickerVariables->HotKeyIds;
    std::int32_t& ToolTicks = m_clickerVariables->ToolTicks;
    std::int32_t& CycleTicks = m_clickerVariables->CycleTicks;
    std::int32_t& ElapsedTicks = m_clickerVariables->ElapsedTicks;
    clicker::ElapsedWording& ClickerState = m_clickerVariables->ClickerState;

    forms::Timer* Timer1 = nullptr;
    forms::Timer* tmr1 = nullptr;
    forms::Timer* tmr2 = nullptr;
    forms::Timer* tmr3 = nullptr;
    forms::Timer* tmr4 = nullptr;
    forms::Timer* tmr5 = nullptr;

    void fitLabels();
    // Screen-reader names for the boxes, from the labels beside them (spoken_names.cpp).
    void nameForScreenReaders();

    // clicker: the back end, the capture, start and stop, the conversions of the cycle.
    void hotKey(std::int32_t id) noexcept override;
    void failed(const desktop::Failure& failure) noexcept override;
    desktop::Desktop& input() { return *m_desktop; }
    // Whether a back end was given; without one the window talks to m_noBackEnd, which has no input.
    bool hasBackEnd() const { return m_desktop != &m_noBackEnd; }
    // Registers the hot keys this window does not hold (all at first), and the page's notes and the log
    // tell what keeps the others away. Also when the page is shown and at Insert: a key another program
    // (a first copy of this one) has let go of meanwhile is taken then.
    void takeHotKeys();
    // The page's note on the keys pressed while another program held the keyboard.
    void showBlockedKeys();
    // At a start and a renewal: whether the game's window can get our input at all.
    void checkForeground();
    void capture(clicker::Target target);
    void startCycle();
    void stopCycle();
    // A cycle runs: one of its timers is on (a renewal pending included).
    bool cycleRunning() const;
    void showMissingInput(std::string_view message, QWidget& hinted);
    std::optional<std::int32_t> cycleNumber(forms::Edit& box, std::string_view source);
    // A captured position, read from its two hidden boxes.
    desktop::Point capturedPosition(clicker::Target target);
    // Key 1, a wait, the cursor to craft all, a wait (none: zero), the left click; both waits count from
    // `pressed`. Returns when the click was due.
    desktop::Clock::time_point tapAndClick(desktop::Clock::time_point pressed,
                                           std::chrono::milliseconds waitBeforeMove,
                                           std::chrono::milliseconds waitBeforeClick);
    // When the tick being handled was due, on the back end's clock.
    desktop::Clock::time_point tickMoment(const forms::Timer& timer);
    desktop::NullDesktop m_noBackEnd;
    desktop::Desktop* m_desktop = &m_noBackEnd;
    desktop::Situation m_situation;
    // The page's notes on what cannot work here, in the free room at the foot of the page
    // (clicker_notes.cpp).
    void addClickerNote(const char* name, std::string_view text);
    void layClickerNotes();
    std::vector<forms::Label*> m_clickerNotes;
    // What keeps each hot key (kHotKeys' order) from this window, as the last registration found it.
    enum class KeyStanding { NotTried, Had, Taken, Missing, Failed };
    std::array<KeyStanding, 5> m_keyStandings{};
    KeyStanding standingAfter(const desktop::Failure& failure);
    // The notes on the keys that are not had, from m_keyStandings.
    void showKeyStandings();
    std::int64_t m_keyFailureCode = 0;  // the system's code of the first key that failed otherwise
    // The keys pressed while another program held the keyboard, until each acts again.
    std::array<bool, 5> m_blockedKeys{};
    // The failures reported while one key is being registered.
    std::vector<desktop::Failure> m_registrationFailures;
    bool m_registering = false;
    bool m_notesFollowPage = false;  // the notes are laid out anew when the page changes size
    clicker::ReportGate m_cycleReports;
    bool m_preciseTiming = false;  // the back end holds precise timing for a running cycle

    void createTimers();
    void placeWindow();
    // Each connects one page's or subsystem's handlers to their controls (Unit1.cpp).
    void wirePageShows();
    void wireFilters();
    void wireCrafting();
    void wireTrade();
    void wireJade();
    void wireCopyLabels();
    void wireClicker();

    std::unique_ptr<Ui::TForm1> ui;
    forms::PageShowEvents* m_pageShow = nullptr;
};
