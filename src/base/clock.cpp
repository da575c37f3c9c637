// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/clock.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

constexpr char kZoneFolder[] = "/etc";
constexpr char kZoneName[] = "localtime";
constexpr std::uint32_t kZoneEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;

// The file /etc/localtime names, for new rules written into it (a tzdata upgrade); again each
// time the zone changed, as the name may now lead to another file.
void watchZoneFile(int watch)
{
    ::inotify_add_watch(watch, "/etc/localtime", kZoneEvents & ~IN_DONT_FOLLOW);
}

} // namespace

SystemClock::SystemClock() : zoneWatch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // The folder, for a link or file put in the place of /etc/localtime.
    if (zoneWatch_ >= 0 && ::inotify_add_watch(zoneWatch_, kZoneFolder, kZoneEvents) < 0) {
        ::close(zoneWatch_);
        zoneWatch_ = -1;
    }
    if (zoneWatch_ >= 0)
        watchZoneFile(zoneWatch_);
}

SystemClock::~SystemClock()
{
    if (zoneWatch_ >= 0)
        ::close(zoneWatch_);
}

void SystemClock::followZone() const
{
    bool changed = !zoneRead_ || zoneWatch_ < 0;
    if (zoneWatch_ >= 0) {
        alignas(inotify_event) char events[4096];
        ssize_t got = 0;
        while ((got = ::read(zoneWatch_, events, sizeof events)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // In the folder only the zone's own name counts; the file's own events count
                // whatever they are.
                if (event->len == 0 || std::strcmp(event->name, kZoneName) == 0)
                    changed = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }
    const char* tz = std::getenv("TZ");
    if ((tz != nullptr) != hadTz_ || (tz != nullptr && tz_ != tz)) {
        changed = true;
        hadTz_ = tz != nullptr;
        tz_ = tz != nullptr ? tz : "";
    }
    if (!changed)
        return;
    // localtime_r keeps the zone it first read; tzset reads TZ and /etc/localtime again.
    tzset();
    if (zoneRead_ && zoneWatch_ >= 0)
        watchZoneFile(zoneWatch_);
    zoneRead_ = true;
}

Instant SystemClock::instant() const { return Instant(read(CLOCK_REALTIME)); }

TimeOfDay SystemClock::at(Instant moment) const
{
    const auto sinceEpoch = moment.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t t = seconds.count();
    followZone();
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday,
            static_cast<int>((sinceEpoch - seconds).count())};
}

std::chrono::milliseconds SystemClock::sinceBoot() const { return read(CLOCK_BOOTTIME); }

WallClockSet::WallClockSet(std::function<void()> changed)
    : changed_(std::move(changed))
    , fd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (fd_ < 0)
        return;
    arm();
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { read(); });
}

WallClockSet::~WallClockSet()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void WallClockSet::arm()
{
    // A moment that never comes: only the setting of the clock ends the wait.
    constexpr time_t kNever = 100'000'000'000;
    const itimerspec never{{}, {kNever, 0}};
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr);
}

void WallClockSet::read()
{
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) >= 0 || errno != ECANCELED)
        return;
    arm();
    changed_();
}

} // namespace base
