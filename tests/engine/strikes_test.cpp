// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/due_moment.h"
#include "engine_fixture.h"

#include <QTest>

#include <algorithm>

using Sounds = std::vector<std::string>;

namespace {
// Counts exact matches of the whole recorded string, wherever they stand in the list.
long count(const Sounds& sounds, const std::string& call)
{
    return std::count(sounds.begin(), sounds.end(), call);
}
} // namespace

// The tick only prepares the sequence, setting strikesDue and starting Timer2 at the mode's own
// interval. Each Timer2 tick then plays one stroke, and the last one stops the timer and sets its
// interval back to 0.
TEST_F(EngineTest, StrikesTheHourOnATwelveHourDial)
{
    // The count is the hour modulo 12, with 0 read as 12: 13 gives one stroke, and both 0 and 12
    // give twelve.
    const std::vector<std::pair<int, int>> hours = {{0, 12},  {1, 1},  {11, 11},
                                                    {12, 12}, {13, 1}, {23, 11}};
    for (const auto& [mode, interval, stroke] :
         {std::tuple{0, engine::kBellInterval, "wave:cloche1.wav"},
          std::tuple{2, engine::kCuckooInterval, "wave:coucou1.wav"}}) {
        state.settings.carheures = static_cast<std::int16_t>(mode);
        for (const auto& [hour, strokes] : hours) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " hour " << hour);
            program.sound.calls.clear();
            program.clock.set(hour, 0, 1);
            engine().Timer1_Timer();
            // Nothing at once: the first stroke comes one interval later.
            EXPECT_TRUE(sounds().empty());
            EXPECT_EQ(engine().Timer2.interval(), interval);
            EXPECT_EQ(engine().strikesDue, strokes);
            EXPECT_EQ(engine().strikesDone, 0);
            EXPECT_EQ(runStrokes(), Sounds(strokes, stroke));
            EXPECT_EQ(engine().Timer2.interval(), 0);
            EXPECT_FALSE(engine().Timer2.ticking());
            restartEngine();
        }
    }
}

// The sound plays within the call itself and Timer2 is never started. The keyword must match
// exactly, but a file's extension may be in capitals: "hour.WAV" plays while "Beep" does nothing.
TEST_F(EngineTest, HourModeOnePlaysOneSoundWithoutStrokes)
{
    state.settings.carheures = 1;
    const std::vector<std::pair<std::string, Sounds>> cases = {
        {"beep", {"beep"}},
        {"hour.WAV", {"wave:hour.WAV"}},
        {"Beep", {}}, // not the keyword, and no sound file either
        {"", {}},
    };
    for (const auto& [sound, expected] : cases) {
        SCOPED_TRACE(sound);
        program.sound.calls.clear();
        state.settings.sonheures = sound;
        engine().tintalexHeure();
        EXPECT_EQ(sounds(), expected);
        EXPECT_FALSE(engine().Timer2.ticking());
    }
}

// A mode outside 0 to 2 starts no sequence, so Timer2 keeps its interval of 0.
TEST_F(EngineTest, OtherHourModesStaySilent)
{
    state.settings.carheures = 3;
    program.clock.set(5, 0, 0);
    engine().tintalexHeure();
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(engine().Timer2.interval(), 0);
}

// The mode is read again at each stroke, while the number of strokes and their interval are fixed
// when the sequence starts.
TEST_F(EngineTest, ModeChangedDuringASequenceTakesEffectOnTheNextStroke)
{
    program.clock.set(17, 0, 0); // five strokes
    state.settings.carheures = 0;
    engine().tintalexHeure();
    engine().Timer2_Timer();
    engine().Timer2_Timer();
    state.settings.carheures = 2;
    engine().Timer2_Timer();
    // The pace stays the one the sequence began with.
    EXPECT_EQ(engine().Timer2.interval(), engine::kBellInterval);
    // Mode 1 has no stroke sound, so the last two strokes pass in silence but are still counted.
    // That leaves three sounds with strikesDone at 5.
    state.settings.carheures = 1;
    runStrokes();
    EXPECT_EQ(sounds(), (Sounds{"wave:cloche1.wav", "wave:cloche1.wav", "wave:coucou1.wav"}));
    EXPECT_EQ(engine().strikesDone, 5);
    EXPECT_FALSE(engine().Timer2.ticking());
}

TEST_F(EngineTest, TintalexDemiTellsTheBeepKeywordFromFiles)
{
    // Only the first entry is the keyword. The trailing space in "beep " and the capitals in
    // "BEEP" are enough to miss it, so exactly one beep is recorded.
    for (const char* sound : {"beep", "chime.wav", "tune.MID", "beep ", "BEEP", "", "song.mp3"})
        engine().tintalexDEMI(sound);
    EXPECT_EQ(count(sounds(), "beep"), 1);
    EXPECT_EQ(count(sounds(), "wave:chime.wav"), 1);
    EXPECT_EQ(count(sounds(), "mci:play sequence"), 1);
    EXPECT_EQ(sounds().front(), "beep");
}

TEST_F(EngineTest, UnloadingEndsTheStrokesAtOnce)
{
    program.clock.set(12, 0, 0);
    engine().tintalexHeure();
    engine().Timer2_Timer();
    // Taken before the unload because the timers are read through it afterwards. The test relies
    // on the form object outliving its unload.
    engine::Form3* form = &engine();
    state.forms.show(startup::FormId::Form4);
    state.forms.unload(startup::FormId::Form3);
    EXPECT_FALSE(form->Timer2.ticking());
    EXPECT_FALSE(form->Timer1.ticking());
    // One of the twelve strokes due at noon had sounded, and the unload adds no other.
    EXPECT_EQ(count(sounds(), "wave:cloche1.wav"), 1);
}

