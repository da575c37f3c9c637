#pragma once

namespace platform {

struct TimeOfDay {
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
};

// The local time of day; tests put a clock they can set in its place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimeOfDay now() const override;
};

} // namespace platform
