// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/alarms.h"

#include "startup/setting_keys.h"

namespace startup {

std::string AlarmKey(const std::string& stem, int n) { return stem + std::to_string(n); }

void LoadAlarm(Alarms& alarms, int n)
{
    // Alarms count from 1, slots from 0; at() throws for an n outside 1 to 10.
    Alarm& a = alarms.records_.at(n - 1);
    for (const SettingKey<Alarm>& key : kAlarmKeys)
        ReadKey(key, AlarmKey(key.name, n), a);
}

bool SaveAlarm(Alarms& alarms, int n, const Alarm& alarm)
{
    bool saved = true;
    // The &= does not short-circuit: after one key fails, the remaining keys are still tried, and
    // saved stays false.
    for (const SettingKey<Alarm>& key : kAlarmKeys)
        saved &= WriteKey(key, AlarmKey(key.name, n), alarm);
    if (saved)
        LoadAlarm(alarms, n);
    return saved;
}

} // namespace startup
