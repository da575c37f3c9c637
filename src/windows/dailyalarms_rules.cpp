// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/dailyalarms_rules.h"

#include "startup/numbers.h"
#include "windows/common.h"

#include <QString>

#include <algorithm>
#include <regex>

namespace windows::dailyalarms {

namespace {

std::string twoCharacters(std::int16_t value)
{
    std::string digits = std::to_string(value);
    return digits.size() == 1 ? "0" + digits : digits;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The settings file drops the blanks around a value, so a name of blanks alone would come
// back as a free slot that may still be active: the engine would fire an alarm that the
// window neither lists nor lets the user delete.
bool nameless(const std::string& name) { return std::all_of(name.begin(), name.end(), blank); }

// A line break in a value would end the key's line early and let the rest of the text stand in
// the file as keys of its own. A text field takes one when text is pasted into it.
bool oneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

} // namespace

std::uint32_t AlarmColour(int alarm) { return alarm % 2 != 0 ? 0x00FFFF00u : 0x00C0FFFFu; }

std::string AlarmListItem(const startup::Alarm& alarm)
{
    return twoCharacters(alarm.heure) + "-" + twoCharacters(alarm.minute) + "  " + alarm.nom;
}

std::vector<std::string> AlarmListItems(const startup::Alarms& alarms)
{
    std::vector<std::string> items;
    for (int n = 1; n <= startup::kAlarmCount; ++n)
        if (!alarms[n].nom.empty())
            items.push_back(AlarmListItem(alarms[n]));
    // Without regard to case, as a sorted list box orders its items; identical-but-for-case
    // items then keep one fixed order.
    std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        const QString qa = toQt(a);
        const QString qb = toQt(b);
        const int folded = qa.compare(qb, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : qa < qb;
    });
    return items;
}

std::optional<int> ScrollValueForItem(const startup::Alarms& alarms, const std::string& item)
{
    // The item is read back by position: hour in characters 1-2, minute in 4-5, name from 8.
    // An hour or minute wider than two characters therefore matches nothing.
    const std::int16_t hour = startup::ReadNumber(item.substr(0, 2));
    const std::int16_t minute = item.size() > 3 ? startup::ReadNumber(item.substr(3, 2))
                                                : std::int16_t{0};
    const std::string name = item.size() > 7 ? item.substr(7) : std::string();
    for (int n = 1; n <= startup::kAlarmCount; ++n) {
        const startup::Alarm& a = alarms[n];
        if (a.heure == hour && a.minute == minute && a.nom == name)
            return std::min(n - 1, kScrollMaximum);
    }
    return std::nullopt;
}

std::optional<double> WholeNumber(const std::string& text)
{
    static const std::regex number(R"([ \t]*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?[ \t]*)");
    if (!std::regex_match(text, number))
        return std::nullopt;
    return startup::LeadingNumber(text);
}

bool BeyondOnLeaving(const std::string& text, double latest)
{
    const std::optional<double> value = WholeNumber(text);
    return value && *value > latest;
}

ModifyAction DecideModify(const std::string& nameField, const startup::Alarm& stored)
{
    return nameField.empty() && !stored.nom.empty() ? ModifyAction::Delete : ModifyAction::Save;
}

std::optional<AlarmField> SaveRefusedFor(const std::string& name, const std::string& hour,
                                         const std::string& minute, const std::string& sound)
{
    if (nameless(name) || !oneLine(name))
        return AlarmField::Name;
    if (const std::optional<double> h = WholeNumber(hour); !h || *h > kLatestHour)
        return AlarmField::Hour;
    if (const std::optional<double> m = WholeNumber(minute); !m || *m > kLatestMinute)
        return AlarmField::Minute;
    if (!oneLine(sound))
        return AlarmField::Sound;
    return std::nullopt;
}

bool HourKeyAccepted(char32_t character)
{
    return (character >= U'0' && character <= U'9') || character == U'\b';
}

namespace {
// The help line has no design text: a language that names none leaves it empty.
std::string help(std::int16_t langue, Caption caption)
{
    return languageOf(langue) == Language::Design ? std::string() : caption.in(langue);
}
} // namespace

std::string NameHelp(std::int16_t langue)
{
    return help(langue,
                {"You can type in this text-field the name of the alarm",
                 "Tapez dans ce champ le nom de l'alarme"});
}

std::string HourHelp(std::int16_t langue)
{
    return help(langue,
                {"Type in this text-field the HOUR of the alarm (don't type 11:00 PM but 23:00)",
                 "Tapez dans ce champ l'heure de l'alarme"});
}

std::string RefusalHelp(std::int16_t langue, int alarm, AlarmField field)
{
    static constexpr Caption kWhy[] = {
        {"Alarm %1, name: type a name, on one line",
         "Alarme %1, nom : tapez un nom, sur une ligne"},
        {"Alarm %1, hour: type a whole number from 0 to 23",
         "Alarme %1, heure : tapez un nombre entier de 0 à 23"},
        {"Alarm %1, minute: type a whole number from 0 to 59",
         "Alarme %1, minute : tapez un nombre entier de 0 à 59"},
        {"Alarm %1, sound: the file's name must fit on one line",
         "Alarme %1, son : le nom du fichier doit tenir sur une ligne"},
    };
    const std::string why = help(langue, kWhy[static_cast<int>(field)]);
    return fromQt(toQt(why).arg(alarm));
}

} // namespace windows::dailyalarms
