// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Small text helpers shared by every layer. Texts are bytes (UTF-8); letter case is ASCII's
// alone, as the settings files and the log-on list compare it, whatever the user's locale.
namespace base {

// A file's full path: the folder, one "/" and the name; the root folder's own "/" (or any
// folder's final one) is not doubled.
std::string JoinFolderAndFile(const std::string& folder, const std::string& fileName);

// The text without any of `blanks` at its ends (TrimEnd: at its end only). Each caller names
// its own blanks, because they differ: a command line drops spaces only, so a tab stays part
// of a switch, while a settings line drops spaces and tabs.
std::string_view Trim(std::string_view text, std::string_view blanks);
std::string_view TrimEnd(std::string_view text, std::string_view blanks);

// Only A-Z and a-z change; every other byte, UTF-8 ones included, stays as it is.
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view end);

} // namespace base
