// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// A tick that runs late still dates what it asks for to the moment it was due.
#include "base/due_moment.h"
#include "engine/interval_timer.h"

#include <QTest>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct LateTickCase {
    const char* description;
    std::chrono::milliseconds busy; // the event loop's work after the first tick
    bool missed; // whether that work outlasts a whole interval
};

class LateTick : public ::testing::TestWithParam<LateTickCase> {};

TEST_P(LateTick, IsDatedWhenDueOrAfreshOnceATickIsMissed)
{
    const LateTickCase& c = GetParam();
    constexpr int interval = 200;
    std::vector<Clock::time_point> due, ran;
    std::vector<std::chrono::milliseconds> late;
    engine::IntervalTimer timer([&] {
        due.push_back(base::DueMoment::now());
        ran.push_back(Clock::now());
        late.push_back(timer.lateness());
        if (ran.size() == 1)
            std::this_thread::sleep_for(c.busy);
    });
    const Clock::time_point start = Clock::now();
    timer.setInterval(interval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() >= 3; }, 5000));
    timer.setInterval(0);

    EXPECT_NEAR(msBetween(start, due[0]), interval, 5);
    ASSERT_GE(msBetween(start, ran[1]), 1.4 * interval) << "the second tick ran late";
    if (c.missed) {
        EXPECT_NEAR(msBetween(ran[1], due[1]), 0, 5);
        EXPECT_NEAR(msBetween(due[1], due[2]), interval, 5);
    } else {
        EXPECT_NEAR(msBetween(start, due[1]), 2 * interval, 5);
        EXPECT_NEAR(msBetween(start, due[2]), 3 * interval, 5);
    }
    // Lateness counts from the ticks' places as set, however the dating started afresh.
    for (std::size_t i = 0; i < ran.size(); ++i)
        EXPECT_NEAR(late[i].count(), msBetween(start, ran[i]) - (i + 1.0) * interval, 5) << i;
    // Outside a tick, what is asked for is dated now.
    EXPECT_NEAR(msBetween(Clock::now(), base::DueMoment::now()), 0, 5);
}

INSTANTIATE_TEST_SUITE_P(Ticks, LateTick,
                         ::testing::Values(LateTickCase{"late_within_its_interval", 300ms, false},
                                           LateTickCase{"a_tick_missed", 500ms, true}),
                         [](const auto& info) { return std::string(info.param.description); });

} // namespace
