/*
 * Reads and writes the program's settings through the classic profile calls, each read passing the
 * same bounded buffer. Number keys go through ReadNumber and NumberText, text keys pass as they
 * are, and the later keys get defaults and range checks on top. ReadSettings fills a whole
 * Settings from the file, while WriteLaterSettings stores only the later keys. Nothing is cached
 * here, so each call asks the profile layer again.
 */
#include "startup/settings.h"

#include "classic/log.h"
#include "classic/profile.h"
#include "startup/numbers.h"

#include <limits>

namespace startup {

namespace {
constexpr std::size_t kReadBuffer = 255;
// One place of the buffer goes to the terminator, so a read of exactly 254 characters may be a cut
// value.
constexpr std::size_t kLongestRead = kReadBuffer - 1;

// Reads without the buffer limit, which gives ReadSettingText the true stored length to compare.
std::string wholeValue(const std::string& section, const std::string& key, const std::string& file)
{
    return classic::GetPrivateProfileString(section, key, "",
                                            std::numeric_limits<std::size_t>::max(), file);
}

// A key an older file does not have: missing (or empty), it takes its default.
std::int16_t readLaterNumber(const std::string& key, std::int16_t whenMissing)
{
    // Only empty text takes the default; text without a number, such as "abc", reads as 0.
    const std::string text = ReadSettingText(key);
    return text.empty() ? whenMissing : ReadNumber(text);
}

// An out-of-range value is replaced, not clamped to the nearer bound: with the limits used for
// volume, both 150 and -5 become 100.
std::int16_t within(std::int16_t value, std::int16_t low, std::int16_t high, std::int16_t otherwise)
{
    return value >= low && value <= high ? value : otherwise;
}

// The range is checked after rounding, so "22.5" gives 22, while "23.5" rounds to 24 and counts as
// no hour.
std::int16_t readHour(const std::string& key)
{
    return within(readLaterNumber(key, kNoHour), 0, 23, kNoHour);
}

} // namespace

std::string ReadIni(const std::string& section, const std::string& key, const std::string& file)
{
    return classic::GetPrivateProfileString(section, key, "", kReadBuffer, file);
}

bool WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file)
{
    // What a read gave of a longer value, written back unchanged, would cut its tail off: the
    // stored value stays whole.
    if (value.size() == kLongestRead && ReadIni(section, key, file) == value)
        return true;
    return classic::WritePrivateProfileString(section, key, value, file);
}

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
    // The second, unlimited read is made only at the suspicious length; a value of exactly 254
    // bytes is complete and logs nothing.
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

// The keys read with ReadSettingNumber give 0 when missing, which is also their default in
// Settings. The readLaterNumber and readHour keys need another default, so that a missing key can
// be told from a stored 0.
Settings ReadSettings()
{
    Settings s;
    s.carheures = ReadSettingNumber("carheures");
    s.cardemis = ReadSettingNumber("cardemis");
    s.carquarts = ReadSettingNumber("carquarts");
    s.sonheures = ReadSettingText("sonheures");
    s.sondemis = ReadSettingText("sondemis");
    s.sonquarts = ReadSettingText("sonquarts");
    s.actifs = ReadSettingNumber("actifs");
    s.langue = ReadSettingNumber("langue");
    s.calmedebut = readHour("calmedebut");
    s.calmefin = readHour("calmefin");
    s.calmeweekend = ReadSettingNumber("calmeweekend");
    s.nepasderanger = readLaterNumber("nepasderanger", 1);
    s.volume = within(readLaterNumber("volume", kFullVolume), 0, kFullVolume, kFullVolume);
    s.icone = readLaterNumber("icone", 1);
    s.annonce = ReadSettingNumber("annonce");
    return s;
}

bool WriteLaterSettings(const Settings& settings)
{
    bool written = WriteSettingNumber("calmedebut", settings.calmedebut);
    // &= evaluates its right side even after a failure, so one key that cannot be written does not
    // keep the following ones from being tried; && would stop there.
    written &= WriteSettingNumber("calmefin", settings.calmefin);
    written &= WriteSettingNumber("calmeweekend", settings.calmeweekend);
    written &= WriteSettingNumber("nepasderanger", settings.nepasderanger);
    written &= WriteSettingNumber("volume", settings.volume);
    written &= WriteSettingNumber("icone", settings.icone);
    written &= WriteSettingNumber("annonce", settings.annonce);
    return written;
}

} // namespace startup
