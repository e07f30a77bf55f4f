#include "forms/timer.h"

#include <QTimerEvent>

#include <algorithm>

#include "forms/guard.h"

namespace forms {

namespace {

// The event loop may wake up to a millisecond after the time it was given; the timer asks to be woken
// this much before its tick and waits the rest itself.
constexpr std::chrono::milliseconds kWakeEarly{1};

}  // namespace

Timer::Timer(QObject* parent) : QTimer(parent) {
    setTimerType(Qt::PreciseTimer);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, [this] { deliver(m_firing); });
}

void Timer::setEnabled(bool on, Clock::time_point from) {
    if (on == isActive())
        return;
    if (on) {
        start();
        arm(from + std::chrono::milliseconds(interval()));
    } else {
        stop();
        m_precise.stop();
    }
}

void Timer::setInterval(int milliseconds, Clock::time_point from) {
    if (milliseconds == interval())
        return;
    if (isActive()) {
        start(milliseconds);
        arm(from + std::chrono::milliseconds(milliseconds));
    } else {
        QTimer::setInterval(milliseconds);
    }
}

void Timer::arm(Clock::time_point due) {
    m_due = due;
    const auto wait = std::chrono::floor<std::chrono::milliseconds>(due - Clock::now() - kWakeEarly);
    m_precise.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())),
                    Qt::PreciseTimer, this);
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId()) {
        // QTimer's own tick: it only stands in when the timer was started through QTimer's functions.
        if (!m_precise.isActive())
            QTimer::timerEvent(event);
        return;
    }
    if (event->timerId() != m_precise.timerId()) {
        QTimer::timerEvent(event);
        return;
    }
    m_precise.stop();
    if (!isActive())
        return;  // stopped through QTimer's functions
    // Woken up to 2 ms early: spin out the rest. Sleeping again would, on a busy machine, wait for the
    // processor a second time.
    Clock::time_point now = Clock::now();
    while (now < m_due)
        now = Clock::now();
    const Clock::time_point due = m_due;
    const auto period = std::chrono::milliseconds(interval());
    // Missed ticks come as one; the rhythm goes on unless a whole period was missed.
    Clock::time_point next = due + period;
    if (next < now)
        next = now + period;
    arm(next);
    m_firing = now - due > kLateMargin ? now : due;
    QTimerEvent forwarded(timerId());
    QTimer::timerEvent(&forwarded);  // emits timeout()
    m_firing.reset();
}

void Timer::tick() { deliver(std::nullopt); }

void Timer::deliver(std::optional<Clock::time_point> due) {
    if (!m_tick)
        return;
    // A handler's modal box may run further ticks of this timer inside it.
    const std::optional<Clock::time_point> outer = m_tickTime;
    m_tickTime = due;
    guarded([this] { m_tick(); });
    m_tickTime = outer;
}

}  // namespace forms
