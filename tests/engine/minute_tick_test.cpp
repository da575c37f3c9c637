// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_fixture.h"

#include "base/program.h"
#include "startup/language.h"

#include <functional>
#include <tuple>

using engine::kPollInterval;
using Sounds = std::vector<std::string>;

TEST_F(EngineTest, LoadMakesTheProgramFolderCurrentAndStartsPolling)
{
    EXPECT_EQ(base::currentFolder(), base::programFolder());
    EXPECT_EQ(engine().objectName(), "Form3");
    EXPECT_EQ(engine().Timer1.interval(), kPollInterval);
    EXPECT_TRUE(engine().Timer1.ticking());
    EXPECT_EQ(engine().Timer2.interval(), 0);
    EXPECT_FALSE(engine().Timer2.ticking());
}

struct ChimeCase {
    int minute;
    int cardemis;
    int carquarts;
    Sounds expected;
};

TEST_F(EngineTest, HalfAndQuarterChimesFollowTheirSwitches)
{
    state.settings.sondemis = "demi.wav";
    state.settings.sonquarts = "quart.wav";
    const std::vector<ChimeCase> cases = {
        {30, 1, 0, {"wave:demi.wav"}},
        {30, 1, 1, {"wave:demi.wav"}}, // 30 is no quarter
        {30, 0, 1, {}},
        {15, 0, 1, {"wave:quart.wav"}},
        {45, 0, 1, {"wave:quart.wav"}},
        {45, 1, 0, {}},
        {15, 2, 2, {}}, // only 1 switches a chime on
        {10, 1, 1, {}},
    };
    for (const ChimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "minute " << c.minute << " cardemis " << c.cardemis
                                        << " carquarts " << c.carquarts);
        program.sound.calls.clear();
        restartEngine();
        state.settings.cardemis = static_cast<std::int16_t>(c.cardemis);
        state.settings.carquarts = static_cast<std::int16_t>(c.carquarts);
        program.clock.set(9, c.minute, 1);
        engine().Timer1_Timer();
        EXPECT_EQ(sounds(), c.expected);
        // A tick later in the minute sounds nothing more.
        program.clock.set(9, c.minute, 31);
        engine().Timer1_Timer();
        EXPECT_EQ(sounds(), c.expected);
    }
}

TEST_F(EngineTest, FullHourTakesItsMinuteWhateverTheHourMode)
{
    for (int mode : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(mode);
        restartEngine();
        engine().Timer2.setInterval(0);
        state.settings.carheures = static_cast<std::int16_t>(mode);
        program.clock.set(8, 0, 1);
        engine().Timer1_Timer();
        EXPECT_EQ(engine().Timer2.ticking(), mode == 0 || mode == 2);
        // Strokes switched on later in the minute do not strike it late.
        engine().Timer2.setInterval(0);
        state.settings.carheures = 0;
        program.clock.set(8, 0, 41);
        engine().Timer1_Timer();
        EXPECT_FALSE(engine().Timer2.ticking());
    }
}

TEST_F(EngineTest, TheMinuteThatSoundedSoundsOnceAndTheNextOneOnItsSecondZero)
{
    loadAlarms("HeureAlarm1=10\nMinuteAlarm1=16\nActifAlarm1=1\nSonAlarm1=tea.wav\n");
    state.settings.carquarts = 1;
    for (int second : {0, 2, 30, 58}) {
        program.clock.set(10, 15, second);
        engine().Timer1_Timer();
    }
    EXPECT_EQ(sounds(), Sounds{"beep"});
    EXPECT_EQ(engine().Timer1.interval(), kPollInterval);
    // The alarm in the minute after a chime is not held back.
    program.clock.set(10, 16, 0);
    engine().Timer1_Timer();
    EXPECT_EQ(sounds(), (Sounds{"beep", "wave:tea.wav"}));
}

TEST_F(EngineTest, SwitchedOffEngineDoesNothingAtAll)
{
    loadAlarms("NomAlarm1=wake\nHeureAlarm1=7\nMinuteAlarm1=0\nActifAlarm1=1\nMessageAlarm1=1\n");
    state.settings.actifs = 1;
    state.settings.cardemis = 1;
    program.keys.down = {classic::VK_F11, classic::VK_CONTROL};
    for (int minute : {0, 30}) {
        program.clock.set(7, minute, 0);
        engine().Timer1_Timer();
    }
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_TRUE(program.keys.queried.empty());
    EXPECT_FALSE(engine().Timer2.ticking());
}

