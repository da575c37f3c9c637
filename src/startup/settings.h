#pragma once

#include <cstdint>
#include <string>

namespace startup {

inline const std::string kSettingsFile = "zvq123.ini";
inline const std::string kSection = "chimes";

// The general keys of the settings file, held in memory for the whole run.
struct Settings {
    std::int16_t carheures = 0; // 0 bell strokes, 1 play sonheures, 2 cuckoo calls
    std::string sonheures;
    std::int16_t cardemis = 0; // 1: play sondemis at half past
    std::string sondemis;
    std::int16_t carquarts = 0; // 1: play sonquarts at a quarter past and to
    std::string sonquarts;
    std::int16_t actifs = 0; // 1: everything silent
    std::int16_t langue = 0; // 0 English, 1 French
};

// The one way the program reads a profile key: through a 255-character buffer, so a longer
// value comes back cut; missing file, section or key give the empty text.
std::string ReadIni(const std::string& section, const std::string& key, const std::string& file);

// Writes one key; a failed write is silent.
void WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file);

// A number key of the settings section, read and written in the program's number form.
std::int16_t ReadSettingNumber(const std::string& key);
void WriteSettingNumber(const std::string& key, long value);
std::string ReadSettingText(const std::string& key);
void WriteSettingText(const std::string& key, const std::string& value);

// The eight general keys as startup reads them, in its order. Sounds stay as stored.
Settings ReadSettings();

} // namespace startup
