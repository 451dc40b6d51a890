#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// A 1 ms timer of the benchmark's own on the GUI thread: at each tick after the first, the gap since the
// tick before (how long the thread was held up) and the tick's time. The window's own tick waits as long
// as it can, so its gaps say nothing.
class TickProbe {
public:
    using Clock = std::chrono::steady_clock;

    TickProbe(QObject* context, std::function<void(double gapMs, Clock::time_point now)> onGap)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, context, [this, onGap = std::move(onGap)] {
            const Clock::time_point now = Clock::now();
            if (m_last != Clock::time_point{})
                onGap(std::chrono::duration<double, std::milli>(now - m_last).count(), now);
            m_last = now;
        });
    }
    void start() { m_timer.start(); }

private:
    QTimer m_timer;
    Clock::time_point m_last{};
};