struct PhaseCase {
    const char* description;
    int millisecond; // of the clock's second 13 when the tick runs
    int lookAhead;
    int nextTickIn; // milliseconds
};
// GoogleTest finds this overload by argument type and prints the description in place of the
// parameter's raw bytes.
void PrintTo(const PhaseCase& c, std::ostream* out) { *out << c.description; }

class TickPhase : public EngineTest, public ::testing::WithParamInterface<PhaseCase> {};

// All four cases aim at second 16, less the look-ahead. From 13.250 that is 2750 ms, or 2450 ms
// with 300 ms of look-ahead; from 13.800 with the same look-ahead it is 1900 ms, ending at 15.700.
TEST_P(TickPhase, NextTickRunsTheLookAheadBeforeTheClocksNextEvenSecond)
{
    const PhaseCase c = GetParam();
    program.sound.ahead = std::chrono::milliseconds(c.lookAhead);
    program.clock.set(10, 20, 13);
    program.clock.time.millisecond = c.millisecond;
    engine().Timer1_Timer();
    // The nominal interval stays the same whatever the phase; only the time left until the next
    // tick is adjusted.
    EXPECT_EQ(engine().Timer1.interval(), engine::kPollInterval);
    EXPECT_NEAR(engine().Timer1.remainingTime(), c.nextTickIn, 5);
}

INSTANTIATE_TEST_SUITE_P(Engine, TickPhase,
                         ::testing::Values(PhaseCase{"started_early_in_a_second", 250, 0, 2750},
                                           PhaseCase{"started_late_in_a_second", 990, 0, 2010},
                                           PhaseCase{"looking_ahead", 250, 300, 2450},
                                           PhaseCase{"looking_into_the_next_second", 800, 300,
                                                     1900}),
                         [](const auto& info) { return std::string(info.param.description); });

// Without keys to poll, the engine replaces its short ticks with one long sleep to the next moment
// that matters, still waking the look-ahead early.
TEST_F(EngineTest, KeysThatNeedNoPollingLetTheEngineSleepUntilTheNextMinuteOrPutOffAlarm)
{
    loadAlarms("NomAlarm1=tea\nHeureAlarm1=10\nMinuteAlarm1=20\nActifAlarm1=1\nMessageAlarm1=1\n");
    program.keys.onlyPolled = false;
    program.sound.ahead = std::chrono::milliseconds(300);
    // The box stays unanswered after the tick, so that the snooze can be given later, at a time
    // the test chooses.
    program.box.leaveOpen = true;
    program.clock.set(10, 20, 13);
    program.clock.time.millisecond = 250;
    engine().Timer1_Timer();
    // To the look-ahead before 10:21:00.
    EXPECT_NEAR(engine().Timer1.remainingTime(), 46450, 5);
    // Put off at 10:20:40.5: it fires again at 10:30:40, the moment the engine wakes for.
    program.clock.set(10, 20, 40);
    program.clock.time.millisecond = 500;
    program.box.answerOldest(classic::IDSNOOZE);
    program.clock.set(10, 29, 59);
    engine().Timer1_Timer();
    // From 10:29:59 to the put-off alarm at 10:30:40 is 41000 ms, less 300.
    EXPECT_NEAR(engine().Timer1.remainingTime(), 40700, 5);
    // Its own tick fires it and sleeps on to the next minute.
    program.clock.set(10, 30, 39);
    program.clock.time.millisecond = 700;
    engine().Timer1_Timer();
    EXPECT_EQ(program.box.shown.size(), 2u);
    EXPECT_NEAR(engine().Timer1.remainingTime(), 20000, 5);
}

// Runs the stroke on the real timer, to tell apart the moment a sound is meant for and the earlier
// moment at which it is requested.
TEST_F(EngineTest, StrokesAreMeantForWholeIntervalsAfterTheHourAndAskedALookAheadBefore)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    state.settings.carheures = 2; // the cuckoo: one stroke at 13:00
    program.sound.ahead = 300ms;
    // The tick that runs 300 ms before 13:00:00 stands for 13:00:00.
    program.clock.set(12, 59, 59);
    program.clock.time.millisecond = 700;
    // Ties the steady clock to the fake one: the fake clock shows 300 ms before 13:00, so the hour
    // lies 300 ms from now.
    const Clock::time_point hour = Clock::now() + 300ms;
    {
        // Names the moment this tick stands for. The block limits it to the one call, so it is
        // gone before the stroke's own tick runs.
        const base::DueMoment tick(hour);
        engine().Timer1_Timer();
    }
    // The next tick stands for 13:00:02, the next even second.
    EXPECT_EQ(engine().Timer1.interval(), engine::kPollInterval);
    EXPECT_NEAR(engine().Timer1.remainingTime(), 2000, 5);

    // Waiting this way keeps Qt's event loop running, which Timer2 needs in order to fire.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sounds().empty(); }, 2000));
    const Clock::time_point ran = Clock::now();
    EXPECT_EQ(sounds(), Sounds{"wave:coucou1.wav"});
    EXPECT_EQ(program.sound.moments.at(0),
              hour + std::chrono::milliseconds(engine::kCuckooInterval));
    // The stroke is meant for 750 ms after the hour and should be requested about 450 ms after it,
    // which leaves 300. The tolerance is wider than above because real timer delivery and the wait
    // itself add delay.
    const double askedAhead = std::chrono::duration<double, std::milli>(hour + 750ms - ran).count();
    EXPECT_NEAR(askedAhead, 300, 20);
}