TEST_F(EngineTest, AlarmPlaysItsSoundAndShowsItsNameUnderItsTime)
{
    loadAlarms("NomAlarm2=Tea\nHeureAlarm2=7\nMinuteAlarm2=5\nActifAlarm2=1\nMessageAlarm2=1\n"
               "SonAlarm2=tea.wav\n"
               "NomAlarm4=Meeting\nHeureAlarm4=13\nMinuteAlarm4=7\nActifAlarm4=1\n"
               "MessageAlarm4=1\n"
               "HeureAlarm6=14\nMinuteAlarm6=20\nActifAlarm6=1\nMessageAlarm6=1\n"
               "NomAlarm7=quiet\nHeureAlarm7=15\nMinuteAlarm7=40\nActifAlarm7=1\n");
    program.clock.set(7, 5, 0);
    engine().Timer1_Timer();
    program.clock.set(13, 7, 59);
    engine().Timer1_Timer();
    // An empty name fires like any other, with an empty box.
    program.clock.set(14, 20, 30);
    engine().Timer1_Timer();
    // No message flag: sound only.
    program.clock.set(15, 40, 30);
    engine().Timer1_Timer();

    EXPECT_EQ(sounds(), (Sounds{"wave:tea.wav", "beep", "beep", "beep"}));
    ASSERT_EQ(program.box.shown.size(), 3u);
    const int style = classic::MB_ICONEXCLAMATION | classic::MB_SYSTEMMODAL | classic::MB_SNOOZE;
    EXPECT_EQ(style & ~classic::MB_SNOOZE, 4144);
    EXPECT_EQ(program.box.shown[0].text, "Tea");
    EXPECT_EQ(program.box.shown[0].title, "HORLOBRONZIX  7:5");
    EXPECT_EQ(program.box.shown[0].style, style);
    EXPECT_EQ(program.box.shown[1].title, "HORLOBRONZIX  13:7");
    EXPECT_EQ(program.box.shown[2].text, "");
    EXPECT_EQ(program.box.shown[2].title, "HORLOBRONZIX  14:20");
}

TEST_F(EngineTest, FirstMatchingAlarmWinsOverLaterAlarmsAndTheChimes)
{
    loadAlarms("HeureAlarm3=9\nMinuteAlarm3=0\nActifAlarm3=1\nSonAlarm3=three.wav\n"
               "HeureAlarm5=9\nMinuteAlarm5=0\nActifAlarm5=1\nSonAlarm5=five.wav\n"
               "HeureAlarm1=9\nMinuteAlarm1=0\nActifAlarm1=0\nSonAlarm1=off.wav\n"
               "HeureAlarm2=9\nMinuteAlarm2=30\nActifAlarm2=1\nSonAlarm2=half.wav\n"
               "HeureAlarm4=9\nMinuteAlarm4=45\nActifAlarm4=1\nSonAlarm4=quarter.wav\n");
    state.settings.cardemis = 1;
    state.settings.carquarts = 1;
    state.settings.sondemis = "demi.wav";
    state.settings.sonquarts = "quart.wav";
    for (int minute : {0, 30, 45}) {
        program.clock.set(9, minute, 0);
        engine().Timer1_Timer();
    }
    EXPECT_EQ(sounds(), (Sounds{"wave:three.wav", "wave:half.wav", "wave:quarter.wav"}));
    // The alarm on the full hour replaced the chime: no strokes follow.
    EXPECT_FALSE(engine().Timer2.ticking());
}

TEST_F(EngineTest, AlarmTimesOffTheClockNeverFire)
{
    // Hours and minutes the clock never shows, however they got into the file.
    loadAlarms("HeureAlarm1=24\nMinuteAlarm1=0\nActifAlarm1=1\n"
               "HeureAlarm2=0\nMinuteAlarm2=60\nActifAlarm2=1\n"
               "HeureAlarm3=-1\nMinuteAlarm3=-1\nActifAlarm3=1\n"
               "HeureAlarm4=36\nMinuteAlarm4=100\nActifAlarm4=1\n");
    for (auto [h, m] : {std::pair{0, 0}, {1, 0}, {0, 59}, {23, 59}, {12, 40}}) {
        program.clock.set(h, m, 0);
        engine().Timer1_Timer();
    }
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(program.box.shown.empty());
}

