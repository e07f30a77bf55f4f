#include "forms/timer.h"

#include "forms/guard.h"

namespace forms {

Timer::Timer(QObject* parent) : QTimer(parent) {
    setTimerType(Qt::PreciseTimer);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setEnabled(bool on) {
    if (on == isActive())
        return;
    if (on)
        start();
    else
        stop();
}

void Timer::setInterval(int milliseconds) {
    if (milliseconds == interval())
        return;
    if (isActive())
        start(milliseconds);
    else
        QTimer::setInterval(milliseconds);
}

void Timer::tick() {
    if (m_tick)
        guarded([this] { m_tick(); });
}

}  // namespace forms
