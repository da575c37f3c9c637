#include "engine/interval_timer.h"

#include "base/due_moment.h"

#include <algorithm>
#include <ctime>

namespace engine {

namespace {

std::chrono::nanoseconds sinceBoot()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

IntervalTimer::IntervalTimer(std::function<void()> onTick)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, onTick = std::move(onTick)] {
        ++sequenceTicks_;
        lateness_ = std::max(std::chrono::milliseconds(),
                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                 sinceBoot() - sequenceStarted_
                                 - sequenceTicks_ * std::chrono::milliseconds(interval_)));
        const base::DueMoment due(tickDue() + lookAhead_);
        // Scheduled before the tick runs, as a repeating timer would be: the tick may set
        // another interval, which then holds.
        scheduleNext();
        onTick();
    });
}

void IntervalTimer::setInterval(int milliseconds)
{
    start(milliseconds, Clock::now() + std::chrono::milliseconds(milliseconds), {});
}

void IntervalTimer::start(int milliseconds, Clock::time_point firstMoment,
                          Clock::duration lookAhead)
{
    interval_ = milliseconds;
    lookAhead_ = lookAhead;
    const std::chrono::milliseconds interval(milliseconds);
    const Clock::duration firstIn = firstMoment - lookAhead - Clock::now();
    started_ = firstMoment - lookAhead - interval;
    ticks_ = 0;
    sequenceStarted_ = sinceBoot() + firstIn - interval;
    sequenceTicks_ = 0;
    lateness_ = {};
    // Qt would run a 0 ms timer as fast as it can; here 0 means idle.
    if (milliseconds == 0)
        timer_.stop();
    else
        scheduleNext();
}

void IntervalTimer::scheduleNext()
{
    const Clock::time_point next = started_ + (ticks_ + 1) * std::chrono::milliseconds(interval_);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    timer_.start(std::max(wait, std::chrono::milliseconds()));
}

IntervalTimer::Clock::time_point IntervalTimer::tickDue()
{
    const Clock::time_point now = Clock::now();
    const std::chrono::milliseconds interval(interval_);
    Clock::time_point due = started_ + ++ticks_ * interval;
    if (now - due >= interval) {
        started_ = now;
        ticks_ = 0;
        return now;
    }
    // A tick never runs early by more than the timer's rounding: never dated after it ran.
    return std::min(due, now);
}

} // namespace engine
