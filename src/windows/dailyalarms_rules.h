// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The daily-alarms window's rules that need no widgets: what its list shows and in which
// order, which alarm a list choice brings into view, what Modify may save, and which keys an
// hour field takes.

#include "startup/alarms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace windows::dailyalarms {

inline constexpr int kFrameCount = 4;
// Four frames over ten alarms: the scroll value names the alarm above the top frame.
inline constexpr int kScrollMaximum = startup::kAlarmCount - kFrameCount;

// The alarm that frame `frame` (0 to 3) shows at scroll value `scrollValue`.
inline int FrameAlarm(int scrollValue, int frame) { return scrollValue + frame + 1; }

// Odd alarms one colour and even alarms another, so a scroll that moves every alarm by one
// frame swaps all four colours. As &H00BBGGRR&.
std::uint32_t AlarmColour(int alarm);

// "07-05  Wake up": hour and minute padded to two characters, then two blanks and the name.
std::string AlarmListItem(const startup::Alarm& alarm);

// The items of the named alarms, sorted as the list keeps them: by text without regard to
// letter case, so the list runs by time of day and then by name.
std::vector<std::string> AlarmListItems(const startup::Alarms& alarms);

// The scroll value that brings the first alarm matching a list item into view (into the top
// frame when it can), or nothing when no alarm matches the item's time and name.
std::optional<int> ScrollValueForItem(const startup::Alarms& alarms, const std::string& item);

// The value of a text that is a number as a whole (blanks around it allowed), else nothing:
// "7", "-5", " 3", "2." are numbers; "", "7a", "ab" are not.
std::optional<double> WholeNumber(const std::string& text);

inline constexpr double kLatestHour = 23;
inline constexpr double kLatestMinute = 59;

// Leaving an hour or minute field: true when its text is a number beyond `latest`. A text that
// is no number is left for Modify to refuse.
bool BeyondOnLeaving(const std::string& text, double latest);

enum class ModifyAction { Save, Delete };

// Clearing the name of an alarm in use deletes it; everything else is a save.
ModifyAction DecideModify(const std::string& nameField, const startup::Alarm& stored);

enum class AlarmField { Name, Hour, Minute, Sound };

// Whether a save may go ahead: a name, an hour and a minute that are whole numbers within the
// clock (negative numbers pass, as they always have), and a name and sound that fit on the one
// line the settings file gives each key. Refused, the first field in the frame's order that
// stops it; nothing when it may go ahead.
std::optional<AlarmField> SaveRefusedFor(const std::string& name, const std::string& hour,
                                         const std::string& minute, const std::string& sound);

// An hour field takes only digits and backspace; every other character, control characters
// included, is dropped before it reaches the field.
bool HourKeyAccepted(char32_t character);

// The help line's texts for the language setting (empty for a language it does not know).
std::string NameHelp(std::int16_t langue);
std::string HourHelp(std::int16_t langue);
// Why alarm `alarm`'s field was refused and what it takes, for the help line beside the
// design's bare "ERROR !" box.
std::string RefusalHelp(std::int16_t langue, int alarm, AlarmField field);

} // namespace windows::dailyalarms
