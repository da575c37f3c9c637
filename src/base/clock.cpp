#include "base/clock.h"

#include <ctime>

namespace base {

std::chrono::milliseconds sinceMidnight(const TimeOfDay& time)
{
    return std::chrono::hours(time.hour) + std::chrono::minutes(time.minute)
        + std::chrono::seconds(time.second) + std::chrono::milliseconds(time.millisecond);
}

TimeOfDay advanced(const TimeOfDay& time, std::chrono::milliseconds by)
{
    constexpr std::chrono::milliseconds day = std::chrono::hours(24);
    const std::chrono::milliseconds at = sinceMidnight(time) + by;
    const auto inDay = at % day;
    return {static_cast<int>(inDay / std::chrono::hours(1)),
            static_cast<int>(inDay / std::chrono::minutes(1) % 60),
            static_cast<int>(inDay / std::chrono::seconds(1) % 60),
            static_cast<int>((time.weekday + at / day) % 7),
            static_cast<int>(inDay.count() % 1000)};
}

namespace {

std::chrono::milliseconds read(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec)
        + std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::nanoseconds(now.tv_nsec));
}

} // namespace

Instant SystemClock::instant() const { return Instant(read(CLOCK_REALTIME)); }

TimeOfDay SystemClock::at(Instant moment) const
{
    const auto sinceEpoch = moment.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t t = seconds.count();
    // localtime_r keeps the zone it first read; tzset looks at TZ and at /etc/localtime again
    // (one stat when neither changed), so a zone switched by the user is followed.
    tzset();
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday,
            static_cast<int>((sinceEpoch - seconds).count())};
}

std::chrono::milliseconds SystemClock::sinceBoot() const { return read(CLOCK_BOOTTIME); }

} // namespace base
