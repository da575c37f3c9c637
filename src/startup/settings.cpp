// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/settings.h"

#include "classic/log.h"
#include "classic/profile.h"
#include "startup/numbers.h"
#include "startup/setting_keys.h"

#include <limits>

namespace startup {

namespace {
// The size counts a terminating null, so a read gives at most 254 characters. A result of just
// that length may be a whole value or a cut one.
constexpr std::size_t kReadBuffer = 255;
constexpr std::size_t kLongestRead = kReadBuffer - 1;

// Reads without the length limit; ReadSettingText needs it only to learn how long the stored value
// really is.
std::string wholeValue(const std::string& section, const std::string& key, const std::string& file)
{
    return classic::GetPrivateProfileString(section, key, "",
                                            std::numeric_limits<std::size_t>::max(), file);
}

// The &= does not short-circuit: after a key fails, the rest of the group is still written, and
// the result stays false.
bool writeGroup(const Settings& settings, KeyGroup group)
{
    bool written = true;
    for (const SettingKey<Settings>& key : kSettingKeys)
        if (key.group == group)
            written &= WriteKey(key, key.name, settings);
    return written;
}

} // namespace

// The empty default means callers cannot tell a missing key from one stored empty.
std::string ReadIni(const std::string& section, const std::string& key, const std::string& file)
{
    return classic::GetPrivateProfileString(section, key, "", kReadBuffer, file);
}

// The length is compared first, so the file is read back only for a text of exactly 254
// characters. With 300 stored, writing back the 254 that were read returns true and leaves the
// 300; a different text of that length is written as usual.
bool WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file)
{
    // What a read gave of a longer value, written back unchanged, would cut its tail off: the
    // stored value stays whole.
    if (value.size() == kLongestRead && ReadIni(section, key, file) == value)
        return true;
    return classic::WritePrivateProfileString(section, key, value, file);
}

// A missing key gives 0 here; the defaults of the key table are applied only by ReadKey.
std::int16_t ReadSettingNumber(const std::string& key)
{
    return ReadNumber(ReadIni(kSection, key, kSettingsFile));
}

bool WriteSettingNumber(const std::string& key, long value)
{
    return WriteIni(kSection, key, NumberText(value), kSettingsFile);
}

std::string ReadSettingText(const std::string& key)
{
    std::string text = ReadIni(kSection, key, kSettingsFile);
    // A full-length read is not proof of a cut, so the stored length decides: 254 passes silently,
    // 255 is logged.
    if (text.size() == kLongestRead) {
        const std::size_t stored = wholeValue(kSection, key, kSettingsFile).size();
        if (stored > kLongestRead)
            qCWarning(logSettings,
                      "%s holds %zu bytes and is read as its first %zu: a sound path that long "
                      "cannot play",
                      key.c_str(), stored, kLongestRead);
    }
    return text;
}

bool WriteSettingText(const std::string& key, const std::string& value)
{
    return WriteIni(kSection, key, value, kSettingsFile);
}

template <class Record>
void ReadKey(const SettingKey<Record>& key, const std::string& keyName, Record& record)
{
    const std::string text = ReadSettingText(keyName);
    if (key.text) {
        record.*key.text = text.empty() ? key.whenEmpty : text;
        return;
    }
    // A missing key of an older file, or a number out of range, takes the key's default.
    std::int16_t value = key.whenMissing;
    if (!text.empty()) {
        // A flag is compared before any rounding, so "1.2" is kFalse, though a plain number key
        // would read it as 1.
        const std::int16_t read = key.form == NumberForm::Flag
            ? (LeadingNumber(text) == 1.0 ? kTrue : kFalse)
            : ReadNumber(text);
        // A volume of 150 is refused and stays at the default 100, not clamped. Text without a
        // number is not refused where 0 is in range: "abc" for nepasderanger gives 0, not its
        // default 1.
        if (key.range.holds(read))
            value = read;
    }
    record.*key.number = value;
}

template <class Record>
bool WriteKey(const SettingKey<Record>& key, const std::string& keyName, const Record& record)
{
    if (key.text)
        return WriteSettingText(keyName, record.*key.text);
    // A flag goes to the file as 1 or 0, never as kTrue itself, because ReadKey accepts only 1 as
    // set. Any value other than kTrue is stored as 0.
    const std::int16_t value = record.*key.number;
    return WriteSettingNumber(keyName,
                              key.form == NumberForm::Flag ? (value == kTrue ? 1 : 0) : value);
}

// The header only declares these templates, so the other sources link against the instantiations
// made here; another record type needs its own pair.
template void ReadKey(const SettingKey<Settings>&, const std::string&, Settings&);
template void ReadKey(const SettingKey<Alarm>&, const std::string&, Alarm&);
template bool WriteKey(const SettingKey<Settings>&, const std::string&, const Settings&);
template bool WriteKey(const SettingKey<Alarm>&, const std::string&, const Alarm&);

// Filling the members from the table keeps a fresh object equal to what ReadSettings gives when
// the file is missing: volume 100, calmedebut -1.
Settings::Settings()
{
    for (const SettingKey<Settings>& key : kSettingKeys) {
        if (key.text)
            this->*key.text = key.whenEmpty;
        else
            this->*key.number = key.whenMissing;
    }
}

// One hour at kNoHour is enough to void the span. The start may be later than the end: 22 and 7
// count as set, 7 and 7 do not.
bool QuietHoursSet(const Settings& settings)
{
    return kHourRange.holds(settings.calmedebut) && kHourRange.holds(settings.calmefin)
        && settings.calmedebut != settings.calmefin;
}

Settings ReadSettings()
{
    Settings s;
    for (const SettingKey<Settings>& key : kSettingKeys)
        ReadKey(key, key.name, s);
    return s;
}

bool WriteConfiguration(const Settings& settings)
{
    // The classic result is kept and the later group is called on the left of &&, so a failure in
    // the first does not skip the second. The language belongs to neither group and is left as
    // stored.
    const bool classic = writeGroup(settings, KeyGroup::Classic);
    return WriteLaterSettings(settings) && classic;
}

bool WriteLaterSettings(const Settings& settings) { return writeGroup(settings, KeyGroup::Later); }

bool WriteLanguage(const Settings& settings) { return writeGroup(settings, KeyGroup::Language); }

} // namespace startup
