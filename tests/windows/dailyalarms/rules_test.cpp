// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarms_fixture.h"

#include "windows/dailyalarms_rules.h"

#include <vector>

using namespace windows::dailyalarms;

// Checks the rules behind the daily-alarms window without opening it: how a list item is written,
// what may be saved, what a refusal or help line says, which keys the hour field takes and when an
// emptied name means deletion. The earlier tests pass plain values or tables of cases to free
// functions and compare the results. The last two first load a settings text through the fixture's
// loadAlarms and then read state.alarms, which is indexed by alarm number, starting at 1 in these
// tests.
TEST(AlarmRules, ListItemPadsHourAndMinuteToTwoCharacters)
{
    struct Case {
        std::int16_t heure, minute;
        std::string expected;
    };
    // Padding counts characters, the sign included. Minute -5 is already two wide, so 7 and -5
    // give "07--5": the separator dash, then the minus. Hour -10 is three wide and is not cut.
    const std::vector<Case> cases = {
        {7, 5, "07-05  Wake up"},  {0, 0, "00-00  Wake up"},     {23, 59, "23-59  Wake up"},
        {7, -5, "07--5  Wake up"}, {-10, 30, "-10-30  Wake up"},
    };
    for (const Case& c : cases) {
        startup::Alarm a;
        a.nom = "Wake up";
        a.heure = c.heure;
        a.minute = c.minute;
        EXPECT_EQ(AlarmListItem(a), c.expected);
    }
}

