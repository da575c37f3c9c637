#pragma once

#include <chrono>

namespace base {

struct TimeOfDay {
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
    int weekday = 1; // 0 Sunday to 6 Saturday
    int millisecond = 0; // 0 to 999
};

// The time of day `by` later than `time` (less than a day), the weekday following at midnight.
TimeOfDay advanced(const TimeOfDay& time, std::chrono::milliseconds by);
// Milliseconds since midnight.
std::chrono::milliseconds sinceMidnight(const TimeOfDay& time);

// The local time of day; tests put a clock they can set in its place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() const = 0;
};

// The system's local time, in the system's time zone of the moment: a zone changed while the
// program runs (a new /etc/localtime) counts from the next reading on.
class SystemClock final : public Clock {
public:
    TimeOfDay now() const override;
};

} // namespace base
