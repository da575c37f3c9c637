// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/interval_timer.h"

#include "base/due_moment.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace engine {

namespace {

std::chrono::nanoseconds sinceBoot()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

timespec asTimespec(std::chrono::nanoseconds time)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((time - seconds).count())};
}

} // namespace

IntervalTimer::IntervalTimer(std::function<void()> onTick)
    : onTick_(std::move(onTick)), fd_(::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { tick(); });
}

IntervalTimer::~IntervalTimer()
{
    notifier_.reset();
    ::close(fd_);
}

void IntervalTimer::tick()
{
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || interval_ == 0)
        return;
    ++sequenceTicks_;
    lateness_ = std::max(std::chrono::milliseconds(),
                         std::chrono::duration_cast<std::chrono::milliseconds>(
                             sinceBoot() - sequenceStarted_
                             - sequenceTicks_ * std::chrono::milliseconds(interval_)));
    const base::DueMoment due(tickDue() + lookAhead_);
    // Scheduled before the tick runs, as a repeating timer would be: the tick may set
    // another interval, which then holds.
    scheduleNext();
    onTick_();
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
    // Here 0 means idle.
    if (milliseconds == 0) {
        const itimerspec off{};
        ::timerfd_settime(fd_, 0, &off, nullptr);
    } else {
        scheduleNext();
    }
}

void IntervalTimer::scheduleNext()
{
    const Clock::time_point next = started_ + (ticks_ + 1) * std::chrono::milliseconds(interval_);
    // A wait from now, not a time on the clock since boot: libfaketime, which the tests run
    // under, moves absolute times of every clock by its offset. A wait of zero would disarm
    // the timer; one for a moment gone by fires at once.
    const itimerspec wake{{}, asTimespec(std::max<Boot>(next - Clock::now(), Boot(1)))};
    ::timerfd_settime(fd_, 0, &wake, nullptr);
}

int IntervalTimer::remainingTime() const
{
    if (interval_ == 0)
        return -1;
    itimerspec left{};
    ::timerfd_gettime(fd_, &left);
    const auto wait = std::chrono::seconds(left.it_value.tv_sec)
        + std::chrono::nanoseconds(left.it_value.tv_nsec);
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

IntervalTimer::Clock::time_point IntervalTimer::tickDue()
{
    const Clock::time_point now = Clock::now();
    const std::chrono::milliseconds interval(interval_);
    const Clock::time_point due = started_ + ++ticks_ * interval;
    if (now - due >= interval) {
        started_ = now;
        ticks_ = 0;
        return now;
    }
    // A tick never runs early by more than the timer's rounding: never dated after it ran.
    return std::min(due, now);
}

} // namespace engine
