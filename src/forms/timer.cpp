#include "forms/timer.h"

#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

#include "forms/guard.h"

namespace forms {

namespace {
// How far before its tick the registration wakes the loop, and the most a tick sleeps out.
constexpr std::chrono::milliseconds kWakeEarly{1};
constexpr std::chrono::milliseconds kLongestSleep{3};

// The timers of the user-interface thread, for the order of ticks due at the same moment.
std::vector<Timer*>& threadTimers() {
    thread_local std::vector<Timer*> timers;
    return timers;
}
std::uint64_t nextEnabledOrder() {
    thread_local std::uint64_t order = 0;
    return ++order;
}
}  // namespace

Timer::Timer(QObject* parent) : QObject(parent) { threadTimers().push_back(this); }

Timer::~Timer() { std::erase(threadTimers(), this); }

void Timer::setEnabled(bool on, Clock::time_point from) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on) {
        m_enabledOrder = nextEnabledOrder();
        arm(from + std::chrono::milliseconds(m_interval));
    } else
        m_registration.stop();
}

void Timer::setInterval(int milliseconds, Clock::time_point from) {
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    if (m_enabled)
        arm(from + std::chrono::milliseconds(milliseconds));
}

std::optional<Clock::time_point> Timer::nextTick() const {
    if (!m_enabled)
        return std::nullopt;
    return m_due;
}

void Timer::arm(Clock::time_point due) {
    m_due = due;
    const auto wait = std::chrono::floor<std::chrono::milliseconds>(due - kWakeEarly - Clock::now()).count();
    const auto clamped = std::clamp<std::chrono::milliseconds::rep>(wait, 0, std::numeric_limits<int>::max());
    m_registration.start(static_cast<int>(clamped), Qt::PreciseTimer, this);
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_registration.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (m_due - Clock::now() > kLongestSleep) {
        // An event loop whose clock runs apart from ours (Windows) may wake us much earlier.
        arm(m_due);
        return;
    }
    std::this_thread::sleep_until(m_due);
    // A sleep may end a part of a millisecond early (Wine's does); a tick never comes before its time.
    while (Clock::now() < m_due)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fireInOrder();
}

void Timer::fireInOrder() {
    const Clock::time_point due = m_due;
    const auto before = [](const Timer* a, const Timer* b) {
        return a->m_due != b->m_due ? a->m_due < b->m_due : a->m_enabledOrder < b->m_enabledOrder;
    };
    // A handler may switch any timer off or on, this one included: each round looks afresh.
    while (m_enabled && m_due == due) {
        Timer* first = this;
        for (Timer* timer : threadTimers())
            if (timer->m_enabled && timer->m_due <= due && before(timer, first))
                first = timer;
        first->fire();
    }
}

void Timer::fire() {
    const Clock::time_point now = Clock::now();
    const Clock::time_point due = m_due;
    // Missed ticks come as one; the rhythm goes on unless a whole period was missed.
    const auto period = std::chrono::milliseconds(m_interval);
    Clock::time_point next = due + period;
    if (next < now)
        next = now + period;
    // Armed before the handler runs: a handler's modal box keeps the rhythm going.
    arm(next);
    deliver(now - due > kLateMargin ? now : due);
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
