// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/terminal.h"

#include "base/text.h"
#include "version.h"

namespace base {

// Joins the arguments into one line with single spaces, leaving out argv[0], and answers --help or
// --version with text to print.
std::string CommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

std::string_view SwitchText(std::string_view commandLine) { return Trim(commandLine, " "); }

std::optional<std::string> TerminalAnswer(std::string_view commandLine, std::string_view program,
                                          std::string_view help)
{
    const std::string_view line = SwitchText(commandLine);
    // The whole line must match, so "--help --version" gets no answer, while spaces around a lone
    // switch do no harm.
    if (line == "--help")
        return std::string(help);
    if (line == "--version")
        return std::string(program) + " (Horlobronzix) " + version::full + '\n';
    return std::nullopt;
}

} // namespace base
