// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/quiet_rules.h"
#include "engine_fixture.h"

using engine::kPollInterval;
using Sounds = std::vector<std::string>;

namespace {

// Weekday numbers for the last field of base::TimeOfDay. Saturday is 6 and Sunday 0, so the two
// weekend days sit at opposite ends of the range.
constexpr int kSunday = 0, kMonday = 1, kFriday = 5, kSaturday = 6;

// Settings with default values except for the two hours. Either may be startup::kNoHour, which
// leaves the span without a start or an end.
startup::Settings span(int from, int to)
{
    startup::Settings s;
    s.calmedebut = static_cast<std::int16_t>(from);
    s.calmefin = static_cast<std::int16_t>(to);
    return s;
}

} // namespace

// The start hour is quiet and the end hour is not. When the start is the larger number the span
// runs over midnight: 22-7 covers 22, 23 and 0 to 6, and 7 is loud again.
TEST(QuietRules, SpansIncludeTheirStartAndEndBeforeTheirLastHour)
{
    struct Case {
        int from, to;
        std::vector<int> quiet, loud;
    };
    // The rows at the edge of the day matter most: 0-23 leaves only 23 loud, and 23-0 makes only
    // 23 quiet. A missing hour on either side switches the whole span off.
    const std::vector<Case> cases = {
        {22, 7, {22, 23, 0, 3, 6}, {7, 8, 12, 21}},
        {9, 17, {9, 12, 16}, {8, 17, 23, 0}},
        {0, 23, {0, 12, 22}, {23}},
        {23, 0, {23}, {0, 1, 22}},
        {5, 5, {}, {0, 4, 5, 6, 23}}, // equal hours: no quiet span
        {startup::kNoHour, 7, {}, {0, 6, 7}},
        {22, startup::kNoHour, {}, {22, 23, 0}},
    };
    for (const Case& c : cases) {
        const startup::Settings s = span(c.from, c.to);
        for (int hour : c.quiet)
            EXPECT_TRUE(engine::InQuietHours(s, hour)) << c.from << "-" << c.to << " at " << hour;
        for (int hour : c.loud)
            EXPECT_FALSE(engine::InQuietHours(s, hour)) << c.from << "-" << c.to << " at " << hour;
    }
}

TEST(QuietRules, QuietHoursWeekendsAndTheDesktop)
{
    // desktopAsked tells whether the desktop had to be consulted. It stays false when the hours or
    // the weekend already settle the answer, and when the settings ignore the desktop.
    struct Case {
        const char* what;
        startup::Settings settings;
        base::TimeOfDay time;
        bool desktopQuiet;
        bool quiet;
        bool desktopAsked;
    };
    // Only the weekend flag is set here. The Friday row, loud at 23:00, shows that the weekend
    // starts with Saturday itself and not on the evening before.
    startup::Settings weekends;
    weekends.calmeweekend = 1;
    startup::Settings ignoreDesktop;
    ignoreDesktop.nepasderanger = 0;
    const std::vector<Case> cases = {
        {"21:59 before 22-7", span(22, 7), {21, 59, 0, kMonday}, false, false, true},
        {"22:00 in 22-7", span(22, 7), {22, 0, 0, kMonday}, false, true, false},
        {"06:59 in 22-7", span(22, 7), {6, 59, 0, kMonday}, false, true, false},
        {"07:00 after 22-7", span(22, 7), {7, 0, 0, kMonday}, false, false, true},
        {"Saturday, weekends quiet", weekends, {12, 0, 0, kSaturday}, false, true, false},
        {"Sunday, weekends quiet", weekends, {12, 0, 0, kSunday}, false, true, false},
        {"Friday, weekends quiet", weekends, {23, 0, 0, kFriday}, false, false, true},
        {"Saturday, weekends not quiet", span(22, 7), {12, 0, 0, kSaturday}, false, false, true},
        {"desktop asks for quiet", startup::Settings{}, {8, 0, 0, kMonday}, true, true, true},
        {"desktop ignored", ignoreDesktop, {8, 0, 0, kMonday}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fake for each case, so that asked counts from zero.
        fakes::FakeDoNotDisturb desktop;
        desktop.on = c.desktopQuiet;
        EXPECT_EQ(engine::ChimesQuiet(c.settings, c.time, desktop), c.quiet);
        EXPECT_EQ(desktop.asked != 0, c.desktopAsked);
    }
}

// A chime that falls in quiet hours is dropped, not postponed. Each case ticks twice within one
// minute, first with the span in force and then with it lifted, and both ticks must stay silent.
TEST_F(EngineTest, QuietTimesSilenceEveryChimeButTakeItsMinute)
{
    state.settings.sondemis = "demi.wav";
    state.settings.sonquarts = "quart.wav";
    state.settings.cardemis = 1;
    state.settings.carquarts = 1;
    state.settings.calmedebut = 22;
    state.settings.calmefin = 7;
    // The three modes take different paths: 0 and 2 queue strokes on Timer2, while 1 plays
    // sonheures at once.
    for (int mode : {0, 1, 2}) {
        state.settings.carheures = static_cast<std::int16_t>(mode);
        state.settings.sonheures = "heure.wav";
        // Full hours, both quarters and the half, on both sides of midnight, with 22:00 as the
        // first minute of the span.
        for (const auto& [hour, minute] : {std::pair{23, 0}, {23, 15}, {0, 30}, {6, 45}, {22, 0}}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << hour << ":" << minute);
            restartEngine();
            program.clock.set(hour, minute, 1);
            engine().Timer1_Timer();
            // Running the strokes out matters: in modes 0 and 2 the tick itself makes no sound, so
            // a wrongly started sequence would show only here.
            EXPECT_TRUE(runStrokes().empty());
            // Its minute is taken: the end of quiet hours does not make it sound late.
            program.clock.set(hour, minute, 31);
            // Without a start hour there is no span, so only the minute already taken keeps this
            // second tick silent. The hour is put back below for the next case.
            state.settings.calmedebut = startup::kNoHour;
            engine().Timer1_Timer();
            EXPECT_TRUE(runStrokes().empty());
            state.settings.calmedebut = 22;
        }
    }
    // Out of the span everything sounds as before.
    state.settings.carheures = 0;
    restartEngine();
    // 7 is the end hour and already loud, so all seven strokes are heard.
    program.clock.set(7, 0, 1);
    engine().Timer1_Timer();
    EXPECT_EQ(runStrokes(), Sounds(7, "wave:cloche1.wav"));
    // The record of calls keeps growing, and the seven bells would otherwise stand before the
    // quarter's sound.
    program.sound.calls.clear();
    restartEngine();
    program.clock.set(21, 45, 1);
    engine().Timer1_Timer();
    EXPECT_EQ(sounds(), Sounds{"wave:quart.wav"});
}