TEST_F(EngineTest, StopQuestionAnsweredYesOpensTheWelcomeWindowAndUnloads)
{
    program.keys.down = {classic::VK_F11, classic::VK_CONTROL};
    program.box.answers = {classic::IDYES};
    program.clock.set(12, 0, 0);
    engine().tintalexHeure(); // a sequence under way is cut short too
    engine::Form3* form = &engine();
    program.sound.calls.clear();

    form->Timer1_Timer();

    EXPECT_EQ(program.keys.queried, (std::vector<int>{classic::VK_F11, classic::VK_CONTROL}));
    // The MIDI music is silenced before the question; nothing chimes after it.
    EXPECT_EQ(sounds(), Sounds{"mci:close sequence"});
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Désactiver/Stop Horlobronzix ?");
    EXPECT_EQ(program.box.shown[0].title, "Horlobronzix");
    EXPECT_EQ(program.box.shown[0].style, 4132);
    EXPECT_EQ(welcomeShown, 1);
    EXPECT_FALSE(state.forms.isLoaded(startup::FormId::Form3));
    EXPECT_TRUE(state.forms.isLoaded(startup::FormId::Form4));
    EXPECT_FALSE(program.ended);
    EXPECT_FALSE(form->Timer1.ticking());
    EXPECT_FALSE(form->Timer2.ticking());
}

TEST_F(EngineTest, StopQuestionAnsweredNoCarriesOnWithTheSnapshotForAlarms)
{
    loadAlarms("HeureAlarm1=6\nMinuteAlarm1=59\nActifAlarm1=1\nSonAlarm1=alarm.wav\n");
    program.keys.down = {classic::VK_F11, classic::VK_CONTROL};
    program.box.answers = {classic::IDNO, classic::IDNO};

    // The question stays open into the next minute: the alarm of the snapshot still fires.
    program.clock.set(6, 59, 50);
    program.box.whileOpen = [this] { program.clock.set(7, 0, 10); };
    engine().Timer1_Timer();
    EXPECT_EQ(sounds(), (Sounds{"mci:close sequence", "wave:alarm.wav"}));
    EXPECT_FALSE(engine().Timer2.ticking());

    // While the chimes look at the minute in which they run.
    program.sound.calls.clear();
    restartEngine();
    program.clock.set(7, 59, 58);
    engine().Timer1_Timer();
    EXPECT_EQ(sounds(), Sounds{"mci:close sequence"});
    EXPECT_TRUE(engine().Timer2.ticking());
    EXPECT_TRUE(state.forms.isLoaded(startup::FormId::Form3));
    EXPECT_EQ(welcomeShown, 0);
}

TEST_F(EngineTest, OneStopKeyAloneAsksNothing)
{
    for (int key : {classic::VK_F11, classic::VK_CONTROL}) {
        program.keys.down = {key};
        program.keys.queried.clear();
        program.clock.set(11, 12, 0);
        engine().Timer1_Timer();
        // Both keys are asked every time, F11 first.
        EXPECT_EQ(program.keys.queried, (std::vector<int>{classic::VK_F11, classic::VK_CONTROL}));
    }
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_TRUE(sounds().empty());
}

