#include "engine_fixture.h"

#include <algorithm>

using Sounds = std::vector<std::string>;

namespace {
long count(const Sounds& sounds, const std::string& call)
{
    return std::count(sounds.begin(), sounds.end(), call);
}
} // namespace

TEST_F(EngineTest, StrikesTheHourOnATwelveHourDial)
{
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
            engine().Timer1.setInterval(engine::kPollInterval);
        }
    }
}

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

TEST_F(EngineTest, OtherHourModesStaySilent)
{
    state.settings.carheures = 3;
    program.clock.set(5, 0, 0);
    engine().tintalexHeure();
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(engine().Timer2.interval(), 0);
}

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
    state.settings.carheures = 1;
    runStrokes();
    EXPECT_EQ(sounds(), (Sounds{"wave:cloche1.wav", "wave:cloche1.wav", "wave:coucou1.wav"}));
    EXPECT_EQ(engine().strikesDone, 5);
    EXPECT_FALSE(engine().Timer2.ticking());
}

TEST_F(EngineTest, TintalexDemiTellsTheBeepKeywordFromFiles)
{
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
    engine::Form3* form = &engine();
    state.forms.show(startup::FormId::Form4);
    state.forms.unload(startup::FormId::Form3);
    EXPECT_FALSE(form->Timer2.ticking());
    EXPECT_FALSE(form->Timer1.ticking());
    EXPECT_EQ(count(sounds(), "wave:cloche1.wav"), 1);
}
