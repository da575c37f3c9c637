// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/spoken_time.h"

#include "startup/language.h"

#include <array>

namespace startup {

namespace {

// Turns a time of day into one spoken sentence, English or French, cut down to the quarter hour.
// SpokenTime checks the ranges, reduces the minute to a quarter from 0 to 3 and passes it with the
// hour to the sentence builder for the voice. The last quarter names the coming hour, so a builder
// can ask its table for hour 24, which the lookup wraps to index 0.
std::string englishHour(int hour)
{
    constexpr std::array<const char*, 12> kDial = {"twelve", "one",  "two", "three",
                                                   "four",   "five", "six", "seven",
                                                   "eight",  "nine", "ten", "eleven"};
    return kDial[static_cast<std::size_t>(hour % 12)];
}

std::string english(int hour, int quarter)
{
    switch (quarter) {
    case 0: return "It's " + englishHour(hour) + " o'clock.";
    case 1: return "It's a quarter past " + englishHour(hour) + ".";
    case 2: return "It's half past " + englishHour(hour) + ".";
    // Quarter 3, as SpokenTime passes nothing above it: 23:50 asks for hour 24, and 24 % 12 = 0
    // gives "twelve".
    default: return "It's a quarter to " + englishHour(hour + 1) + ".";
    }
}

// "heure" is feminine: one o'clock is "une heure", nine in the evening "vingt et une heures".
std::string frenchHour(int hour)
{
    constexpr std::array<const char*, 24> kHours = {
        "minuit",        "une heure",           "deux heures",       "trois heures",
        "quatre heures", "cinq heures",         "six heures",        "sept heures",
        "huit heures",   "neuf heures",         "dix heures",        "onze heures",
        "midi",          "treize heures",       "quatorze heures",   "quinze heures",
        "seize heures",  "dix-sept heures",     "dix-huit heures",   "dix-neuf heures",
        "vingt heures",  "vingt et une heures", "vingt-deux heures", "vingt-trois heures"};
    return kHours[static_cast<std::size_t>(hour % 24)];
}

std::string french(int hour, int quarter)
{
    // Only the half hour agrees in gender: 12:30 ends in "midi et demi", 13:30 in "treize heures
    // et demie".
    const bool masculine = hour == 0 || hour == 12; // midi, minuit
    switch (quarter) {
    case 0: return "Il est " + frenchHour(hour) + ".";
    case 1: return "Il est " + frenchHour(hour) + " et quart.";
    case 2: return "Il est " + frenchHour(hour) + (masculine ? " et demi." : " et demie.");
    default: return "Il est " + frenchHour(hour + 1) + " moins le quart.";
    }
}

} // namespace

classic::Voice VoiceOf(std::int16_t langue)
{
    return languageOf(langue) == Language::English ? classic::Voice::English
                                                   : classic::Voice::French;
}

std::string SpokenTime(int hour, int minute, classic::Voice voice)
{
    // Keeps negative hours from the table lookups, where % would leave the index negative.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    // Integer division drops the rest: 44 gives 2, 45 gives 3.
    const int quarter = minute / 15;
    return voice == classic::Voice::English ? english(hour, quarter) : french(hour, quarter);
}

} // namespace startup
