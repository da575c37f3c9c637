// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace base {

struct TimeOfDay {
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
    int weekday = 1; // 0 Sunday to 6 Saturday
    int millisecond = 0; // 0 to 999
};

// A moment on the wall clock, the same in every zone.
using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// The time of day `by` later than `time` (less than a day), the weekday following at midnight.
TimeOfDay advanced(const TimeOfDay& time, std::chrono::milliseconds by);
// Milliseconds since midnight.
std::chrono::milliseconds sinceMidnight(const TimeOfDay& time);

// The wall clock and the local time it shows; tests put a clock they can set in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // The wall clock's present moment.
    virtual Instant instant() const = 0;
    // The local time of day at a moment, in the zone of the present: across a change to or
    // from summer time, the hour the clock shows then.
    virtual TimeOfDay at(Instant moment) const = 0;
    // How long the machine has run, time asleep included. Unlike the wall clock nobody sets
    // it, so the two tell a clock set forward from a process that could not run.
    virtual std::chrono::milliseconds sinceBoot() const = 0;

    TimeOfDay now() const { return at(instant()); }
};

// The system's local time, in the system's time zone of the moment: a zone changed while the
// program runs (a new /etc/localtime, or TZ) counts from the next reading on. The zone is read
// once, and again only when the system says /etc/localtime changed or TZ differs: a reading
// costs no look at the file.
class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;
    SystemClock(const SystemClock&) = delete;
    SystemClock& operator=(const SystemClock&) = delete;

    Instant instant() const override;
    TimeOfDay at(Instant moment) const override;
    std::chrono::milliseconds sinceBoot() const override;

private:
    // Reads the zone again when it may have changed since the last reading.
    void followZone() const;

    // Changes to /etc/localtime and to the file it names, or -1 where they cannot be watched
    // (the zone is then read at every reading).
    int zoneWatch_ = -1;
    mutable bool zoneRead_ = false;
    mutable std::string tz_;
    mutable bool hadTz_ = false;
};

// Tells when the wall clock is set (by hand, or by NTP stepping it), as Linux tells a timer
// armed with TFD_TIMER_CANCEL_ON_SET: nothing polls. Tells nothing where the kernel cannot.
class WallClockSet {
public:
    explicit WallClockSet(std::function<void()> changed);
    ~WallClockSet();
    WallClockSet(const WallClockSet&) = delete;
    WallClockSet& operator=(const WallClockSet&) = delete;

private:
    void arm();
    void read();

    std::function<void()> changed_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace base
