// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Linux desktops start at log-on what the XDG autostart folder lists, not what win.ini says;
// the program mirrors its win.ini entry there so that the log-on button does what it says.
namespace startentry {

// $XDG_CONFIG_HOME/autostart/tintalex.desktop.
std::filesystem::path AutostartFile();

// The desktop entry that starts the program at path with no switch; nothing when the path
// cannot stand in one: a desktop entry is UTF-8 text, and the desktop refuses any other.
std::optional<std::string> DesktopEntryText(const std::string& programPath);

// Makes the autostart entry exist exactly when `present` is true, starting programPath.
// False when the folder or file cannot be written or removed, or the path cannot be written.
bool MirrorAutostart(bool present, const std::string& programPath);

} // namespace startentry
