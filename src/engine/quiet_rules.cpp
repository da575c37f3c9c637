// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/quiet_rules.h"

namespace engine {

namespace {

constexpr int kSunday = 0;
constexpr int kSaturday = 6;

} // namespace

bool InQuietHours(const startup::Settings& settings, int hour)
{
    // Equal hours have to be ruled out here, since the last test below would be true for every
    // hour.
    if (!startup::QuietHoursSet(settings))
        return false;
    const int from = settings.calmedebut;
    const int to = settings.calmefin;
    if (from < to)
        return hour >= from && hour < to;
    // The span crosses midnight: from 22 to 7, hour 23 passes the first test, 3 the second, and 7
    // neither.
    return hour >= from || hour < to;
}

bool ChimesQuiet(const startup::Settings& settings, const base::TimeOfDay& now,
                 classic::DoNotDisturb& desktop)
{
    if (InQuietHours(settings, now.hour))
        return true;
    // Only the value 1 silences the weekend, and then for both whole days.
    if (settings.calmeweekend == 1 && (now.weekday == kSaturday || now.weekday == kSunday))
        return true;
    return settings.nepasderanger != 0 && desktop.active();
}

} // namespace engine
