// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace testenv {

// GNOME's custom-shortcut settings for a test: a private schema folder compiled from a copy of
// the two schemas GNOME's keyboard settings use (the list, and withEntries the entries' own),
// read and written by GSettings' key-file backend in the test's private config folder, in a
// GNOME session. The machine's own schemas are hidden, installed or not.
void gnomeShortcutSettings(bool withEntries = true);

// The custom shortcuts' paths, and one key of the entry at a path.
std::vector<std::string> gnomeShortcutPaths();
void setGnomeShortcutPaths(const std::vector<std::string>& paths);
std::string gnomeShortcutKey(const std::string& path, const char* key);
void setGnomeShortcutKey(const std::string& path, const char* key, const std::string& value);

} // namespace testenv
