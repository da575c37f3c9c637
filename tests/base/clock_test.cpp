// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The system clock follows a zone changed while the program runs, from its next reading on.
TEST(SystemClock, FollowsAZoneChangedWhileRunning)
{
    const base::SystemClock clock;
    setenv("TZ", "UTC0", 1);
    const base::TimeOfDay utc = clock.now();
    setenv("TZ", "EAST-5", 1); // five hours ahead of UTC, no summer time
    const base::TimeOfDay east = clock.now();
    setenv("TZ", "WEST10", 1); // ten hours behind
    const base::TimeOfDay west = clock.now();
    unsetenv("TZ");

    // A minute may turn between the readings; the hours alone tell the zones apart.
    const auto hoursAhead = [&](const base::TimeOfDay& t) {
        const int minutes = (t.hour * 60 + t.minute) - (utc.hour * 60 + utc.minute);
        return ((minutes + 24 * 60 + 1) % (24 * 60)) / 60;
    };
    EXPECT_EQ(hoursAhead(east), 5);
    EXPECT_EQ(hoursAhead(west), 14);
    // Crossing midnight eastwards moves the weekday on.
    if (utc.hour + 5 >= 24)
        EXPECT_EQ(east.weekday, (utc.weekday + 1) % 7);
    else
        EXPECT_EQ(east.weekday, utc.weekday);
}
