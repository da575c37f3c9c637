// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text.h"
#include "startentry/autostart.h"
#include "startentry/start_entry.h"

#include "private_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace startentry;

namespace {

// A win.ini that other programs share: everything but our key must survive byte for byte.
const std::string kOthers = "; system file\r\n"
                            "[fonts]\r\n"
                            "Arial=arial.ttf\r\n"
                            "[windows]\r\n"
                            "run=\r\n"
                            "load=%s\r\n"
                            "Beep=yes\r\n";

// Builds the whole file around one load value. The same helper gives the starting file and the
// expected one, so an equality check covers the CRLF line ends and the other keys too.
std::string winIni(const std::string& load)
{
    std::string text = kOthers;
    text.replace(text.find("%s"), 2, load);
    return text;
}

bool autostartExists() { return std::filesystem::exists(AutostartFile()); }

TEST(StartEntry, EntryIsTheRunningProgramsPath)
{
    const std::string entry = StartEntryPath();
    ASSERT_FALSE(entry.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(entry));
    EXPECT_EQ(entry.find("//"), std::string::npos);
}

TEST(StartEntry, AddThenRemoveTouchesOnlyTheLoadKeyAndMirrorsAutostart)
{
    testenv::writeFile("win.ini", winIni("A.EXE"));
    const std::string entry = StartEntryPath();
    EXPECT_FALSE(StartEntryFound());
    EXPECT_FALSE(autostartExists());

    EXPECT_TRUE(AddStartEntry().succeeded());
    EXPECT_EQ(testenv::readFile("win.ini"), winIni("A.EXE," + entry));
    EXPECT_TRUE(StartEntryFound());
    ASSERT_TRUE(autostartExists());
    // The line breaks in the searched text pin the match to a complete Exec line. The path goes in
    // unescaped, so this holds only while the test program's own path has no character that needs
    // escaping.
    EXPECT_NE(testenv::readFile(AutostartFile()).find("\nExec=\"" + entry + "\"\n"),
              std::string::npos);

    EXPECT_TRUE(RemoveStartEntry().succeeded());
    EXPECT_EQ(testenv::readFile("win.ini"), winIni("A.EXE"));
    EXPECT_FALSE(StartEntryFound());
    EXPECT_FALSE(autostartExists());
}

TEST(StartEntry, RemovingTheOnlyEntryLeavesTheKeyEmpty)
{
    testenv::writeFile("win.ini", winIni(StartEntryPath()));
    EXPECT_TRUE(StartEntryFound());
    EXPECT_TRUE(RemoveStartEntry().succeeded());
    // Removing the entry must leave "load=" in place with nothing after it, not drop the line.
    EXPECT_EQ(testenv::readFile("win.ini"), winIni(""));
}

TEST(StartEntry, AddCreatesWinIniWhenMissing)
{
    EXPECT_TRUE(AddStartEntry().succeeded());
    EXPECT_EQ(ReadLoadList(), StartEntryPath());
}

TEST(StartEntry, LongListIsKeptWholeOnAddAndRemove)
{
    std::string others;
    // Items are joined with commas, none before the first, until the list reaches at least 700
    // characters. A read that cut the list short would lose the tail when the list is written
    // back.
    for (int i = 0; others.size() < 700; ++i)
        others += (i ? "," : "") + std::string("/usr/lib/other-program-") + std::to_string(i);
    testenv::writeFile("win.ini", winIni(others));
    EXPECT_EQ(ReadLoadList(), others);

    ASSERT_TRUE(AddStartEntry().succeeded());
    EXPECT_EQ(testenv::readFile("win.ini"), winIni(others + "," + StartEntryPath()));
    EXPECT_TRUE(StartEntryFound());
    ASSERT_TRUE(RemoveStartEntry().succeeded());
    EXPECT_EQ(testenv::readFile("win.ini"), winIni(others));
}

TEST(StartEntry, EntryInAnotherCaseIsFoundButNotRemoved)
{
    const std::string shouted = base::UpperAscii(StartEntryPath());
    // Without a lower-case letter in the path both spellings would be equal and the test would
    // prove nothing.
    ASSERT_NE(shouted, StartEntryPath());
    testenv::writeFile("win.ini", winIni("A.EXE," + shouted + ","));

    EXPECT_TRUE(StartEntryFound());
    EXPECT_TRUE(RemoveStartEntry().succeeded());
    // The check ignores case but the removal compares exactly, so the upper-case entry stays. The
    // final comma goes all the same: "A.EXE,X," becomes "A.EXE,X".
    EXPECT_EQ(testenv::readFile("win.ini"), winIni("A.EXE," + shouted));
    EXPECT_TRUE(StartEntryFound()); // the next check finds it again
}

TEST(StartEntry, UnwritableWinIniIsReportedAndChangesNothing)
{
    // A folder where the file should be: the profile write cannot replace it.
    std::filesystem::create_directories(testenv::settingsFolder() / "win.ini");
    const EntryChange added = AddStartEntry();
    EXPECT_FALSE(added.listWritten);
    EXPECT_FALSE(added.succeeded());
    // The autostart file must not appear when the list could not be written, or the two would
    // disagree.
    EXPECT_FALSE(autostartExists());
    EXPECT_FALSE(RemoveStartEntry().succeeded());
}

TEST(StartEntry, AutostartThatCannotBeWrittenIsReported)
{
    // A plain file where the autostart folder should be.
    testenv::writeFile(testenv::configHome() / "autostart", "not a folder");
    const EntryChange added = AddStartEntry();
    EXPECT_TRUE(added.listWritten);
    EXPECT_FALSE(added.mirrored);
    EXPECT_TRUE(StartEntryFound());
}

// The program a desktop would start for an Exec value, undoing the file's escapes, then the
// quoting and the doubled % of the command line, as a desktop does.
std::string startedProgram(const std::string& text)
{
    // 6 is the length of the line break plus "Exec=". The value ends at the next line break, so an
    // unescaped one inside the path would cut it short and fail the comparison.
    const std::size_t at = text.find("\nExec=") + 6;
    const std::string value = text.substr(at, text.find('\n', at) - at);
    std::string unescaped;
    // First pass, the file's escapes: a backslash and its next character become one character, and
    // a lone backslash at the very end is kept.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        const char c = value[++i];
        unescaped += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c == 's' ? ' ' : c;
    }
    EXPECT_TRUE(unescaped.size() >= 2 && unescaped.front() == '"' && unescaped.back() == '"')
        << unescaped;
    std::string program;
    // Second pass, between the outer quotes: a backslash gives way to the character after it and
    // %% becomes %. Four backslashes in the file are thus two after the first pass and one here,
    // and "100%%/" comes out as "100%/". A bare quote or a single % fails the test.
    for (std::size_t i = 1; i + 1 < unescaped.size(); ++i) {
        if (unescaped[i] == '\\' || (unescaped[i] == '%' && unescaped[i + 1] == '%'))
            ++i;
        else
            EXPECT_TRUE(unescaped[i] != '"' && unescaped[i] != '%') << unescaped;
        program += unescaped[i];
    }
    return program;
}

