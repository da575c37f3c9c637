// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "startup/settings.h"

namespace {

// Goes through the program's own reader and not the window, so it gives what a restart would load.
// The space written before a number is gone here: "HeureAlarm1= 0" in the file reads as "0".
std::string stored(const std::string& key) { return startup::ReadSettingText(key); }

// The six keys of alarm n as the file holds them, in the order the window writes them.
std::vector<std::string> storedAlarm(int n)
{
    std::vector<std::string> values;
    for (const char* stem :
         {"NomAlarm", "HeureAlarm", "MinuteAlarm", "SonAlarm", "MessageAlarm", "ActifAlarm"})
        values.push_back(stored(startup::AlarmKey(stem, n)));
    return values;
}

} // namespace

// An empty name asks about deletion only where an alarm is saved; on a free slot there is nothing
// to delete, so it is an error.
TEST_F(DailyAlarmsTest, ModifyOnAnUntouchedFreeSlotIsRefusedAndWritesNothing)
{
    open();
    modify(0).click();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR !!"});
    EXPECT_TRUE(helpLine().text().startsWith("Alarm 1, name:")) << helpLine().text().toStdString();
    EXPECT_EQ(program.box.shown[0].style, 0);
    // An empty title: the message box carries the application's.
    EXPECT_EQ(program.box.shown[0].title, "");
    // The bare section header is all the file holds when no alarm was saved, so any written key
    // would show here.
    EXPECT_EQ(settingsFile(), "[chimes]\n");
}

TEST_F(DailyAlarmsTest, ModifyRefusesWhatIsNoClockTimeAndKeepsTheEdits)
{
    open();
    struct Case {
        QString name, hour, minute;
    };
    // Each row breaks one rule: hour past 23, minute past 59, an empty time, a minute that is not
    // wholly a number, a name of spaces, a name with a line break.
    const std::vector<Case> cases = {
        {"Tea", "24", "0"},
        {"Tea", "7", "60"},
        {"Tea", "", "0"},
        {"Tea", "7", ""},
        {"Tea", "7", "ab"},
        {"Tea", "7", "5x"},
        {"  ", "7", "5"},
        // Pasted text may hold a line break, which would write keys of its own.
        {"Tea\nActifAlarm9= 1", "7", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "|" + c.hour + "|" + c.minute).toStdString());
        program.box.shown.clear();
        edit(1, c.name, c.hour, c.minute);
        modify(1).click();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR !!"});
        // The frame is not refilled after a refusal, so the user can correct what was typed.
        EXPECT_EQ(frame(1).name, c.name.toStdString());
        EXPECT_EQ(frame(1).hour, c.hour.toStdString());
        EXPECT_EQ(frame(1).minute, c.minute.toStdString());
    }
    // Checked once after the loop, as one write by any row would still be in the file.
    EXPECT_EQ(settingsFile(), "[chimes]\n");
}

// The "0" and "0" that a free slot shows are a valid time, so a name alone is enough to save. Both
// boxes are unticked, hence the last two zeros.
TEST_F(DailyAlarmsTest, NameOnAFreeSlotSavesAnAlarmAtMidnight)
{
    open();
    nom(2).setText("Midnight");
    modify(2).click();
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_EQ(storedAlarm(3), (std::vector<std::string>{"Midnight", "0", "0", "beep", "0", "0"}));
    EXPECT_EQ(listItems(), std::vector<std::string>{"00-00  Midnight"});
}

