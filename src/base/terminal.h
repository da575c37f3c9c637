// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What both programs answer a person at a terminal, before anything starts.
namespace base {

// The program's arguments as the one line its switches are read from, joined by single spaces.
std::string CommandLine(int argc, const char* const* argv);

// The line as a switch is compared: without the spaces at its ends. Spaces only: a tab stays
// part of the switch, so "/START<tab>" is no switch.
std::string_view SwitchText(std::string_view commandLine);

// The answer to "--help" (help) or "--version" ("<program> (Horlobronzix) <version>"): the
// whole line, trimmed of spaces, in exactly that case. Every other line, even one that holds
// these options among other words, gets none and starts the program as before.
std::optional<std::string> TerminalAnswer(std::string_view commandLine, std::string_view program,
                                          std::string_view help);

} // namespace base
