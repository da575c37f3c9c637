// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's day across the changes to and from summer time, in real zones: each tick at
// the moment the engine asked for, from two hours before the change to two hours after.
#include "engine_fixture.h"

#include <cstdlib>
#include <map>

namespace {

using namespace std::chrono_literals;

struct ChangeCase {
    const char* zone;
    const char* what;
    std::chrono::sys_days day;
    std::chrono::hours changeUtc; // of that day; a day without a change as the control
    // Strokes struck on each full hour of the walk, in order.
    std::vector<int> strikes;
    bool skipsTwoOClock; // whose alarms then sound as the change comes
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.zone << " " << c.what; }

class SummerTime : public EngineTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    void SetUp() override
    {
        setenv("TZ", GetParam().zone, 1);
        EngineTest::SetUp();
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        unsetenv("TZ");
    }
};

using std::chrono::year, std::chrono::March, std::chrono::October, std::chrono::November;

TEST_P(SummerTime, EachHourStrikesWhatTheClockShowsAndEachAlarmSoundsOnce)
{
    const ChangeCase& c = GetParam();
    // Alarms in the hour a change skips or repeats, wherever it falls, and one after.
    loadAlarms("HeureAlarm1=2\nMinuteAlarm1=10\nActifAlarm1=1\nSonAlarm1=a1.wav\n"
               "HeureAlarm2=2\nMinuteAlarm2=40\nActifAlarm2=1\nSonAlarm2=a2.wav\n"
               "HeureAlarm3=1\nMinuteAlarm3=30\nActifAlarm3=1\nSonAlarm3=b1.wav\n"
               "HeureAlarm4=3\nMinuteAlarm4=5\nActifAlarm4=1\nSonAlarm4=c.wav\n");
    program.sound.ahead = 400ms;
    const base::Instant change(c.day + c.changeUtc);
    // Ticking every two seconds to poll the keys, and once a minute.
    for (const bool polled : {true, false}) {
        SCOPED_TRACE(polled ? "polled" : "once a minute");
        program.keys.onlyPolled = polled;
        program.sound.calls.clear();
        restartEngine();
        program.clock.moment = change - 2h;
        engine().Timer1_Timer();
        std::vector<int> strikes;
        std::map<std::string, int> alarms;
        std::map<std::string, base::Instant> firstHeard;
        while (*program.clock.moment < change + 2h + 10min) {
            const std::size_t before = sounds().size();
            engine().Timer1_Timer();
            for (std::size_t i = before; i < sounds().size(); ++i) {
                ++alarms[sounds()[i]];
                firstHeard.emplace(sounds()[i], *program.clock.moment);
            }
            if (engine().Timer2.ticking()) {
                const std::size_t struck = sounds().size();
                runStrokes();
                strikes.push_back(static_cast<int>(sounds().size() - struck));
            }
            *program.clock.moment += std::chrono::milliseconds(engine().Timer1.remainingTime());
        }
        EXPECT_EQ(strikes, c.strikes);
        alarms.erase("wave:cloche1.wav");
        const std::map<std::string, int> once{
            {"wave:a1.wav", 1}, {"wave:a2.wav", 1}, {"wave:b1.wav", 1}, {"wave:c.wav", 1}};
        EXPECT_EQ(alarms, once);
        if (c.skipsTwoOClock) {
            for (const char* skipped : {"wave:a1.wav", "wave:a2.wav"}) {
                const auto after = firstHeard.at(skipped) - change;
                EXPECT_TRUE(after >= -1s && after <= 1s)
                    << skipped << " came " << after.count() << " ms after the change";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, SummerTime,
    ::testing::Values(
        // 02:00 CET becomes 03:00 CEST: 00:00 CET, 01:00, 03:00 CEST...
        ChangeCase{"Europe/Paris", "spring", year(2027) / March / 28, 1h, {12, 1, 3, 4, 5}, true},
        // 03:00 CEST becomes 02:00 CET: 01:00 CEST, 02:00 CEST, 02:00 CET, 03:00 CET...
        ChangeCase{"Europe/Paris", "autumn", year(2027) / October / 31, 1h, {1, 2, 2, 3, 4}, false},
        ChangeCase{"Europe/Paris", "control", year(2027) / March / 27, 1h, {12, 1, 2, 3, 4}, false},
        // 02:00 EST becomes 03:00 EDT.
        ChangeCase{
            "America/New_York", "spring", year(2027) / March / 14, 7h, {12, 1, 3, 4, 5}, true},
        // 02:00 EDT becomes 01:00 EST: 00:00 EDT, 01:00 EDT, 01:00 EST, 02:00 EST...
        ChangeCase{
            "America/New_York", "autumn", year(2027) / November / 7, 6h, {12, 1, 1, 2, 3}, false},
        ChangeCase{
            "America/New_York", "control", year(2027) / November / 6, 6h, {12, 1, 2, 3, 4}, false}),
    [](const auto& info) {
        std::string name = std::string(info.param.zone) + "_" + info.param.what;
        for (char& ch : name)
            if (ch == '/')
                ch = '_';
        return name;
    });

} // namespace