int validate(const std::string& text)
{
    const std::filesystem::path file = testenv::root() / "check.desktop";
    testenv::writeFile(file, text);
    return std::system(("desktop-file-validate " + file.string() + " >&2").c_str());
}

TEST(Autostart, AnyUtf8PathStaysOneValidArgument)
{
    const bool validator = std::system("command -v desktop-file-validate >/dev/null") == 0;
    const std::string paths[] = {
        "/opt/tintalex/tintalex",
        "/home/me/My Clock/tintalex",
        "/a/'single' \"double\"/t",
        "/a/$HOME/${X}/t",
        "/a/`id`/$(id)/t",
        "/a/100%/%u %f %%/t",
        "/a/back\\slash\\/t",
        "/a\nHidden=true/t",
        "/a\tb\rc/t",
        "/a;b&c|d<e>f*g?h#i~/t",
        "/home/h\xc3\xa9l\xc3\xa8ne/\xe6\x97\xa5\xe6\x9c\xac/t",
    };
    for (const std::string& path : paths) {
        const auto text = DesktopEntryText(path);
        ASSERT_TRUE(text) << path;
        EXPECT_EQ(startedProgram(*text), path) << *text;
        // A raw line break in the path would make the rest, Hidden=true, a key of its own in the
        // entry.
        EXPECT_EQ(text->find("\nHidden"), std::string::npos) << *text;
        if (validator) {
            EXPECT_EQ(validate(*text), 0) << *text;
        }
    }
    // The skip comes last, so the round trips above are checked on a machine without the validator
    // as well.
    if (!validator)
        GTEST_SKIP() << "desktop-file-validate is not installed";
}

TEST(Autostart, APathThatIsNotUtf8IsReportedNotWritten)
{
    // Broken UTF-8 of two kinds: 0xE9 and 0xC3 begin sequences but no continuation byte follows,
    // and 0xFF never occurs in UTF-8.
    for (const std::string path : {"/home/r\xe9veil/tintalex", "/a/\xc3/t", "/a/\xff\xfe/t"}) {
        EXPECT_FALSE(DesktopEntryText(path)) << path;
        EXPECT_FALSE(MirrorAutostart(true, path)) << path;
        EXPECT_FALSE(autostartExists());
    }
}

TEST(Autostart, WritesOnlyItsOwnFile)
{
    // A link planted where a predictable temporary name would be, and one at the entry itself
    // (a dotfile kept elsewhere): the first must stay untouched, the second is written through.
    const std::filesystem::path folder = AutostartFile().parent_path();
    const std::filesystem::path victim = testenv::root() / "victim";
    const std::filesystem::path kept = testenv::root() / "kept.desktop";
    testenv::writeFile(victim, "precious");
    testenv::writeFile(kept, "old");
    std::filesystem::create_directories(folder);
    // Opening either of these two names for writing would follow the link and overwrite the victim
    // outside the folder.
    std::filesystem::create_symlink(victim, folder / "tintalex.desktop.new");
    std::filesystem::create_symlink(victim, folder / ".tintalex.desktop.tmp");
    std::filesystem::create_symlink(kept, AutostartFile());

    ASSERT_TRUE(MirrorAutostart(true, "/opt/tintalex/tintalex"));
    EXPECT_EQ(testenv::readFile(victim), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(AutostartFile()));
    EXPECT_EQ(testenv::readFile(kept), *DesktopEntryText("/opt/tintalex/tintalex"));
    // The three links made above and nothing else: a temporary file left behind would make it
    // four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
}

} // namespace
