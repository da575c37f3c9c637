// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace startup {

inline constexpr int kAlarmCount = 10;
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

struct Alarm {
    std::string nom; // empty: a free slot
    std::int16_t heure = 0;
    std::int16_t minute = 0;
    std::int16_t actif = kFalse; // -1 or 0
    std::int16_t message = kFalse; // -1 or 0
    std::string son;
};

// The ten daily alarms, numbered 1 to 10. Only LoadAlarm writes them, from the file.
class Alarms {
public:
    const Alarm& operator[](int n) const { return records_.at(n - 1); }

private:
    friend void LoadAlarm(Alarms& alarms, int n);
    std::array<Alarm, kAlarmCount> records_{};
};

// The key of alarm n for a stem: "NomAlarm" and 10 give "NomAlarm10".
std::string AlarmKey(const std::string& stem, int n);

// Reads alarm n's six keys from the settings file and replaces record n (1 to 10).
void LoadAlarm(Alarms& alarms, int n);

// Writes alarm n's six keys in the file's order, then reads record n back from the file as
// startup does (an empty sound becomes the beep, a long name comes back cut). False when a key
// did not reach the file: the record then stays as it was, since a file that cannot be read
// back would empty it.
bool SaveAlarm(Alarms& alarms, int n, const Alarm& alarm);

} // namespace startup
