#pragma once
// The program's timer: always precise, ticks on the user-interface thread, and keeps the rhythm the
// clicker relies on:
// - enabling an enabled timer or disabling a disabled one changes nothing (the period is not restarted);
// - a new interval on an enabled timer restarts its period; the same interval changes nothing;
//   a disabled timer only stores it;
// - ticks missed while the thread was busy come as one.
#include <QTimer>

#include <functional>

namespace forms {

class Timer : public QTimer {
    Q_OBJECT

public:
    using TickHandler = std::function<void()>;

    explicit Timer(QObject* parent = nullptr);

    bool enabled() const { return isActive(); }
    void setEnabled(bool on);
    void setInterval(int milliseconds);

    void onTick(TickHandler handler) { m_tick = std::move(handler); }

    // Runs the tick handler as a tick would (tests drive the clicker this way).
    void tick();

private:
    TickHandler m_tick;
};

}  // namespace forms
