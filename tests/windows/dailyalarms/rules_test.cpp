/*
 * Tests the rules behind the daily alarms window without opening it. The first group passes plain
 * values to the functions that format a list item, accept a save, check a field on leaving, filter
 * hour keys and pick help texts. The second loads a table from settings text, as the program does,
 * for the rules that need stored alarms: the order of the list, and whether Modify saves or
 * deletes.
 */
#include "alarms_fixture.h"

#include "windows/dailyalarms_rules.h"

#include <vector>

using namespace windows::dailyalarms;

TEST(AlarmRules, ListItemPadsHourAndMinuteToTwoCharacters)
{
    struct Case {
        std::int16_t heure, minute;
        std::string expected;
    };
    // The minus sign counts towards the two characters: -5 is already wide enough and gets no
    // zero, and -10 is left at three.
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
    struct Case {
        std::string name, hour, minute;
        bool accepted;
        // The default lets the cases leave out the sound; only the last one sets it, to show that
        // a line break is refused there too.
        std::string sound = "beep";
    };
    // Blanks around a number, a leading zero and a bare decimal point are all accepted. The minute
    // has no lower limit, so -5 passes while 60 does not.
    const std::vector<Case> cases = {
        {"Tea", "0", "0", true},
        {"Tea", "23", "59", true},
        {"Tea", "07", "05", true},
        {"Tea", "7", "-5", true},
        {"Tea", " 7", "5 ", true},
        {"Tea", "7.", ".5", true},
        {"", "7", "5", false},
        {"   ", "7", "5", false},
        {"Tea", "", "5", false},
        {"Tea", "7", "", false},
        {"Tea", "24", "5", false},
        {"Tea", "7", "60", false},
        {"Tea", "7", "ab", false},
        {"Tea", "7", "5x", false},
        {"Tea", "1a", "5", false},
        {"Tea", "7", "-", false},
        // A line break would split the key's line in the settings file.
        {"Tea\nActifAlarm5=1", "7", "5", false},
        {"Tea\r", "7", "5", false},
        {"Tea", "7", "5", false, "/s/a\nb.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "' hour '" + c.hour + "' minute '" + c.minute + "'");
        EXPECT_EQ(SaveAccepted(c.name, c.hour, c.minute, c.sound), c.accepted);
    }
}

TEST(AlarmRules, LeavingAFieldComplainsOnlyAboutANumberBeyondTheClock)
{
    EXPECT_TRUE(BeyondOnLeaving("24", kLatestHour));
    EXPECT_FALSE(BeyondOnLeaving("23", kLatestHour));
    EXPECT_TRUE(BeyondOnLeaving("60", kLatestMinute));
    EXPECT_FALSE(BeyondOnLeaving("59", kLatestMinute));
    EXPECT_FALSE(BeyondOnLeaving("-5", kLatestMinute));
    // Text that is no number passes silently here, although SaveAccepted refuses it later.
    for (const char* notANumber : {"", "ab", "9x", "-"})
        EXPECT_FALSE(BeyondOnLeaving(notANumber, kLatestHour)) << notANumber;
}

TEST(AlarmRules, HourFieldTakesDigitsAndBackspaceOnly)
{
    for (char32_t c : std::u32string(U"0123456789\b"))
        EXPECT_TRUE(HourKeyAccepted(c)) << static_cast<int>(c);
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
    // A language without texts gives an empty help line and does not fall back to another
    // language.
    EXPECT_EQ(NameHelp(5), "");
    EXPECT_EQ(HourHelp(-1), "");
}

using AlarmTableRules = AlarmTableTest;

TEST_F(AlarmTableRules, ListHoldsNamedAlarmsSortedByTimeThenNameWithoutRegardToCase)
{
    // Alarm 6 has a time but no name and must stay out of the list. The two alarms at 16:00 leave
    // the order to their names, so Coffee comes before tea although its number is higher.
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
    // Delete needs both an emptied field and a stored name. The empty field on free slot 2 and the
    // single blank on alarm 1 both give Save, and SaveAccepted then turns them down for lack of a
    // name.
    EXPECT_EQ(DecideModify("", state.alarms[1]), ModifyAction::Delete);
    EXPECT_EQ(DecideModify("Tea", state.alarms[1]), ModifyAction::Save);
    EXPECT_EQ(DecideModify("", state.alarms[2]), ModifyAction::Save);
    EXPECT_EQ(DecideModify(" ", state.alarms[1]), ModifyAction::Save);
}
