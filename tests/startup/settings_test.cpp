#include "private_env.h"
#include "startup/alarms.h"
#include "startup/settings.h"

#include <gtest/gtest.h>

using namespace startup;

TEST(Settings, ReadsTheEightKeys)
{
    testenv::writeFile(kSettingsFile,
                       "[chimes]\ncarheures= 2\ncardemis=1\ncarquarts=2.5\n"
                       "sonheures=h.wav\nsondemis=\nsonquarts=q.mid\n"
                       "actifs=1\nlangue=abc\n");
    const Settings s = ReadSettings();
    EXPECT_EQ(s.carheures, 2);
    EXPECT_EQ(s.cardemis, 1);
    EXPECT_EQ(s.carquarts, 2);
    EXPECT_EQ(s.sonheures, "h.wav");
    EXPECT_EQ(s.sondemis, "");
    EXPECT_EQ(s.sonquarts, "q.mid");
    EXPECT_EQ(s.actifs, 1);
    EXPECT_EQ(s.langue, 0);
}

TEST(Settings, NumbersAreWrittenWithTheSignPosition)
{
    WriteSettingNumber("actifs", 1);
    WriteSettingNumber("langue", -1);
    EXPECT_EQ(testenv::readFile(kSettingsFile), "[chimes]\nactifs= 1\nlangue=-1\n");
    EXPECT_EQ(ReadSettingNumber("langue"), -1);
}

TEST(Settings, LongSoundPathComesBackCut)
{
    testenv::writeFile(kSettingsFile, "[chimes]\nsonheures=" + std::string(300, 'p') + "\n");
    EXPECT_EQ(ReadSettingText("sonheures"), std::string(254, 'p'));
}

TEST(Alarms, NoFileGivesTenFreeInactiveAlarms)
{
    Alarms alarms;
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
    EXPECT_NE(testenv::readFile(kSettingsFile).find("SonAlarm2=\n"), std::string::npos);
    EXPECT_EQ(alarms[4].message, kTrue);
    EXPECT_EQ(alarms[4].actif, kTrue);
    EXPECT_EQ(alarms[5].message, kFalse);
    EXPECT_EQ(alarms[5].actif, kFalse);
    EXPECT_EQ(alarms[5].heure, 8);
    EXPECT_EQ(alarms[5].minute, 0);
    EXPECT_EQ(alarms[6].heure, 8);
    EXPECT_EQ(alarms[6].minute, 3);
    EXPECT_EQ(alarms[6].actif, kFalse);
    EXPECT_EQ(alarms[10].nom, "Dix");
    EXPECT_EQ(alarms[10].heure, 32767);
    // An unnamed alarm made active by hand stays active: only the window cares about names.
    EXPECT_EQ(alarms[3].nom, "");
    EXPECT_EQ(alarms[3].actif, kTrue);
    EXPECT_EQ(alarms[3].heure, 14);
}
