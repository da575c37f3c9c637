// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace startup {

inline const std::string kSettingsFile = "zvq123.ini";
inline const std::string kSection = "chimes";

// An hour key that is missing or outside 0-23.
inline constexpr std::int16_t kNoHour = -1;
inline constexpr std::int16_t kFullVolume = 100;

// The general keys of the settings file, held in memory for the whole run. Each starts as its
// key reads when it is missing (setting_keys.h, where each key's default, range and form are).
struct Settings {
    Settings();

    std::int16_t carheures{}; // 0 bell strokes, 1 play sonheures, 2 cuckoo calls
    std::string sonheures;
    std::int16_t cardemis{}; // 1: play sondemis at half past
    std::string sondemis;
    std::int16_t carquarts{}; // 1: play sonquarts at a quarter past and to
    std::string sonquarts;
    // Despite its name ("the active ones"), 1 means everything is silenced: the configuration's
    // "stop temporarily" box. The stored key keeps its name and meaning for existing files.
    std::int16_t actifs{};
    std::int16_t langue{}; // 0 English, 1 French
    std::int16_t calmedebut{}; // quiet from this hour:00 ...
    std::int16_t calmefin{}; // ... up to this hour:00; see QuietHoursSet
    std::int16_t calmeweekend{}; // 1: Saturday and Sunday quiet all day
    std::int16_t nepasderanger{}; // 0: ignore the desktop's Do Not Disturb
    std::int16_t volume{}; // 0 to 100 percent
    std::int16_t icone{}; // 0: no panel icon
    std::int16_t annonce{}; // 1: the time said after each chime, an alarm's name after its sound
};

// Whether the settings hold a quiet span: two hours of the clock, not the same one. The engine
// keeps it quiet and the configuration window shows it by this one rule.
bool QuietHoursSet(const Settings& settings);

// The one way the program reads a profile key: through a 255-character buffer, so a longer
// value comes back cut; missing file, section or key give the empty text.
std::string ReadIni(const std::string& section, const std::string& key, const std::string& file);

// Writes one key, except that the text a read gives of a longer stored value leaves that value
// whole; false when it did not reach the file (full disk, read-only folder, a file
// that cannot be read back, a line break in a text), which the log then explains. The program
// shows its users nothing of it unless a window says so.
bool WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file);

// A number key of the settings section, read and written in the program's number form.
std::int16_t ReadSettingNumber(const std::string& key);
bool WriteSettingNumber(const std::string& key, long value);
// A text read cut (see ReadIni) is said in the log: as a sound path it names no file.
std::string ReadSettingText(const std::string& key);
bool WriteSettingText(const std::string& key, const std::string& value);

// Every general key, as the table reads it. Sounds stay as stored.
Settings ReadSettings();

// The keys the configuration window's OK stores (the classic ones, then the later ones), the
// later ones alone, and the language, each in the file's order; false when any did not reach
// the file.
bool WriteConfiguration(const Settings& settings);
bool WriteLaterSettings(const Settings& settings);
bool WriteLanguage(const Settings& settings);

} // namespace startup