// The span, the weekend and the desktop all call for quiet at 06:00 on this Sunday, and the alarm
// still plays its sound and shows its message.
TEST_F(EngineTest, AlarmsFireInQuietTimes)
{
    state.settings.calmedebut = 22;
    state.settings.calmefin = 7;
    state.settings.calmeweekend = 1;
    program.doNotDisturb.on = true;
    loadAlarms("NomAlarm2=Wake\nHeureAlarm2= 6\nMinuteAlarm2= 0\nActifAlarm2= 1\n"
               "SonAlarm2=wake.wav\nMessageAlarm2= 1\n");
    program.clock.set(6, 0, 1, kSunday);
    engine().Timer1_Timer();
    EXPECT_EQ(sounds(), Sounds{"wave:wake.wav"});
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Wake");
    EXPECT_EQ(program.doNotDisturb.asked, 0);
}

// Asking the desktop is left until a chime is really due, so ordinary ticks cost no query.
TEST_F(EngineTest, DesktopQuietIsAskedOnlyWhenAChimeIsDue)
{
    state.settings.cardemis = 1;
    program.doNotDisturb.on = true;
    // None of these minutes is an hour or a half, the two chimes in use here.
    for (int minute : {1, 10, 29, 59}) {
        program.clock.set(8, minute, 1);
        engine().Timer1_Timer();
    }
    EXPECT_EQ(program.doNotDisturb.asked, 0);

    program.clock.set(8, 0, 1);
    engine().Timer1_Timer();
    EXPECT_TRUE(runStrokes().empty());
    EXPECT_EQ(program.doNotDisturb.asked, 1);

    // The desktop lets go: the next chime sounds, the skipped one never does.
    program.doNotDisturb.on = false;
    // The new engine starts at 08:01, after the skipped hour, and must not make up for it.
    restartEngine();
    program.clock.set(8, 1, 7);
    engine().Timer1_Timer();
    EXPECT_TRUE(runStrokes().empty());
    program.clock.set(8, 30, 1);
    engine().Timer1_Timer();
    EXPECT_EQ(sounds(), Sounds{"beep"});
}

// The switch is looked at before the desktop: 08:00 is due, yet nothing is asked. The timer keeps
// its polling interval even while the engine is silent.
TEST_F(EngineTest, TheSilentSwitchStillSilencesWithoutAskingTheDesktop)
{
    state.settings.actifs = 1;
    program.clock.set(8, 0, 1);
    engine().Timer1_Timer();
    EXPECT_TRUE(runStrokes().empty());
    EXPECT_EQ(program.doNotDisturb.asked, 0);
    EXPECT_EQ(engine().Timer1.interval(), kPollInterval);
}