TEST_F(EngineTest, AnUnansweredAlarmBoxLetsTheDayGoOn)
{
    loadAlarms("NomAlarm1=wake\nHeureAlarm1=6\nMinuteAlarm1=59\nActifAlarm1=1\nMessageAlarm1=1\n"
               "SonAlarm1=wake.wav\n"
               "NomAlarm2=tea\nHeureAlarm2=7\nMinuteAlarm2=0\nActifAlarm2=1\nMessageAlarm2=1\n"
               "SonAlarm2=tea.wav\n"
               "NomAlarm3=go\nHeureAlarm3=7\nMinuteAlarm3=1\nActifAlarm3=1\nMessageAlarm3=1\n"
               "SonAlarm3=go.wav\n");
    program.box.leaveOpen = true; // nobody at the desk
    state.settings.carquarts = 1;
    state.settings.sonquarts = "quart.wav";

    // Each box waits while the next alarm fires; all three wait while eight strikes and the
    // quarter sound.
    for (auto [h, m] : {std::pair{6, 59}, {7, 0}, {7, 1}, {8, 0}, {8, 15}}) {
        program.clock.set(h, m, 5);
        engine().Timer1_Timer();
        runStrokes();
    }
    Sounds expected{"wave:wake.wav", "wave:tea.wav", "wave:go.wav"};
    expected.insert(expected.end(), 8, "wave:cloche1.wav");
    expected.push_back("wave:quart.wav");
    EXPECT_EQ(sounds(), expected);
    ASSERT_EQ(program.box.shown.size(), 3u);
    EXPECT_EQ(program.box.shown[1].title, "HORLOBRONZIX  7:0");
    EXPECT_EQ(program.box.shown[2].title, "HORLOBRONZIX  7:1");

    // Answered hours later, the boxes change nothing: the engine runs on as it was.
    program.box.answerOldest(classic::IDOK);
    program.box.answerOldest(classic::IDOK);
    EXPECT_TRUE(state.forms.isLoaded(startup::FormId::Form3));
    EXPECT_EQ(welcomeShown, 0);
}

TEST_F(EngineTest, AnAlarmWhoseBoxStillWaitsSoundsButOpensNoSecondBox)
{
    loadAlarms("NomAlarm4=pills\nHeureAlarm4=8\nMinuteAlarm4=0\nActifAlarm4=1\nMessageAlarm4=1\n"
               "SonAlarm4=pills.wav\n");
    program.box.leaveOpen = true;
    // The same minute comes again (the next day, or the clock set back) before anyone answered.
    for (int day = 0; day < 2; ++day) {
        program.clock.day = day;
        program.clock.set(8, 0, 10);
        engine().Timer1_Timer();
    }
    EXPECT_EQ(sounds(), (Sounds{"wave:pills.wav", "wave:pills.wav"}));
    EXPECT_EQ(program.box.shown.size(), 1u);

    // Once it is answered, the alarm's next firing opens a box again.
    program.box.answerOldest(classic::IDOK);
    program.clock.day = 2;
    engine().Timer1_Timer();
    EXPECT_EQ(program.box.shown.size(), 2u);
}

TEST_F(EngineTest, StopQuestionWaitsWithoutSilencingAndAsksOnceWhileKeysStayDown)
{
    program.keys.down = {classic::VK_F11, classic::VK_CONTROL};
    program.box.leaveOpen = true;
    state.settings.cardemis = 1;
    state.settings.sondemis = "demi.wav";

    program.clock.set(9, 29, 58);
    engine().Timer1_Timer(); // asks
    program.clock.set(9, 30, 0);
    engine().Timer1_Timer(); // keys still down: no second question; the half hour sounds
    EXPECT_EQ(sounds(), (Sounds{"mci:close sequence", "wave:demi.wav"}));
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].style, 4132);

    // A late Yes still stops the engine.
    program.box.answerOldest(classic::IDYES);
    EXPECT_EQ(welcomeShown, 1);
    EXPECT_FALSE(state.forms.isLoaded(startup::FormId::Form3));
}

TEST_F(EngineTest, StopQuestionAnsweredNoLateAsksAgainNextTime)
{
    program.keys.down = {classic::VK_F11, classic::VK_CONTROL};
    program.box.leaveOpen = true;
    program.clock.set(3, 3, 3);
    engine().Timer1_Timer();
    program.box.answerOldest(classic::IDNO);
    EXPECT_TRUE(state.forms.isLoaded(startup::FormId::Form3));
    EXPECT_EQ(welcomeShown, 0);

    engine().Timer1_Timer();
    EXPECT_EQ(program.box.shown.size(), 2u);
}

