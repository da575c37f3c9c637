#include "startentry/autostart.h"
#include "startentry/start_entry.h"

#include "private_env.h"

#include <gtest/gtest.h>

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
    std::string shouted = StartEntryPath();
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(shouted, StartEntryPath());
    testenv::writeFile("win.ini", winIni("A.EXE," + shouted + ","));

    EXPECT_TRUE(StartEntryFound());
    EXPECT_TRUE(RemoveStartEntry().succeeded());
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

TEST(Autostart, ExecLineKeepsAnyPathOneArgument)
{
    struct Case {
        std::string path, exec;
    };
    const Case cases[] = {
        {"/opt/tintalex/tintalex", R"(Exec="/opt/tintalex/tintalex")"},
        {"/home/me/My Clock/tintalex", R"(Exec="/home/me/My Clock/tintalex")"},
        {"/a/$HOME`x`/100%/t", R"(Exec="/a/\\$HOME\\`x\\`/100%%/t")"},
        {"/a/\"q\"\\b", R"(Exec="/a/\\"q\\"\\\\b")"},
        {"/a\nHidden=true/t", R"(Exec="/a\nHidden=true/t")"},
    };
    for (const auto& c : cases) {
        const std::string text = DesktopEntryText(c.path);
        EXPECT_NE(text.find("\n" + c.exec + "\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("\nHidden"), std::string::npos) << text;
    }
}

} // namespace
