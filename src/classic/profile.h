// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Private profile (INI) files with the classic contract: a bare file name lives in the
// "Windows folder", section and key names match without regard to case, the first match
// wins, and a write touches nothing in the file but the one key.
namespace classic {

// The folder that stands for the Windows folder: $XDG_CONFIG_HOME/tintalex, or
// ~/.config/tintalex when the variable is unset; empty when there is no home either.
std::filesystem::path windowsFolder();

// Where a profile file name leads: a bare name into windowsFolder() (empty without one, so
// reads give their defaults and writes fail), any other path as is.
std::filesystem::path profilePath(const std::string& file);

// Copies the key's value (or defaultValue when file, section or key is missing) into a
// buffer of bufferSize characters and returns what fits: at most bufferSize - 1 characters.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& file);

// Reads keep what they found of a file until it changes, so that many reads parse it once.
// This drops it: a program calls it once its reads are done, so that a huge file costs its size
// only while it is read.
void ForgetProfileFiles();

// Creates file, section and key as needed and replaces the key's value. Atomic and
// serialised between processes; returns false, leaving the old file, when it cannot write or
// when a text holds a line break or a NUL, which the file's lines cannot hold.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file);

} // namespace classic