TEST_F(EngineTest, AStopRequestAsksAtOnceWhateverTheEngineIsDoing)
{
    const std::vector<std::pair<const char*, std::function<void()>>> states{
        {"paused", [this] { state.settings.actifs = 1; }},
        {"in a minute that sounded",
         [this] {
             state.settings.cardemis = 1;
             program.clock.set(9, 30, 0);
             engine().Timer1_Timer();
         }},
        {"in quiet hours",
         [this] {
             state.settings.calmedebut = 22;
             state.settings.calmefin = 7;
             program.clock.set(23, 0, 0);
         }},
    };
    for (const auto& [what, enter] : states) {
        SCOPED_TRACE(what);
        TearDown();
        program.box.shown.clear();
        state.settings = {};
        program.box.leaveOpen = true;
        state.forms.load(startup::FormId::Form3);
        enter();
        program.box.shown.clear();
        program.sound.calls.clear();

        engine().stopRequested();
        engine().stopRequested(); // a second request while the question waits asks nothing
        ASSERT_EQ(program.box.shown.size(), 1u);
        EXPECT_EQ(program.box.shown[0].style, 4132);
        EXPECT_EQ(sounds(), Sounds{"mci:close sequence"});
        program.box.answerOldest(classic::IDYES);
        EXPECT_FALSE(state.forms.isLoaded(startup::FormId::Form3));
    }
    EXPECT_EQ(welcomeShown, 3);
}

TEST_F(EngineTest, PressedStopKeysAskAtOnceExceptWhilePaused)
{
    program.box.leaveOpen = true;
    state.settings.actifs = 1;
    engine().stopKeysPressed();
    EXPECT_TRUE(program.box.shown.empty()) << "the keys asked while the chimes were off";

    state.settings.actifs = 0;
    engine().stopKeysPressed();
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Désactiver/Stop Horlobronzix ?");
    // Held on through the next tick, the keys ask nothing more while the question waits.
    program.keys.down = {classic::VK_F11, classic::VK_CONTROL};
    engine().Timer1_Timer();
    EXPECT_EQ(program.box.shown.size(), 1u);
    program.box.answerOldest(classic::IDNO);
    EXPECT_TRUE(state.forms.isLoaded(startup::FormId::Form3));
}

struct BetweenTicksCase {
    const char* why;
    bool firstTick; // whether the engine looked at 9:30:50, when the half hour sounded
    std::tuple<int, int, int, int> nextTick; // day, hour, minute, second
    std::chrono::seconds wallSetForward; // in between, beside the time that ran
    Sounds heard;
    std::vector<std::pair<std::string, std::string>> boxes; // time in the title, text
};

