// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_env.h"
#include "startup/alarms.h"
#include "startup/setting_keys.h"
#include "startup/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace startup;

// These tests put text in the settings file and check what reaches memory, or write through the
// program's functions and check what reaches the file. General settings and numbered alarms share
// one [chimes] section, so a write has to leave the other keys' lines alone. Several checks
// compare the whole file, which makes key order, line ends and the space before a non-negative
// number part of what is tested.
TEST(Settings, ReadsTheEightKeys)
{
    testenv::writeFile(kSettingsFile,
                       "[chimes]\ncarheures= 2\ncardemis=1\ncarquarts=2.5\n"
                       "sonheures=h.wav\nsondemis=\nsonquarts=q.mid\n"
                       "actifs=1\nlangue=abc\n");
    const Settings s = ReadSettings();
    EXPECT_EQ(s.carheures, 2);
    EXPECT_EQ(s.cardemis, 1);
    // 2.5 is a tie and goes to the even 2, as in ReadNumber.
    EXPECT_EQ(s.carquarts, 2);
    EXPECT_EQ(s.sonheures, "h.wav");
    EXPECT_EQ(s.sondemis, "");
    EXPECT_EQ(s.sonquarts, "q.mid");
    EXPECT_EQ(s.actifs, 1);
    // Text that is no number reads as 0; it is not treated as a missing key.
    EXPECT_EQ(s.langue, 0);
}

// A file may hold only some of the keys. Those it lacks must not fall to 0: nepasderanger and
// icone start at 1 and volume at 100.
TEST(Settings, AnOldFileGivesTheLaterKeysTheirDefaults)
{
    testenv::writeFile(kSettingsFile, "[chimes]\ncarheures= 2\nactifs= 0\nlangue= 1\n");
    const Settings s = ReadSettings();
    EXPECT_EQ(s.calmedebut, kNoHour);
    EXPECT_EQ(s.calmefin, kNoHour);
    EXPECT_EQ(s.calmeweekend, 0);
    EXPECT_EQ(s.nepasderanger, 1);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.icone, 1);
    EXPECT_EQ(s.annonce, 0);
    EXPECT_EQ(s.langue, 1);
}

