// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakes.h"
#include "private_env.h"
#include "startup/alarms.h"
#include "startup/state.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <string>

// One alarm's keys in the settings file.
inline std::string alarmKeys(int n, const std::string& name, int hour, int minute,
                             bool active = true, bool message = false,
                             const std::string& sound = "beep")
{
    const std::string k = std::to_string(n);
    return "NomAlarm" + k + "=" + name + "\nHeureAlarm" + k + "=" + std::to_string(hour)
        + "\nMinuteAlarm" + k + "=" + std::to_string(minute) + "\nSonAlarm" + k + "=" + sound
        + "\nMessageAlarm" + k + "=" + (message ? "1" : "0") + "\nActifAlarm" + k + "="
        + (active ? "1" : "0") + "\n";
}

// A program state whose alarm table comes from a settings file, as the program's does.
class AlarmTableTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Let unloaded windows go, as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadAlarms(const std::string& keys) { testenv::loadAlarms(state.alarms, keys); }

    static std::string settingsFile() { return testenv::readFile("zvq123.ini"); }

    fakes::FakeProgram program;
    startup::ProgramState& state = program.state;
};
