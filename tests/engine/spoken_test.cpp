// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// The time said after the chimes, and an alarm's name after its sound.
#include "engine_fixture.h"

using Sounds = std::vector<std::string>;

namespace {

// Fixture with speech switched on and halves and quarters chiming. Full hours need no setting
// here, since the default mode already strikes the bell.
class SpokenTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so that the settings below are laid over the state it
        // prepares.
        EngineTest::SetUp();
        state.settings.annonce = 1;
        state.settings.cardemis = 1;
        state.settings.carquarts = 1;
    }

    // One minute's tick, with its strokes when there are any.
    Sounds chimeAt(int hour, int minute)
    {
        // Cleared first, so the result holds this minute's sounds alone, from the first stroke to
        // any spoken words.
        program.sound.calls.clear();
        program.clock.set(hour, minute, 1);
        engine().Timer1_Timer();
        return runStrokes();
    }
};

// Speech comes as the last call, after the final stroke in modes 0 and 2 or after the single sound
// otherwise.
TEST_F(SpokenTest, TheWordsFollowTheLastStrokeOrTheChimesSound)
{
    struct Case {
        std::int16_t carheures;
        std::int16_t langue;
        int hour;
        int minute;
        Sounds chime;
        std::string words;
    };
    const Sounds twoBells(2, "wave:cloche1.wav");
    // English names the hour on a twelve-hour dial and French on a twenty-four-hour one: 14:00 is
    // "two o'clock" but "quatorze heures". The French third quarter counts back from the next
    // hour, so 23:45 becomes "minuit moins le quart".
    for (const Case& c : {
             Case{0, 0, 14, 0, twoBells, "speak:en:It's two o'clock."},
             Case{0, 1, 14, 0, twoBells, "speak:fr:Il est quatorze heures."},
             Case{2, 1, 0, 0, Sounds(12, "wave:coucou1.wav"), "speak:fr:Il est minuit."},
             Case{1, 0, 19, 0, {"beep"}, "speak:en:It's seven o'clock."},
             Case{1, 1, 12, 0, {"beep"}, "speak:fr:Il est midi."},
             Case{0, 0, 7, 30, {"beep"}, "speak:en:It's half past seven."},
             Case{0, 1, 7, 15, {"beep"}, "speak:fr:Il est sept heures et quart."},
             Case{0, 1, 23, 45, {"beep"}, "speak:fr:Il est minuit moins le quart."},
             // A value naming no language: the windows' French.
             Case{0, 5, 9, 45, {"beep"}, "speak:fr:Il est dix heures moins le quart."},
         }) {
        SCOPED_TRACE(testing::Message() << "mode " << c.carheures << " langue " << c.langue << " "
                                        << c.hour << ":" << c.minute);
        state.settings.carheures = c.carheures;
        state.settings.langue = c.langue;
        Sounds expected = c.chime;
        // The words are appended to the chime, so the comparison checks their order as well as
        // their text.
        expected.push_back(c.words);
        EXPECT_EQ(chimeAt(c.hour, c.minute), expected);
        // The first two cases share 14:00. Without a restart the second would find its minute
        // already taken and stay silent.
        restartEngine();
    }
}

// Three o'clock needs three strokes, driven by hand. After two of them only bells are recorded;
// the third call rings the last bell and speaks as well.
TEST_F(SpokenTest, NothingIsSaidBeforeTheStrokesEnd)
{
    program.clock.set(3, 0, 1);
    engine().Timer1_Timer();
    engine().Timer2_Timer();
    engine().Timer2_Timer();
    EXPECT_EQ(sounds(), Sounds(2, "wave:cloche1.wav"));
    engine().Timer2_Timer();
    EXPECT_EQ(sounds().back(), "speak:en:It's three o'clock.");
}

// When the desktop silences a chime its words go too, for strokes and for single sounds alike.
TEST_F(SpokenTest, SilentChimesAndTheSettingOffSayNothing)
{
    program.doNotDisturb.on = true;
    EXPECT_TRUE(chimeAt(14, 0).empty());
    restartEngine();
    EXPECT_TRUE(chimeAt(14, 30).empty());
    program.doNotDisturb.on = false;

    // Only 1 turns speech on. Both 0 and 2 leave the chimes as they are, without words.
    for (const std::int16_t annonce : {std::int16_t{0}, std::int16_t{2}}) {
        SCOPED_TRACE(annonce);
        state.settings.annonce = annonce;
        restartEngine();
        EXPECT_EQ(chimeAt(14, 0), Sounds(2, "wave:cloche1.wav"));
        restartEngine();
        EXPECT_EQ(chimeAt(14, 15), Sounds{"beep"});
    }
}

// Neither 08:05 nor 08:10 is a chime minute, so what is recorded comes from the alarms alone. The
// name is spoken as written, tagged with the language in langue.
TEST_F(SpokenTest, AnAlarmSaysItsNameAfterItsSound)
{
    loadAlarms("NomAlarm1=Médicaments\nHeureAlarm1=8\nMinuteAlarm1=5\nActifAlarm1=1\n"
               "SonAlarm1=alarm.wav\n"
               "NomAlarm2=\nHeureAlarm2=8\nMinuteAlarm2=10\nActifAlarm2=1\nSonAlarm2=beep\n");
    state.settings.langue = 1;
    EXPECT_EQ(chimeAt(8, 5), (Sounds{"wave:alarm.wav", "speak:fr:Médicaments"}));
    restartEngine();
    EXPECT_EQ(chimeAt(8, 10), Sounds{"beep"}) << "no name, nothing to say";

    // The same setting governs alarm names and the time: with it off, the alarm keeps its sound
    // and loses its words.
    state.settings.annonce = 0;
    restartEngine();
    EXPECT_EQ(chimeAt(8, 5), Sounds{"wave:alarm.wav"});
}

} // namespace
