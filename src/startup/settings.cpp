#include "startup/settings.h"

#include "platform/profile.h"
#include "startup/numbers.h"

namespace startup {

namespace {
constexpr std::size_t kReadBuffer = 255;
}

std::string ReadIni(const std::string& section, const std::string& key, const std::string& file)
{
    return platform::GetPrivateProfileString(section, key, "", kReadBuffer, file);
}

void WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file)
{
    platform::WritePrivateProfileString(section, key, value, file);
}

std::int16_t ReadSettingNumber(const std::string& key)
{
    return ReadNumber(ReadIni(kSection, key, kSettingsFile));
}

void WriteSettingNumber(const std::string& key, long value)
{
    WriteIni(kSection, key, NumberText(value), kSettingsFile);
}

std::string ReadSettingText(const std::string& key)
{
    return ReadIni(kSection, key, kSettingsFile);
}

void WriteSettingText(const std::string& key, const std::string& value)
{
    WriteIni(kSection, key, value, kSettingsFile);
}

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
    return s;
}

} // namespace startup