TEST_F(EngineTest, TheAlarmsOfMinutesTheClockSleptThroughShowLateOnceUnlessTheClockWasSet)
{
    using namespace std::chrono_literals;
    loadAlarms("NomAlarm2=tea\nHeureAlarm2=9\nMinuteAlarm2=31\nActifAlarm2=1\nMessageAlarm2=1\n"
               "SonAlarm2=tea.wav\n"
               "HeureAlarm3=9\nMinuteAlarm3=32\nActifAlarm3=1\nSonAlarm3=next.wav\n");
    state.settings.cardemis = 1;
    state.settings.sondemis = "demi.wav";
    const std::string late = "Late: this alarm was due at ";
    const std::string why = ", while the clock could not sound it.";
    const std::vector<BetweenTicksCase> cases = {
        // Stopped or asleep from 9:30:50: what the clock could not sound is shown late, once
        // each, without its sound, also an alarm that has no box of its own.
        {"asleep",
         true,
         {0, 9, 40, 3},
         0s,
         {"wave:demi.wav"},
         {{"9:31", "tea\n\n" + late + "9:31" + why}, {"9:32", late + "9:32" + why}}},
        // ... but only for the twelve hours before it wakes.
        {"asleep overnight",
         true,
         {0, 21, 31, 30},
         0s,
         {"wave:demi.wav"},
         {{"9:32", late + "9:32" + why}}},
        {"asleep a day", true, {1, 9, 20, 0}, 0s, {"wave:demi.wav"}, {}},
        // A wall clock set forward steps over its minutes: nothing sounds or shows late.
        {"clock set forward", true, {0, 9, 40, 3}, 550s, {"wave:demi.wav"}, {}},
        // A clock started after the alarms' minutes has nothing to show for them.
        {"started later", false, {0, 9, 40, 3}, 0s, {}, {}},
    };
    for (const BetweenTicksCase& c : cases) {
        SCOPED_TRACE(c.why);
        state.forms.unload(startup::FormId::Form3);
        TearDown();
        program.clock = {};
        state.forms.load(startup::FormId::Form3);
        program.sound.calls.clear();
        program.box.shown.clear();
        if (c.firstTick) {
            program.clock.set(9, 30, 50);
            engine().Timer1_Timer();
        }
        auto [d, h, m, s] = c.nextTick;
        program.clock.day = d;
        program.clock.set(h, m, s);
        program.clock.setForward = c.wallSetForward;
        engine().Timer1_Timer();
        program.clock.set(h, m, s + 2); // woken, the clock shows each once
        engine().Timer1_Timer();
        EXPECT_EQ(sounds(), c.heard);
        // Each under its own time, not the time it came.
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const auto& box : program.box.shown)
            boxes.emplace_back(box.title.substr(std::string("HORLOBRONZIX  ").size()), box.text);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(EngineTest, ALateAlarmSaysSoInTheWindowsLanguage)
{
    loadAlarms("NomAlarm1=Thé\nHeureAlarm1=7\nMinuteAlarm1=5\nActifAlarm1=1\nMessageAlarm1=1\n");
    program.box.leaveOpen = true;
    state.settings.langue = startup::kLangueFrench;
    program.clock.set(7, 4, 58);
    engine().Timer1_Timer();
    program.clock.set(7, 20, 0);
    engine().Timer1_Timer();
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text,
              "Thé\n\nEn retard : cette alarme était prévue à 7:05, "
              "quand l'horloge ne pouvait pas la faire sonner.");
    EXPECT_EQ(program.box.shown[0].title, "HORLOBRONZIX  7:5");
    EXPECT_TRUE(sounds().empty());
    // Still unanswered the next day, when the clock slept over its minute again: one box.
    program.clock.day = 1;
    program.clock.set(7, 0, 0);
    engine().Timer1_Timer();
    program.clock.set(7, 30, 0);
    engine().Timer1_Timer();
    EXPECT_EQ(program.box.shown.size(), 1u);
}

TEST_F(EngineTest, AnAlarmPutOffFromItsBoxFiresAgainTenMinutesLaterAsOftenAsItIsPutOff)
{
    loadAlarms("NomAlarm5=bed\nHeureAlarm5=23\nMinuteAlarm5=52\nActifAlarm5=1\nMessageAlarm5=1\n"
               "SonAlarm5=bed.wav\n");
    program.box.leaveOpen = true;
    // Each box is answered on the tick that opened it: put off twice, over midnight too, each
    // time ten minutes from the answer; then answered OK, and it stays quiet.
    const struct {
        int day, h, m, s;
        int answer; // to the box the tick opened; 0: none opened
    } ticks[] = {{0, 23, 52, 30, classic::IDSNOOZE}, {1, 0, 2, 29, 0},
                 {1, 0, 2, 31, classic::IDSNOOZE},   {1, 0, 12, 30, 0},
                 {1, 0, 12, 32, classic::IDOK},      {1, 0, 22, 40, 0}};
    for (const auto& tick : ticks) {
        program.clock.day = tick.day;
        program.clock.set(tick.h, tick.m, tick.s);
        engine().Timer1_Timer();
        ASSERT_EQ(program.box.waiting.size(), tick.answer != 0 ? 1u : 0u)
            << tick.h << ":" << tick.m;
        if (tick.answer != 0)
            program.box.answerOldest(tick.answer);
    }
    EXPECT_EQ(sounds(), (Sounds(3, "wave:bed.wav")));
    ASSERT_EQ(program.box.shown.size(), 3u);
    for (const auto& shown : program.box.shown) // under the alarm's own time
        EXPECT_EQ(shown.title, "HORLOBRONZIX  23:52");
}

TEST_F(EngineTest, EachTickTellsTheTimeShownAtItsMomentSilencedToo)
{
    std::vector<std::pair<int, int>> told;
    engine().onEachTick(
        [&told](const base::TimeOfDay& face) { told.emplace_back(face.hour, face.minute); });
    program.clock.set(9, 30, 1);
    engine().Timer1_Timer();
    state.settings.actifs = 1;
    program.clock.set(10, 15, 0);
    engine().Timer1_Timer();
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{9, 30}, {10, 15}}));
}
