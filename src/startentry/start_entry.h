// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

// The program's own entry in the log-on list: `load` of [windows] in win.ini, kept in the
// settings folder, mirrored into the desktop's autostart folder.
namespace startentry {

inline const std::string kWinIni = "win.ini";
inline const std::string kWindowsSection = "windows";
inline const std::string kLoadKey = "load";

// The running program's entry, through ShortPath: empty when its file cannot be found.
std::string StartEntryPath();

// The whole `load` value, however long: other programs' entries must survive a rewrite.
std::string ReadLoadList();

// Whether the list holds the running program's entry (letter case ignored).
bool StartEntryFound();

// What an add or a removal achieved: whether win.ini now holds the changed list, and whether
// the autostart entry followed it.
struct EntryChange {
    bool listWritten = false;
    bool mirrored = false;
    bool succeeded() const { return listWritten && mirrored; }
};

// Appends the running program's entry to the list. Nothing is written when the entry cannot
// be built (the program's file is gone) or anything else fails.
EntryChange AddStartEntry();

// Cuts every exact-case occurrence of the entry out of the list, and one final ",".
EntryChange RemoveStartEntry();

} // namespace startentry