TEST_F(DailyAlarmsTest, SaveWritesTheSixKeysAsNumberTextAndReloadsTheAlarm)
{
    open();
    // Scrolled by two, frame 0 shows alarm 3, so keys numbered after the frame instead of the
    // alarm would be caught.
    scrollBar().setValue(2);
    ASSERT_EQ(window().frameAlarm(0), 3);
    // The hour "07" is saved as a number: the file gets " 7", with a space where a minus sign
    // would stand, and the frame shows "7" afterwards.
    edit(0, "Wake up", "07", "5");
    message(0).setChecked(true);
    active(0).setChecked(true);
    window().setSoundField(0, "/home/me/ring.wav");
    modify(0).click();

    EXPECT_TRUE(program.box.shown.empty());
    const std::string file = settingsFile();
    for (const char* line :
         {"NomAlarm3=Wake up\n", "HeureAlarm3= 7\n", "MinuteAlarm3= 5\n",
          "SonAlarm3=/home/me/ring.wav\n", "MessageAlarm3= 1\n", "ActifAlarm3= 1\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
    EXPECT_LT(file.find("NomAlarm3"), file.find("HeureAlarm3"));
    EXPECT_LT(file.find("SonAlarm3"), file.find("MessageAlarm3"));
    EXPECT_LT(file.find("MessageAlarm3"), file.find("ActifAlarm3"));

    // The table is indexed by alarm number, so alarm 3 is entry 3 although it was edited in frame
    // 0.
    const startup::Alarm& a = state.alarms[3];
    EXPECT_EQ(a.nom, "Wake up");
    EXPECT_EQ(a.heure, 7);
    EXPECT_EQ(a.minute, 5);
    EXPECT_EQ(a.message, startup::kTrue);
    EXPECT_EQ(a.actif, startup::kTrue);
    EXPECT_EQ(a.son, "/home/me/ring.wav");
    // The save reads the alarm back into the table and refills the frame from there, so the frame
    // shows what was stored and not what was typed.
    EXPECT_EQ(frame(0), (FrameView{"#3", "Wake up", "7", "5", true, true, "/home/me/ring.wav"}));
    EXPECT_EQ(listItems(), std::vector<std::string>{"07-05  Wake up"});
    EXPECT_EQ(list().currentIndex(), -1);
}

TEST_F(DailyAlarmsTest, NegativeMinuteIsSavedListedAndFound)
{
    open();
    // A minute has an upper limit only, so -5 passes where 60 would not.
    edit(3, "Never", "7", "-5");
    modify(3).click();
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_EQ(stored("MinuteAlarm4"), "-5");
    // The first dash separates hour and minute, the second is the sign; "-5" already fills two
    // places and gets no zero.
    EXPECT_EQ(listItems(), std::vector<std::string>{"07--5  Never"});
    // At 5 the frames show alarms 6 to 9, so alarm 4 is out of view and choosing it has to scroll:
    // value 3 puts it in frame 0.
    scrollBar().setValue(5);
    choose(0);
    EXPECT_EQ(scrollBar().value(), 3);
    EXPECT_EQ(frame(0).name, "Never");
}

TEST_F(DailyAlarmsTest, ModifyLosesTheUnsavedEditsOfTheOtherFrames)
{
    open(alarmKeys(2, "Tea", 16, 0));
    edit(1, "Coffee", "8", "0");
    edit(0, "Lunch", "12", "30");
    // Saving one frame refills all four from the table, so frame 1 goes back from "Coffee" to the
    // saved "Tea".
    modify(0).click();
    EXPECT_EQ(frame(0).name, "Lunch");
    EXPECT_EQ(frame(1), (FrameView{"#2", "Tea", "16", "0", false, true, "beep"}));
}

TEST_F(DailyAlarmsTest, DeleteQuestionAnsweredNoWritesNothingAndRestoresTheName)
{
    open(alarmKeys(1, "Tea", 16, 0) + alarmKeys(2, "Coffee", 8, 0));
    const std::string before = settingsFile();
    edit(1, "Lunch", "12", "30");
    edit(0, "", "17", "15");
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    program.box.answers = {classic::IDNO};
    modify(0).click();
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Supprimer l'alarme / Delete the alarm ?");
    EXPECT_EQ(program.box.shown[0].style, 4132);
    EXPECT_EQ(program.box.shown[0].title, "Horlobronzix");
    // The time goes back along with the name: 17:15 was typed, and 16:00 is shown again.
    EXPECT_EQ(frame(0), (FrameView{"#1", "Tea", "16", "0", false, true, "beep"}));
    // Only the answered frame is refilled.
    EXPECT_EQ(frame(1).name, "Lunch");
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(state.alarms[1].nom, "Tea");
}

TEST_F(DailyAlarmsTest, DeleteQuestionAnsweredYesFreesTheSlot)
{
    open(alarmKeys(1, "Tea", 16, 0, true, true, "/s/tea.mid") + alarmKeys(2, "Coffee", 8, 0));
    nom(0).clear();
    program.box.answers = {classic::IDYES};
    modify(0).click();
    // Deleting blanks the six keys instead of removing them. The sound is written empty, yet the
    // table holds "beep" for it after the reload, as for a slot never used.
    EXPECT_EQ(storedAlarm(1), (std::vector<std::string>{"", "0", "0", "", "0", "0"}));
    EXPECT_NE(settingsFile().find("HeureAlarm1= 0\n"), std::string::npos);
    EXPECT_EQ(frame(0), (FrameView{"#1", "", "0", "0", false, false, "beep"}));
    EXPECT_EQ(listItems(), std::vector<std::string>{"08-00  Coffee"});
    EXPECT_EQ(state.alarms[1].son, "beep");
}

TEST_F(DailyAlarmsTest, NameLongerThanTheReaderIsWrittenWholeAndShownCut)
{
    open();
    // The reader returns at most 254 characters, so of these 300 the file keeps all while the
    // frame and the list, filled from what was read back, show 254.
    const std::string name(300, 'n');
    edit(0, QString::fromStdString(name), "9", "0");
    modify(0).click();
    EXPECT_NE(settingsFile().find("NomAlarm1=" + name + "\n"), std::string::npos);
    EXPECT_EQ(frame(0).name, std::string(254, 'n'));
    EXPECT_EQ(listItems(), std::vector<std::string>{"09-00  " + std::string(254, 'n')});
}

TEST_F(DailyAlarmsTest, ChosenSoundLandsInTheFrameEvenAfterAScrollAndIsSavedThere)
{
    open(alarmKeys(2, "Tea", 16, 0) + alarmKeys(3, "Coffee", 8, 0));
    // The chooser was opened from frame 1 (alarm 2); the user scrolls before its OK.
    scrollDownOne();
    // The slot is a frame index, so the sound goes to whatever alarm that frame shows now: after
    // one step frame 1 holds alarm 3, and alarm 2 keeps its "beep".
    window().setSoundField(1, "/s/ding.wav");
    EXPECT_EQ(frame(1).caption, "#3");
    EXPECT_EQ(frame(1).sound, "/s/ding.wav");
    modify(1).click();
    EXPECT_EQ(state.alarms[3].son, "/s/ding.wav");
    EXPECT_EQ(state.alarms[2].son, "beep");
    // A slot the frames do not have changes nothing.
    window().setSoundField(4, "/s/x.wav");
    window().setSoundField(-1, "/s/x.wav");
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(frame(i).sound, "/s/x.wav");
}

// Listed like any other, an alarm saved without its Active box would never ring: the help line
// says so after the save, in the window's language, and says nothing of it otherwise.
TEST_F(DailyAlarmsTest, SavingAnInactiveAlarmSaysItWillNotRing)
{
    // One save or deletion and the help line it must leave; an empty help means that neither
    // sentence may appear.
    struct Case {
        std::int16_t langue;
        bool active, deleted;
        QString help;
    };
    const QString english = "Saved: this alarm will not ring until \"Active alarme\" is ticked";
    const QString french = "Enregistrée : cette alarme ne sonnera pas tant que « Alarme active » "
                           "n'est pas cochée";
    for (const Case& c :
         {Case{0, false, false, english}, Case{1, false, false, french},
          Case{7, false, false, french}, Case{0, true, false, {}}, Case{1, false, true, {}}}) {
        SCOPED_TRACE(c.langue * 10 + c.active);
        state.settings.langue = c.langue;
        // The alarm starts out active, so the sentence has to follow the box as ticked at the save
        // and not the state loaded before.
        open(alarmKeys(1, "Tea", 16, 0, true));
        edit(0, c.deleted ? "" : "Docs only", "7", "30");
        active(0).setChecked(c.active);
        program.box.answers = {classic::IDYES};
        modify(0).click();
        // Shows that the save or deletion went through, so a missing sentence cannot come from a
        // refused Modify.
        EXPECT_EQ(state.alarms[1].nom, c.deleted ? "" : "Docs only");
        if (c.help.isEmpty())
            EXPECT_FALSE(helpLine().text().contains("ring")
                         || helpLine().text().contains("sonnera"))
                << helpLine().text().toStdString();
        else
            EXPECT_EQ(helpLine().text(), c.help);
        state.forms.unload(startup::FormId::Form6);
    }
}
