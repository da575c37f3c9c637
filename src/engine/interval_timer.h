// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>

#include <chrono>
#include <functional>
#include <memory>

namespace engine {

// A timer driven by its interval alone: 0 stops it, and setting any other value starts the
// wait afresh from that moment, even when the value is the one it already had. It keeps to
// the millisecond, since the strokes of the hour are heard one after another and the default
// coarse timers may drift by a twentieth of the interval. Its waits run on the clock that
// counts time asleep: a wait that ended while the machine slept ends as it wakes, rather than
// an interval after it. While a tick runs, what it asks for is dated to the moment the tick
// stands for (base::DueMoment), not to when it ran.
class IntervalTimer {
public:
    using Clock = std::chrono::steady_clock;

    explicit IntervalTimer(std::function<void()> onTick);
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    int interval() const { return interval_; }
    // The first tick one interval from now, standing for the moment it runs.
    void setInterval(int milliseconds);
    // Ticks standing for firstMoment and every interval after it, each running lookAhead
    // before its moment, so that a sound it asks for can be on its way in time.
    void start(int milliseconds, Clock::time_point firstMoment, Clock::duration lookAhead);
    bool ticking() const { return interval_ != 0; }
    // Milliseconds left until the next tick; -1 while stopped.
    int remainingTime() const;
    // How far past its place in the sequence begun by the last setInterval the last tick ran,
    // time the machine slept or the process stood stopped included; zero until a tick runs.
    std::chrono::milliseconds lateness() const { return lateness_; }

private:
    using Boot = std::chrono::nanoseconds;

    void tick();
    // When the tick now running was due, counted from the start: whole intervals from the
    // start, afresh once a tick is missed.
    Clock::time_point tickDue();
    void scheduleNext();

    std::function<void()> onTick_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    int interval_ = 0;
    Boot lookAhead_{};
    // When the tick before the first was due.
    Clock::time_point started_;
    long ticks_ = 0;
    // The sequence as set, on the clock since boot, which also counts time asleep.
    Boot sequenceStarted_{};
    long sequenceTicks_ = 0;
    std::chrono::milliseconds lateness_{};
};

} // namespace engine
