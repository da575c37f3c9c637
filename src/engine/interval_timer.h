#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace engine {

// A timer driven by its interval alone: 0 stops it, and setting any other value starts the
// wait afresh from that moment, even when the value is the one it already had. It keeps to
// the millisecond, since the strokes of the hour are heard one after another and the default
// coarse timers may drift by a twentieth of the interval. While a tick runs, what it asks for
// is dated to the moment the tick was due (base::DueMoment), not to when it ran.
class IntervalTimer {
public:
    explicit IntervalTimer(std::function<void()> onTick);
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool ticking() const { return timer_.isActive(); }
    // Milliseconds left until the next tick; -1 while stopped.
    int remainingTime() const { return timer_.remainingTime(); }
    // How far past its place in the sequence begun by the last setInterval the last tick ran,
    // time the machine slept or the process stood stopped included; zero until a tick runs.
    std::chrono::milliseconds lateness() const { return lateness_; }

private:
    using Clock = std::chrono::steady_clock;
    // The moment the tick now running was due, counted from the start as Qt counts a precise
    // timer's ticks: whole intervals from the start, afresh once a tick is missed.
    Clock::time_point tickDue();

    QTimer timer_;
    int interval_ = 0;
    Clock::time_point started_;
    long ticks_ = 0;
    // The sequence as set, on a clock that also counts time asleep, which the steady one
    // does not.
    std::chrono::nanoseconds sequenceStarted_{};
    long sequenceTicks_ = 0;
    std::chrono::milliseconds lateness_{};
};

} // namespace engine
