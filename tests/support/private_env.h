// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "startup/alarms.h"

#include <filesystem>
#include <string>

namespace testenv {

// The private folders of the running test: every test process gets its own
// XDG_CONFIG_HOME, XDG_RUNTIME_DIR and HOME under a fresh temporary folder.
std::filesystem::path root();
std::filesystem::path configHome(); // $XDG_CONFIG_HOME
std::filesystem::path settingsFolder(); // $XDG_CONFIG_HOME/tintalex
std::filesystem::path runtimeDir(); // $XDG_RUNTIME_DIR

// Writes text into the settings folder's file (bare name) or any path, creating folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

// Writes a settings file whose [chimes] section holds `keys` and loads all ten alarms from it:
// alarms reach the table only through the file, as in the program.
void loadAlarms(startup::Alarms& alarms, const std::string& keys);

// Clears the settings folder so a test starts with no files.
void resetSettings();

// Puts a plain file where the settings folder goes, so every later write of a setting fails,
// even for root, whom permissions do not stop.
void blockSettingsWrites();

} // namespace testenv
