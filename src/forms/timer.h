#pragma once
// The program's timer: ticks on the user-interface thread and keeps the rhythm the clicker relies on:
// - enabling an enabled timer or disabling a disabled one changes nothing (the period is not restarted);
// - a new interval on an enabled timer restarts its period; the same interval changes nothing;
//   a disabled timer only stores it;
// - ticks missed while the thread was busy come as one; the rhythm goes on unless a whole period was
//   missed, and then the next period starts at the late tick.
// Enabling and new intervals may count from a moment just past, the due time of the event they follow
// (tickTime() of the timer whose tick is being handled), so that a chain of timers keeps its schedule
// instead of adding up how late each handler ran.
//
// One timer registration of the event loop serves each timer. The loop counts whole milliseconds and
// wakes a millisecond or more late (its timeout rounds up, then it dispatches what else came): the
// registration is armed a millisecond before the next due time, and the tick sleeps out what is left,
// so that it comes at its time, neither before nor milliseconds after it.
//
// Ticks of several timers due at the same moment run in the order the timers were enabled, whichever
// registration the loop happens to wake first: which one that is follows sub-millisecond differences in
// when each was armed. The clicker relies on it: the last second's bag click comes before the end of the
// cycle that falls due with it.
#include <QBasicTimer>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace forms {

using Clock = std::chrono::steady_clock;

// A tick or step that comes more than this after its time is late (the thread was busy: a box left
// open, a wait, the machine asleep): what follows counts from when it really came. Well above the
// scheduling jitter of a loaded machine, well below the clicker's shortest wait.
inline constexpr std::chrono::milliseconds kLateMargin{50};

class Timer : public QObject {
    Q_OBJECT

public:
    using TickHandler = std::function<void()>;

    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { setEnabled(on, Clock::now()); }
    // Enabling a disabled timer starts its period at `from`.
    void setEnabled(bool on, Clock::time_point from);

    int interval() const { return m_interval; }
    void setInterval(int milliseconds) { setInterval(milliseconds, Clock::now()); }
    // A new interval on an enabled timer restarts its period at `from`.
    void setInterval(int milliseconds, Clock::time_point from);

    // When the next tick falls due; nothing while the timer is disabled.
    std::optional<Clock::time_point> nextTick() const;

    // One handler per timer: a second call replaces the first.
    void onTick(TickHandler handler) { m_tick = std::move(handler); }

    // While a tick is handled: when it fell due, or when it came if it came late. Elsewhere, and for a
    // tick run by tick(), now: such a tick is on time whenever it runs.
    Clock::time_point tickTime() const { return m_tickTime.value_or(Clock::now()); }
    // How long ago tickTime() was; exactly zero outside a tick and for a tick run by tick().
    Clock::duration tickAge() const { return m_tickTime ? Clock::now() - *m_tickTime : Clock::duration{}; }

    // Runs the tick handler as a tick would (tests drive the clicker this way).
    void tick();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // The next tick falls due at `due`; the registration wakes the loop just before.
    void arm(Clock::time_point due);
    void deliver(std::optional<Clock::time_point> due);
    // The tick due now: the next period armed, then the handler.
    void fire();
    // Runs every tick due by this timer's, this one's last, in the order of their moments and, for the
    // same moment, in the order the timers were enabled.
    void fireInOrder();

    TickHandler m_tick;
    bool m_enabled = false;
    int m_interval = 1000;
    QBasicTimer m_registration;
    Clock::time_point m_due;
    std::uint64_t m_enabledOrder = 0;             // rises with every enabling of any timer
    std::optional<Clock::time_point> m_tickTime;  // the tick being handled
};

}  // namespace forms