TEST(AlarmRules, SaveNeedsANameAndAClockTimeWrittenAsNumbers)
{
    using F = AlarmField;
    // An empty `refused` means the alarm may be saved. `sound` comes last with a default, so only
    // the row about sounds has to name one.
    struct Case {
        std::string name, hour, minute;
        std::optional<AlarmField> refused;
        std::string sound = "beep";
    };
    // Blanks around a number and a point with digits on one side still make a number, but "5x",
    // "1a" and a lone "-" do not. The limits are upper ones: minute 60 is refused while -5 passes.
    // A name made of blanks counts as empty.
    const std::vector<Case> cases = {
        {"Tea", "0", "0", {}},
        {"Tea", "23", "59", {}},
        {"Tea", "07", "05", {}},
        {"Tea", "7", "-5", {}},
        {"Tea", " 7", "5 ", {}},
        {"Tea", "7.", ".5", {}},
        {"", "7", "5", F::Name},
        {"   ", "7", "5", F::Name},
        {"Tea", "", "5", F::Hour},
        {"Tea", "7", "", F::Minute},
        {"Tea", "24", "5", F::Hour},
        {"Tea", "7", "60", F::Minute},
        {"Tea", "7", "ab", F::Minute},
        {"Tea", "7", "5x", F::Minute},
        {"Tea", "1a", "5", F::Hour},
        {"Tea", "7", "-", F::Minute},
        // The first refused field in the frame's order is the one named.
        {"", "24", "60", F::Name},
        {"Tea", "24", "60", F::Hour},
        // A line break would split the key's line in the settings file.
        {"Tea\nActifAlarm5=1", "7", "5", F::Name},
        {"Tea\r", "7", "5", F::Name},
        {"Tea", "7", "5", F::Sound, "/s/a\nb.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "' hour '" + c.hour + "' minute '" + c.minute + "'");
        EXPECT_EQ(SaveRefusedFor(c.name, c.hour, c.minute, c.sound), c.refused);
    }
}

TEST(AlarmRules, ARefusalNamesTheAlarmAndTheFieldInTheWindowsLanguage)
{
    // The first argument is the language and the second is printed as it stands, so it must be the
    // alarm's number and not its frame's index.
    EXPECT_EQ(RefusalHelp(0, 3, AlarmField::Hour),
              "Alarm 3, hour: type a whole number from 0 to 23");
    EXPECT_EQ(RefusalHelp(1, 10, AlarmField::Minute),
              "Alarme 10, minute : tapez un nombre entier de 0 à 59");
    // A language the design's texts stand for has no help line.
    EXPECT_EQ(RefusalHelp(7, 3, AlarmField::Name), "");
}

TEST(AlarmRules, LeavingAFieldComplainsOnlyAboutANumberBeyondTheClock)
{
    // The limit itself is allowed: 23 passes and 24 does not. Only the upper end is looked at, so
    // -5 raises no complaint, and text that is no number is left for SaveRefusedFor to refuse.
    EXPECT_TRUE(BeyondOnLeaving("24", kLatestHour));
    EXPECT_FALSE(BeyondOnLeaving("23", kLatestHour));
    EXPECT_TRUE(BeyondOnLeaving("60", kLatestMinute));
    EXPECT_FALSE(BeyondOnLeaving("59", kLatestMinute));
    EXPECT_FALSE(BeyondOnLeaving("-5", kLatestMinute));
    for (const char* notANumber : {"", "ab", "9x", "-"})
        EXPECT_FALSE(BeyondOnLeaving(notANumber, kLatestHour)) << notANumber;
}

TEST(AlarmRules, HourFieldTakesDigitsAndBackspaceOnly)
{
    for (char32_t c : std::u32string(U"0123456789\b"))
        EXPECT_TRUE(HourKeyAccepted(c)) << static_cast<int>(c);
    // U+0661 is a digit in Unicode but not here, so a test for Unicode digits in general would
    // accept too much. The minus is refused as a key even though a stored negative number can be
    // shown.
    for (char32_t c : std::u32string(U"a:- .\t\r\x16\x1b\u00e9\u0661"))
        EXPECT_FALSE(HourKeyAccepted(c)) << static_cast<int>(c);
}

TEST(AlarmRules, HelpTextsFollowTheLanguage)
{
    EXPECT_EQ(NameHelp(0), "You can type in this text-field the name of the alarm");
    EXPECT_EQ(NameHelp(1), "Tapez dans ce champ le nom de l'alarme");
    EXPECT_EQ(HourHelp(0),
              "Type in this text-field the HOUR of the alarm (don't type 11:00 PM but 23:00)");
    EXPECT_EQ(HourHelp(1), "Tapez dans ce champ l'heure de l'alarme");
    EXPECT_EQ(NameHelp(5), "");
    EXPECT_EQ(HourHelp(-1), "");
}

using AlarmTableRules = AlarmTableTest;

TEST_F(AlarmTableRules, ListHoldsNamedAlarmsSortedByTimeThenNameWithoutRegardToCase)
{
    // The keys are out of time order on purpose. Alarm 6 has no name and is left out, and 7 with
    // minute -5 sorts as a number, before 7:05.
    loadAlarms(alarmKeys(1, "tea", 16, 0) + alarmKeys(2, "Wake up", 7, 5)
               + alarmKeys(4, "Bed", 23, 0) + alarmKeys(5, "Coffee", 16, 0) + alarmKeys(6, "", 8, 0)
               + alarmKeys(9, "Late", 7, -5));
    EXPECT_EQ(AlarmListItems(state.alarms),
              (std::vector<std::string>{"07--5  Late", "07-05  Wake up", "16-00  Coffee",
                                        "16-00  tea", "23-00  Bed"}));
}

TEST_F(AlarmTableRules, EmptyingTheNameOfAnAlarmInUseDeletesIt)
{
    loadAlarms(alarmKeys(1, "Tea", 16, 0));
    // Delete needs both a stored name and a completely empty field. Alarm 2 has no keys and so no
    // name to delete, and a single blank is not empty. Save here means only "not a deletion":
    // SaveRefusedFor still decides whether the fields are acceptable.
    EXPECT_EQ(DecideModify("", state.alarms[1]), ModifyAction::Delete);
    EXPECT_EQ(DecideModify("Tea", state.alarms[1]), ModifyAction::Save);
    EXPECT_EQ(DecideModify("", state.alarms[2]), ModifyAction::Save);
    EXPECT_EQ(DecideModify(" ", state.alarms[1]), ModifyAction::Save);
}
