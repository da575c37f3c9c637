// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/terminal.h"
#include "version.h"

#include <gtest/gtest.h>

namespace {

// Pins how arguments become one command line and which lines are answered at the terminal instead
// of starting the program.
TEST(CommandLine, JoinsTheArgumentsBySingleSpaces)
{
    const char* none[] = {"tintalex"};
    const char* some[] = {"tintalex", "/START", "", " x"};
    EXPECT_EQ(base::CommandLine(1, none), "");
    // The empty argument keeps its separators: one space before it, one after it and the one
    // inside " x" make three.
    EXPECT_EQ(base::CommandLine(4, some), "/START   x");
}

// Only the two exact options answer, whatever program asks; every other line starts it.
TEST(TerminalAnswer, OnlyTheWholeLineInItsExactCaseAnswers)
{
    // Spaces around the option do no harm, but a tab does, as the last refused line shows.
    EXPECT_EQ(base::TerminalAnswer(" --help", "bootbell", "usage\n"), "usage\n");
    EXPECT_EQ(base::TerminalAnswer("--version ", "bootbell", "usage\n"),
              std::string("bootbell (Horlobronzix) ") + base::version::full + "\n");
    for (const char* line : {"", "/START", "--HELP", "-h", "--help /START", "--version x",
                             "-version", "--helpme", "help", "\t--help"})
        EXPECT_FALSE(base::TerminalAnswer(line, "bootbell", "usage\n")) << '"' << line << '"';
}

TEST(SwitchText, DropsSpacesOnlyAtTheEnds)
{
    EXPECT_EQ(base::SwitchText("  /START "), "/START");
    EXPECT_EQ(base::SwitchText("/START\t"), "/START\t");
    EXPECT_EQ(base::SwitchText("/A B"), "/A B");
}

} // namespace