TEST(Settings, LaterKeysFollowTheNumberRuleAndTheirRanges)
{
    struct Case {
        const char* text; // the [chimes] lines
        Settings expected;
    };
    // Starts from default Settings, so a case names just the fields that its text should change
    // and all other fields are checked against their defaults.
    const auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    // Hours count from 0 to 23 and volume from 0 to 100; a number outside gives the default, not
    // the nearest limit, which is why volume=-5 reads as 100 and not 0. An empty value also gives
    // the default, but abc is the number 0: nepasderanger=abc turns a default of 1 into 0, and
    // calmefin=abc means midnight. nepasderanger has no such limit at 1, so 2 is kept.
    const std::vector<Case> cases = {
        {"calmedebut= 22\ncalmefin= 7\n", with([](Settings& s) {
             s.calmedebut = 22;
             s.calmefin = 7;
         })},
        {"calmedebut=0\ncalmefin=23\n", with([](Settings& s) {
             s.calmedebut = 0;
             s.calmefin = 23;
         })},
        // 6.5 rounds to the even 6; out of range, a hour is no hour at all.
        {"calmedebut=6.5\ncalmefin=24\n", with([](Settings& s) { s.calmedebut = 6; })},
        {"calmedebut=-1\ncalmefin=abc\n", with([](Settings& s) { s.calmefin = 0; })},
        {"calmedebut=\ncalmefin= 7\n", with([](Settings& s) { s.calmefin = 7; })},
        {"calmeweekend= 1\n", with([](Settings& s) { s.calmeweekend = 1; })},
        {"nepasderanger= 0\n", with([](Settings& s) { s.nepasderanger = 0; })},
        {"nepasderanger=abc\n", with([](Settings& s) { s.nepasderanger = 0; })},
        {"nepasderanger= 2\n", with([](Settings& s) { s.nepasderanger = 2; })},
        {"volume= 0\n", with([](Settings& s) { s.volume = 0; })},
        {"volume= 50\n", with([](Settings& s) { s.volume = 50; })},
        {"volume=101\n", with([](Settings&) {})},
        {"volume=-5\n", with([](Settings&) {})},
        {"volume=&H20\n", with([](Settings& s) { s.volume = 32; })},
        {"icone= 0\n", with([](Settings& s) { s.icone = 0; })},
        {"icone=\n", with([](Settings&) {})},
        {"annonce= 1\n", with([](Settings& s) { s.annonce = 1; })},
        {"annonce=\n", with([](Settings&) {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The file is written anew for each case, so that no key from the case before can supply a
        // value.
        testenv::writeFile(kSettingsFile, std::string("[chimes]\n") + c.text);
        const Settings s = ReadSettings();
        EXPECT_EQ(s.calmedebut, c.expected.calmedebut);
        EXPECT_EQ(s.calmefin, c.expected.calmefin);
        EXPECT_EQ(s.calmeweekend, c.expected.calmeweekend);
        EXPECT_EQ(s.nepasderanger, c.expected.nepasderanger);
        EXPECT_EQ(s.volume, c.expected.volume);
        EXPECT_EQ(s.icone, c.expected.icone);
        EXPECT_EQ(s.annonce, c.expected.annonce);
    }
}

TEST(Settings, LaterKeysAreWrittenAsNumberTextAndReadBack)
{
    // The file starts with a general key and an alarm key that WriteLaterSettings does not own;
    // both must come through unchanged, with the new keys added after them.
    testenv::writeFile(kSettingsFile, "[chimes]\nactifs= 1\nNomAlarm1=x\n");
    Settings written;
    written.calmedebut = 22;
    written.calmefin = 7;
    written.calmeweekend = 1;
    written.nepasderanger = 0;
    // Each value differs from its default, so a key that was not written or not read back would
    // show up below.
    written.volume = 50;
    written.icone = 0;
    written.annonce = 1;
    WriteLaterSettings(written);
    EXPECT_EQ(testenv::readFile(kSettingsFile),
              "[chimes]\nactifs= 1\nNomAlarm1=x\ncalmedebut= 22\ncalmefin= 7\n"
              "calmeweekend= 1\nnepasderanger= 0\nvolume= 50\nicone= 0\nannonce= 1\n");
    const Settings read = ReadSettings();
    EXPECT_EQ(read.calmedebut, 22);
    EXPECT_EQ(read.calmefin, 7);
    EXPECT_EQ(read.calmeweekend, 1);
    EXPECT_EQ(read.nepasderanger, 0);
    EXPECT_EQ(read.volume, 50);
    EXPECT_EQ(read.icone, 0);
    EXPECT_EQ(read.annonce, 1);
    EXPECT_EQ(read.actifs, 1);

    // No quiet hours goes out as an hour no reader takes, and comes back as none.
    WriteLaterSettings(Settings{});
    // Checks the raw text as well as the number, since a missing key would also read back as
    // kNoHour.
    EXPECT_EQ(ReadSettingText("calmedebut"), "-1");
    EXPECT_EQ(ReadSettings().calmedebut, kNoHour);
}

// The expected file holds these two keys and nothing else, so the test depends on starting without
// earlier settings.
TEST(Settings, NumbersAreWrittenWithTheSignPosition)
{
    WriteSettingNumber("actifs", 1);
    WriteSettingNumber("langue", -1);
    EXPECT_EQ(testenv::readFile(kSettingsFile), "[chimes]\nactifs= 1\nlangue=-1\n");
    EXPECT_EQ(ReadSettingNumber("langue"), -1);
}

TEST(Settings, WritesSayWhetherTheyReachedTheFile)
{
    EXPECT_TRUE(WriteSettingNumber("actifs", 1));
    EXPECT_TRUE(WriteSettingText("sonheures", "h.wav"));
    // Written as it stands, the line break would end the value and start a [windows] section in
    // the file, so the write must be refused.
    EXPECT_FALSE(WriteSettingText("sonheures", "h.wav\n[windows]"));
    // The writes above left a real file, which has to go before a folder can take its name. With a
    // folder in that place, no write can succeed.
    testenv::resetSettings();
    std::filesystem::create_directories(testenv::settingsFolder() / kSettingsFile);
    EXPECT_FALSE(WriteSettingNumber("actifs", 1));
    EXPECT_FALSE(WriteSettingText("sonheures", "h.wav"));
}

// A value longer than the read buffer comes back cut; written back unchanged (an OK that
// changed nothing) it stays whole, and any other value replaces it.
TEST(Settings, LongSoundPathComesBackCutAndStaysWhole)
{
    // The key after the long value shows that replacing the value leaves the next line intact.
    const std::string file = "[chimes]\nsonheures=" + std::string(300, 'p') + "\nactifs= 0\n";
    testenv::writeFile(kSettingsFile, file);
    const std::string read = ReadSettingText("sonheures");
    EXPECT_EQ(read, std::string(254, 'p'));
    // The 254 characters match what a read of the 300 gives, so the write reports success yet
    // leaves the file alone. Without this, saving an untouched path would cut it for good.
    EXPECT_TRUE(WriteSettingText("sonheures", read));
    EXPECT_EQ(testenv::readFile(kSettingsFile), file);
    // One value is shorter than the cut text and the other has the same length but different
    // letters, so neither length nor a shared beginning alone may count as unchanged. The second
    // write replaces the 253 characters left by the first.
    for (const std::string& changed : {std::string(253, 'p'), std::string(254, 'q')}) {
        EXPECT_TRUE(WriteSettingText("sonheures", changed));
        EXPECT_EQ(testenv::readFile(kSettingsFile),
                  "[chimes]\nsonheures=" + changed + "\nactifs= 0\n");
    }
}

TEST(Alarms, NoFileGivesTenFreeInactiveAlarms)
{
    Alarms alarms;
    // Alarms are numbered from 1 up to and including kAlarmCount, matching the number at the end
    // of their keys.
    for (int n = 1; n <= kAlarmCount; ++n) {
        LoadAlarm(alarms, n);
        EXPECT_EQ(alarms[n].nom, "");
        EXPECT_EQ(alarms[n].heure, 0);
        EXPECT_EQ(alarms[n].minute, 0);
        EXPECT_EQ(alarms[n].actif, kFalse);
        EXPECT_EQ(alarms[n].message, kFalse);
        EXPECT_EQ(alarms[n].son, "beep");
    }
}

TEST(Alarms, ConversionsOfEachKey)
{
    // NomAlarm1 and NomAlarm010 stand beside NomAlarm10 to show that the key must match in full: a
    // loose match on the start or on the numeric value could give alarm 10 the wrong name.
    testenv::writeFile(kSettingsFile,
                       "[chimes]\nSonAlarm2=\n"
                       "MessageAlarm4= 1\nActifAlarm4=1.0\n"
                       "MessageAlarm5=2\nActifAlarm5=-1\nHeureAlarm5=7.5\nMinuteAlarm5=abc\n"
                       "HeureAlarm6=8.5\nMinuteAlarm6= 3\nActifAlarm6=1.4\n"
                       "NomAlarm1=wrong\nNomAlarm10=Dix\nHeureAlarm10=99999\nNomAlarm010=no\n"
                       "ActifAlarm3= 1\nHeureAlarm3= 1 4\n");
    Alarms alarms;
    for (int n = 1; n <= kAlarmCount; ++n)
        LoadAlarm(alarms, n);
    EXPECT_EQ(alarms[2].son, "beep");
    // The default sound is filled in only in memory; loading must not write it to the file.
    EXPECT_NE(testenv::readFile(kSettingsFile).find("SonAlarm2=\n"), std::string::npos);
    EXPECT_EQ(alarms[4].message, kTrue);
    EXPECT_EQ(alarms[4].actif, kTrue);
    // Flags are true for exactly 1, so 2 and -1 both give kFalse. Alarm 6 has 1.4, which would
    // become 1 if it were rounded first, and is also kFalse.
    EXPECT_EQ(alarms[5].message, kFalse);
    EXPECT_EQ(alarms[5].actif, kFalse);
    // 7.5 and 8.5 both read as 8, each going to its even neighbour.
    EXPECT_EQ(alarms[5].heure, 8);
    EXPECT_EQ(alarms[5].minute, 0);
    EXPECT_EQ(alarms[6].heure, 8);
    EXPECT_EQ(alarms[6].minute, 3);
    EXPECT_EQ(alarms[6].actif, kFalse);
    EXPECT_EQ(alarms[10].nom, "Dix");
    // Loading holds the hour to the 16-bit limit but not to 23, so code that uses heure can meet
    // values that are no hour of the day.
    EXPECT_EQ(alarms[10].heure, 32767);
    // An unnamed alarm made active by hand stays active: only the window cares about names.
    EXPECT_EQ(alarms[3].nom, "");
    EXPECT_EQ(alarms[3].actif, kTrue);
    // Blanks inside a number are skipped, so "1 4" reads as 14.
    EXPECT_EQ(alarms[3].heure, 14);
}

// The table gives each key its default once: settings made in memory hold what a file without
// keys reads as.
TEST(Settings, NewSettingsHoldWhatAFileWithoutTheKeysReads)
{
    testenv::writeFile(kSettingsFile, "[chimes]\n");
    const Settings fresh;
    const Settings read = ReadSettings();
    // Walking the table means a key added to it is checked here without a new line in the test.
    for (const SettingKey<Settings>& key : kSettingKeys) {
        SCOPED_TRACE(key.name);
        // An entry points to either a text or a number member, so the pointer has to be tested
        // before it is used.
        if (key.text)
            EXPECT_EQ(fresh.*key.text, read.*key.text);
        else
            EXPECT_EQ(fresh.*key.number, read.*key.number);
    }
    EXPECT_EQ(fresh.volume, kFullVolume);
    EXPECT_EQ(fresh.calmedebut, kNoHour);
    EXPECT_EQ(fresh.nepasderanger, 1);
    EXPECT_FALSE(QuietHoursSet(fresh));
}

// Saved through the table, an alarm's six keys go out in the file's order and come back as
// startup reads them.
TEST(Alarms, SaveWritesTheSixKeysInOrderAndReadsTheRecordBack)
{
    testenv::writeFile(kSettingsFile, "[chimes]\n");
    Alarms alarms;
    Alarm tea;
    tea.nom = "Tea";
    tea.heure = 16;
    tea.minute = -5;
    tea.actif = kTrue;
    // The checks below rely on this save, so a failure ends the test here.
    ASSERT_TRUE(SaveAlarm(alarms, 10, tea));
    EXPECT_EQ(testenv::readFile(kSettingsFile),
              "[chimes]\nNomAlarm10=Tea\nHeureAlarm10= 16\nMinuteAlarm10=-5\nSonAlarm10=\n"
              "MessageAlarm10= 0\nActifAlarm10= 1\n");
    // tea has no sound, so the file gets an empty SonAlarm10, while the record in memory takes
    // "beep" just as a load would give it.
    EXPECT_EQ(alarms[10].son, "beep");
    EXPECT_EQ(alarms[10].actif, kTrue);
    EXPECT_EQ(alarms[10].minute, -5);

    testenv::blockSettingsWrites();
    tea.nom = "Coffee";
    EXPECT_FALSE(SaveAlarm(alarms, 10, tea));
    // A failed save must leave the old record in place, so that memory does not show a name the
    // file never received.
    EXPECT_EQ(alarms[10].nom, "Tea");
}
