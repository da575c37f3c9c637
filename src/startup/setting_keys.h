// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every key of the settings file, declared once: its name, what it holds in memory, what it
// reads as when it is missing and the range it is read in, how its number is stored, and which
// writer stores it. Every reader and writer of the settings and the alarms goes through these
// tables; the order of each is the order its keys are written in, which a new file keeps.

#include "sound/player.h"
#include "startup/alarms.h"
#include "startup/settings.h"

#include <cstdint>
#include <limits>
#include <string>

namespace startup {

// How a number key is stored: both write the program's number text (" 1", "-1").
enum class NumberForm {
    Number, // read by the leading number, rounded into 16 bits
    Flag, // kTrue or kFalse in memory, stored 1 or 0; set only when its leading number is 1
};

// Which writer stores a key: the configuration window's OK stores the classic keys, then the
// later ones; the language button the language alone. Alarms are stored by their own writer.
enum class KeyGroup { Classic, Language, Later, Alarm };

struct NumberRange {
    std::int16_t low;
    std::int16_t high;
    constexpr bool holds(int value) const { return value >= low && value <= high; }
};
inline constexpr NumberRange kAnyNumber{std::numeric_limits<std::int16_t>::min(),
                                        std::numeric_limits<std::int16_t>::max()};
inline constexpr NumberRange kHourRange{0, 23};

// One key of Record (Settings, or Alarm, whose keys are a stem and the alarm's number). A
// number key missing, empty or read outside its range reads as whenMissing; a text key read
// empty reads as whenEmpty.
template <class Record> struct SettingKey {
    const char* name;
    std::int16_t Record::*number = nullptr; // a number key, or
    std::string Record::*text = nullptr; // a text key
    KeyGroup group = KeyGroup::Alarm;
    NumberForm form = NumberForm::Number;
    std::int16_t whenMissing = 0;
    NumberRange range = kAnyNumber;
    const char* whenEmpty = "";
};

template <class Record>
constexpr SettingKey<Record> numberKey(const char* name, std::int16_t Record::*member,
                                       KeyGroup group, std::int16_t whenMissing = 0,
                                       NumberRange range = kAnyNumber)
{
    return {name, member, nullptr, group, NumberForm::Number, whenMissing, range, ""};
}

template <class Record>
constexpr SettingKey<Record> textKey(const char* name, std::string Record::*member, KeyGroup group,
                                     const char* whenEmpty = "")
{
    return {name, nullptr, member, group, NumberForm::Number, 0, kAnyNumber, whenEmpty};
}

constexpr SettingKey<Alarm> flagKey(const char* stem, std::int16_t Alarm::*member)
{
    return {stem, member, nullptr, KeyGroup::Alarm, NumberForm::Flag, kFalse, kAnyNumber, ""};
}

// The [chimes] keys. The later ones are those an older file lacks: their defaults keep such a
// file behaving as it always did.
inline constexpr SettingKey<Settings> kSettingKeys[] = {
    numberKey("carheures", &Settings::carheures, KeyGroup::Classic),
    textKey("sonheures", &Settings::sonheures, KeyGroup::Classic),
    numberKey("cardemis", &Settings::cardemis, KeyGroup::Classic),
    textKey("sondemis", &Settings::sondemis, KeyGroup::Classic),
    numberKey("carquarts", &Settings::carquarts, KeyGroup::Classic),
    textKey("sonquarts", &Settings::sonquarts, KeyGroup::Classic),
    numberKey("actifs", &Settings::actifs, KeyGroup::Classic),
    numberKey("langue", &Settings::langue, KeyGroup::Language),
    numberKey("calmedebut", &Settings::calmedebut, KeyGroup::Later, kNoHour, kHourRange),
    numberKey("calmefin", &Settings::calmefin, KeyGroup::Later, kNoHour, kHourRange),
    numberKey("calmeweekend", &Settings::calmeweekend, KeyGroup::Later),
    numberKey("nepasderanger", &Settings::nepasderanger, KeyGroup::Later, std::int16_t{1}),
    numberKey("volume", &Settings::volume, KeyGroup::Later, kFullVolume,
              NumberRange{0, kFullVolume}),
    numberKey("icone", &Settings::icone, KeyGroup::Later, std::int16_t{1}),
    numberKey("annonce", &Settings::annonce, KeyGroup::Later),
};

// The six keys of each alarm, "NomAlarm" and 10 naming "NomAlarm10". An empty sound is the beep.
inline constexpr SettingKey<Alarm> kAlarmKeys[] = {
    textKey("NomAlarm", &Alarm::nom, KeyGroup::Alarm),
    numberKey("HeureAlarm", &Alarm::heure, KeyGroup::Alarm),
    numberKey("MinuteAlarm", &Alarm::minute, KeyGroup::Alarm),
    textKey("SonAlarm", &Alarm::son, KeyGroup::Alarm, sound::kBeepSound),
    flagKey("MessageAlarm", &Alarm::message),
    flagKey("ActifAlarm", &Alarm::actif),
};

// Reads one key (named keyName in the file) into its member of record, as the table says.
template <class Record>
void ReadKey(const SettingKey<Record>& key, const std::string& keyName, Record& record);
// Writes one key from its member of record; false when it did not reach the file.
template <class Record>
bool WriteKey(const SettingKey<Record>& key, const std::string& keyName, const Record& record);

} // namespace startup
