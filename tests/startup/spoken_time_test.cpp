// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/spoken_time.h"

#include <gtest/gtest.h>

using classic::Voice;
using startup::SpokenTime;

// Each row gives an hour and minute with the sentence SpokenTime should build in English and in
// French. The minute is first taken down to its quarter, and the last quarter is told against the
// coming hour. The remaining tests cover times that do not exist, which give empty text, and how
// VoiceOf picks the voice from the language number.
TEST(SpokenTime, EveryQuarterInBothLanguages)
{
    struct Case {
        int hour;
        int minute;
        const char* english;
        const char* french;
    };
    // English counts twelve hours and says twelve for both midnight and noon, so 17:15 is a
    // quarter past five. French counts twenty-four, with minuit and midi for 0 and 12. The quarter
    // before an hour needs the next hour's name, and 23:45 must wrap round to minuit instead of
    // reaching 24. French also writes demi after minuit and midi but demie after heure or heures.
    for (const Case& c : {
             Case{0, 0, "It's twelve o'clock.", "Il est minuit."},
             Case{0, 15, "It's a quarter past twelve.", "Il est minuit et quart."},
             Case{0, 30, "It's half past twelve.", "Il est minuit et demi."},
             Case{0, 45, "It's a quarter to one.", "Il est une heure moins le quart."},
             Case{1, 0, "It's one o'clock.", "Il est une heure."},
             Case{1, 30, "It's half past one.", "Il est une heure et demie."},
             Case{7, 0, "It's seven o'clock.", "Il est sept heures."},
             Case{7, 15, "It's a quarter past seven.", "Il est sept heures et quart."},
             Case{7, 30, "It's half past seven.", "Il est sept heures et demie."},
             Case{7, 45, "It's a quarter to eight.", "Il est huit heures moins le quart."},
             Case{11, 45, "It's a quarter to twelve.", "Il est midi moins le quart."},
             Case{12, 0, "It's twelve o'clock.", "Il est midi."},
             Case{12, 15, "It's a quarter past twelve.", "Il est midi et quart."},
             Case{12, 30, "It's half past twelve.", "Il est midi et demi."},
             Case{12, 45, "It's a quarter to one.", "Il est treize heures moins le quart."},
             Case{13, 0, "It's one o'clock.", "Il est treize heures."},
             Case{17, 15, "It's a quarter past five.", "Il est dix-sept heures et quart."},
             Case{20, 45, "It's a quarter to nine.", "Il est vingt et une heures moins le quart."},
             Case{21, 0, "It's nine o'clock.", "Il est vingt et une heures."},
             Case{22, 30, "It's half past ten.", "Il est vingt-deux heures et demie."},
             Case{23, 0, "It's eleven o'clock.", "Il est vingt-trois heures."},
             Case{23, 45, "It's a quarter to twelve.", "Il est minuit moins le quart."},
             // A moment within a quarter tells that quarter: the hour's last stroke comes
             // seconds after it, a trial at any minute.
             Case{7, 14, "It's seven o'clock.", "Il est sept heures."},
             Case{7, 59, "It's a quarter to eight.", "Il est huit heures moins le quart."},
             Case{23, 59, "It's a quarter to twelve.", "Il est minuit moins le quart."},
         }) {
        // Names the row in a failure, since the sentences alone don't tell which minute was asked
        // for.
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        EXPECT_EQ(SpokenTime(c.hour, c.minute, Voice::English), c.english);
        EXPECT_EQ(SpokenTime(c.hour, c.minute, Voice::French), c.french);
    }
}

TEST(SpokenTime, NoTimeOfDaySaysNothing)
{
    // The pairs sit just outside the valid ranges, hours 0 to 23 and minutes 0 to 59. The first
    // spells out std::pair so that the element type can be deduced for the bare braces after it.
    for (const auto& [hour, minute] : {std::pair{-1, 0}, {24, 0}, {7, -1}, {7, 60}}) {
        EXPECT_EQ(SpokenTime(hour, minute, Voice::English), "") << hour << ":" << minute;
        EXPECT_EQ(SpokenTime(hour, minute, Voice::French), "") << hour << ":" << minute;
    }
}

TEST(SpokenTime, TheVoiceFollowsTheWindowsLanguage)
{
    // Of the numbers tried here, 0 alone gives English.
    EXPECT_EQ(startup::VoiceOf(0), Voice::English);
    EXPECT_EQ(startup::VoiceOf(1), Voice::French);
    // A value naming neither: the windows keep their French texts, and so does the voice.
    EXPECT_EQ(startup::VoiceOf(2), Voice::French);
    // A negative number takes the same path as one that is too large.
    EXPECT_EQ(startup::VoiceOf(-1), Voice::French);
}
