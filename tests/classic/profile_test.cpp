// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic/profile.h"
#include "private_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <ostream>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using classic::GetPrivateProfileString;
using classic::WritePrivateProfileString;

namespace {

// Exercises reading and writing of INI-style profile files: a test lays a file down, calls
// GetPrivateProfileString or WritePrivateProfileString, and compares the value or the bytes left
// on disk. Tables cover the format, with its line ends, quotes, byte-order mark and duplicates.
// The later tests cover the parsed files remembered between reads, and then writers that compete
// or are killed. read() passes an empty default, so a missing key and an empty value look alike
// through it. Its size counts a terminator, so 255 yields at most 254 characters.
std::string read(const std::string& section, const std::string& key, std::size_t size = 255,
                 const std::string& file = "t.ini")
{
    return GetPrivateProfileString(section, key, "", size, file);
}

struct ReadCase {
    const char* what;
    // A std::string rather than a C string, so that a case can carry a NUL byte.
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
};

// Cases print as their description, which keeps test names readable.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FollowsTheContract)
{
    // Each case rewrites the same file name, so no answer may come from a file parsed for an
    // earlier case.
    testenv::writeFile("t.ini", GetParam().content);
    EXPECT_EQ(read(GetParam().section, GetParam().key), GetParam().expected) << GetParam().what;
}

// Of two sections with one name only the first is searched: key b in the second reads as empty. In
// the NUL case the length 15 is needed to carry the NUL at index 13 and the "c" behind it into the
// string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"plain", "[chimes]\ncarheures= 2\n", "chimes", "carheures", "2"},
        ReadCase{"case-insensitive names", "[Chimes]\nCarHeures=2\n", "CHIMES", "carheures", "2"},
        ReadCase{"first section wins", "[chimes]\na=1\n[chimes]\na=2\nb=3\n", "chimes", "b", ""},
        ReadCase{"first key wins", "[chimes]\na=1\na=2\n", "chimes", "a", "1"},
        ReadCase{"blanks dropped", "[chimes]\n  a  =   x y \t\n", "chimes", "a", "x y"},
        ReadCase{"double quotes dropped", "[chimes]\na=\" q \"\n", "chimes", "a", " q "},
        ReadCase{"single quotes dropped", "[chimes]\na='q'\n", "chimes", "a", "q"},
        ReadCase{"unmatched quotes kept", "[chimes]\na=\"q'\n", "chimes", "a", "\"q'"},
        ReadCase{"comment line", "[chimes]\n;a=1\na=2\n", "chimes", "a", "2"},
        ReadCase{"key of another section", "[other]\na=1\n[chimes]\n", "chimes", "a", ""},
        ReadCase{"missing section", "[other]\na=1\n", "chimes", "a", ""},
        ReadCase{"CRLF lines", "[chimes]\r\na=1\r\nb=2\r\n", "chimes", "b", "2"},
        ReadCase{"CR-only lines", "[chimes]\ra=1\rb=2\r", "chimes", "b", "2"},
        ReadCase{"CR-only lines, other section", "[x]\rb=1\r[chimes]\rb=2", "chimes", "b", "2"},
        ReadCase{"mixed line ends", "[chimes]\na=1\r\rb=2\r\nc=3", "chimes", "c", "3"},
        ReadCase{"no final line break", "[chimes]\na=last", "chimes", "a", "last"},
        ReadCase{"empty value", "[chimes]\nSonAlarm2=\n", "chimes", "SonAlarm2", ""},
        ReadCase{"value with equals sign", "[chimes]\na=b=c\n", "chimes", "a", "b=c"},
        ReadCase{"NUL ends the value", std::string("[chimes]\na=ab\0cd\n", 15), "chimes", "a",
                 "ab"},
        ReadCase{"byte-order mark", "\xEF\xBB\xBF[chimes]\r\ncarheures= 2\r\n", "chimes",
                 "carheures", "2"},
        ReadCase{"byte-order mark only at the start", "[x]\n\xEF\xBB\xBF[chimes]\na=1\n", "chimes",
                 "a", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Profile, MissingKeyGivesTheDefaultWithoutTrailingBlanks)
{
    // No file has been written yet, so this is the missing-file path with an empty default.
    EXPECT_EQ(read("chimes", "a"), "");
    testenv::writeFile("t.ini", "[chimes]\nb=1\n");
    // A missing file and a file without the key have to give the same answers.
    for (const char* file : {"none.ini", "t.ini"}) {
        EXPECT_EQ(GetPrivateProfileString("chimes", "a", "dflt", 255, file), "dflt");
        // Blanks at the end of the default go, a tab included; the leading one stays.
        EXPECT_EQ(GetPrivateProfileString("chimes", "a", " d f  \t ", 255, file), " d f");
        EXPECT_EQ(GetPrivateProfileString("chimes", "a", "   ", 255, file), "");
        // A size of 3 leaves room for two characters and the terminator, so "dflt" becomes "df".
        EXPECT_EQ(GetPrivateProfileString("chimes", "a", "dflt  ", 3, file), "df");
    }
}

TEST(Profile, LongValueIsCutToTheBuffer)
{
    testenv::writeFile("t.ini", "[chimes]\nsonheures=" + std::string(300, 'x') + "\n");
    // 300 characters do not fit into 255 with the terminator: 254 remain.
    EXPECT_EQ(read("chimes", "sonheures").size(), 254u);
    // With room to spare the whole value comes back, so the cut belongs to the call and not to the
    // file.
    EXPECT_EQ(read("chimes", "sonheures", 4000).size(), 300u);
}

TEST(Profile, BareNamesLiveInTheSettingsFolder)
{
    EXPECT_EQ(classic::profilePath("zvq123.ini"), testenv::settingsFolder() / "zvq123.ini");
    // An absolute path is taken as it stands.
    EXPECT_EQ(classic::profilePath("/tmp/x.ini"), std::filesystem::path("/tmp/x.ini"));
}

// A session started without HOME (a service, `env -i`) still finds the account's own settings,
// never a folder under whatever folder is current.
TEST(Profile, WithoutHomeTheAccountsHomeHoldsTheSettings)
{
    // The expected folder comes from the account database, which does not depend on HOME.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // Copied into strings because the pointer from getenv may not outlive a change of the
    // environment. Both variables have to be set when the test starts, as a string cannot be built
    // from null.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    // Null stands for an unset variable. An empty or a relative HOME has to count as none.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            setenv("HOME", value, 1);
        else
            unsetenv("HOME");
        // The path has to be absolute in all three cases, or the settings would move with the
        // current folder.
        EXPECT_EQ(classic::profilePath("zvq123.ini"),
                  std::filesystem::path(account->pw_dir) / ".config/tintalex/zvq123.ini");
    }
    // The environment belongs to the whole process, so both variables are put back for the tests
    // that follow.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

struct WriteCase {
    const char* what;
    // The file's bytes before the write; empty means that no file is created.
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // The complete file expected afterwards, so a change to any other line shows up.
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.what; }

// The parameter is a WriteCase: one write against one starting file.
class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKey)
{
    // The "new file" case depends on this: the write has to create the file itself.
    if (!GetParam().before.empty())
        testenv::writeFile("t.ini", GetParam().before);
    EXPECT_TRUE(
        WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value, "t.ini"));
    EXPECT_EQ(testenv::readFile("t.ini"), GetParam().after) << GetParam().what;
}

// When a key is replaced, its name and the blanks before "=" stay and everything after "=" is
// exchanged: "A = 0 " with the value " 1" becomes "A = 1". New lines take the file's own line
// ending. A last line without one gets it before anything is added after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(WriteCase{"new file", "", "chimes", "actifs", " 1", "[chimes]\nactifs= 1\n"},
                      WriteCase{"replace in place", "; mine\n[chimes]\nA = 0 \nb=2\n", "chimes",
                                "a", " 1", "; mine\n[chimes]\nA = 1\nb=2\n"},
                      WriteCase{"new key after the section's last key",
                                "[chimes]\na=1\n\n; note\n[other]\nc=3\n", "CHIMES", "b", "x",
                                "[chimes]\na=1\nb=x\n\n; note\n[other]\nc=3\n"},
                      WriteCase{"new key in an empty section", "[chimes]\n[other]\n", "chimes", "b",
                                "x", "[chimes]\nb=x\n[other]\n"},
                      WriteCase{"new section at the end, CRLF kept", "[windows]\r\nload=\r\n",
                                "chimes", "k", "v", "[windows]\r\nload=\r\n[chimes]\r\nk=v\r\n"},
                      WriteCase{"CRLF replace", "[windows]\r\nrun=x\r\nload=a\r\n", "windows",
                                "load", "a b", "[windows]\r\nrun=x\r\nload=a b\r\n"},
                      WriteCase{"CR-only new key", "[chimes]\ra=1\r[x]\r", "chimes", "b", "2",
                                "[chimes]\ra=1\rb=2\r[x]\r"},
                      WriteCase{"CR-only replace", "[chimes]\ra=1\rb=2", "chimes", "a", "9",
                                "[chimes]\ra=9\rb=2"},
                      WriteCase{"CR-only new section", "[x]\ra=1", "chimes", "b", "2",
                                "[x]\ra=1\r[chimes]\rb=2\r"},
                      WriteCase{"no final line break", "[chimes]\na=1", "chimes", "b", "2",
                                "[chimes]\na=1\nb=2\n"},
                      WriteCase{"first of two sections", "[chimes]\na=1\n[chimes]\na=2\n", "chimes",
                                "a", "9", "[chimes]\na=9\n[chimes]\na=2\n"},
                      WriteCase{"byte-order mark kept, key replaced",
                                "\xEF\xBB\xBF[chimes]\r\na=1\r\n", "chimes", "a", "2",
                                "\xEF\xBB\xBF[chimes]\r\na=2\r\n"},
                      WriteCase{"byte-order mark kept, key added", "\xEF\xBB\xBF[chimes]\na=1",
                                "chimes", "b", "2", "\xEF\xBB\xBF[chimes]\na=1\nb=2\n"},
                      WriteCase{"byte-order mark alone", "\xEF\xBB\xBF", "chimes", "b", "2",
                                "\xEF\xBB\xBF[chimes]\nb=2\n"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A huge file is rewritten only when a value changes; the same value leaves the file itself
// in place, not a copy of it.
TEST(Profile, WritingTheValueAlreadyStoredLeavesTheFileAlone)
{
    // The full path is needed for stat(); the profile calls below use the bare name for the same
    // file.
    const std::filesystem::path file = testenv::settingsFolder() / "t.ini";
    testenv::writeFile(file, "[chimes]\na= 1\n");
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    EXPECT_TRUE(WritePrivateProfileString("chimes", "a", " 1", "t.ini"));
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // Replacing the file by a new copy would give the name another inode. An equal number shows
    // that it is still the same file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The same value told otherwise (its blank dropped) is a change.
    EXPECT_TRUE(WritePrivateProfileString("chimes", "a", "1", "t.ini"));
    // The stored text is compared with its blanks, so " 1" and "1" count as different even though
    // both read back as "1".
    EXPECT_EQ(testenv::readFile(file), "[chimes]\na=1\n");
}

TEST(Profile, WriteCreatesTheSettingsFolder)
{
    // Starts without a settings folder, so the write has to make the folder before the file.
    testenv::resetSettings();
    EXPECT_TRUE(WritePrivateProfileString("chimes", "langue", " 1", "zvq123.ini"));
    EXPECT_EQ(testenv::readFile("zvq123.ini"), "[chimes]\nlangue= 1\n");
}

TEST(Profile, LineBreaksCannotAddKeysOfTheirOwn)
{
    testenv::writeFile("t.ini", "[chimes]\nsonheures=a.wav\n");
    // A line feed, a carriage return and a NUL. The length 3 is needed to get past the NUL in the
    // last one.
    const std::string bad[] = {"x.wav\n[windows]\nload=evil", "x\rwav", std::string("x\0y", 3)};
    for (const std::string& value : bad)
        EXPECT_FALSE(WritePrivateProfileString("chimes", "sonheures", value, "t.ini"));
    // Key and section names are held to the same rule as values, since a break in them would also
    // split the line.
    EXPECT_FALSE(WritePrivateProfileString("chimes", "a\nb", "1", "t.ini"));
    EXPECT_FALSE(WritePrivateProfileString("chi\nmes", "a", "1", "t.ini"));
    // None of the refused writes may have touched the file, not even in part.
    EXPECT_EQ(testenv::readFile("t.ini"), "[chimes]\nsonheures=a.wav\n");
}

TEST(Profile, BadFilesNeverCrashAndReadAsTheContractSays)
{
    // The seed is fixed and the generator's sequence is set by the C++ standard, so the same bytes
    // come in every run.
    std::mt19937 random(7);
    std::string noise(100000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    testenv::writeFile("noise.ini", noise);
    (void)read("chimes", "a", 255, "noise.ini");
    EXPECT_TRUE(WritePrivateProfileString("chimes", "a", "1", "noise.ini"));
    // Bytes that make no sense as a profile are still the user's: the new section goes behind them
    // and the first 100000 bytes stay as they were.
    EXPECT_EQ(testenv::readFile("noise.ini").substr(0, noise.size()), noise);

    // One line of 1048576 characters, far beyond the size asked for.
    const std::string bigLine(1 << 20, 'y');
    testenv::writeFile("line.ini", "[chimes]\na=" + bigLine + "\nb=2\n");
    EXPECT_EQ(read("chimes", "a", 255, "line.ini"), std::string(254, 'y'));
    // The long line is passed over whole, and the key after it is found.
    EXPECT_EQ(read("chimes", "b", 255, "line.ini"), "2");

    // Grows past ten megabytes. Each filler key carries the length so far, so no two are alike,
    // and the key looked for comes last.
    std::string big = "[chimes]\n";
    while (big.size() < std::size_t{10} * 1024 * 1024)
        big += "filler" + std::to_string(big.size()) + "=" + std::string(100, 'z') + "\n";
    testenv::writeFile("big.ini", big + "last=1\n");
    EXPECT_EQ(read("chimes", "last", 255, "big.ini"), "1");
    EXPECT_TRUE(WritePrivateProfileString("chimes", "last", "2", "big.ini"));
    // Only the last line may differ in the rewritten file.
    EXPECT_EQ(testenv::readFile("big.ini"), big + "last=2\n");
}

TEST(Profile, AFolderOrAnUnreadableFileIsLeftAlone)
{
    // A folder stands where the file is expected: reading has to give the default and writing has
    // to fail without replacing it.
    std::filesystem::create_directories(testenv::settingsFolder() / "dir.ini");
    EXPECT_EQ(read("chimes", "a", 255, "dir.ini"), "");
    EXPECT_FALSE(WritePrivateProfileString("chimes", "a", "1", "dir.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(testenv::settingsFolder() / "dir.ini"));

    // Root is not held back by permission bits, so the rest of the test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    testenv::writeFile("locked.ini", "[chimes]\na=1\n");
    // Write permission without read permission. A write needs the old content to keep the other
    // lines, so it has to fail rather than start the file anew.
    chmod((testenv::settingsFolder() / "locked.ini").c_str(), 0200);
    EXPECT_EQ(read("chimes", "a", 255, "locked.ini"), "");
    EXPECT_FALSE(WritePrivateProfileString("chimes", "a", "2", "locked.ini"));
    // Made readable again so that the test can compare the content.
    chmod((testenv::settingsFolder() / "locked.ini").c_str(), 0600);
    EXPECT_EQ(testenv::readFile("locked.ini"), "[chimes]\na=1\n");
}

// A FIFO or a device at a profile's name must not hold the program: it reads as missing and
// is never written over.
TEST(Profile, AFileThatIsNotRegularNeverBlocks)
{
    const std::filesystem::path fifo = testenv::settingsFolder() / "fifo.ini";
    std::filesystem::create_directories(fifo.parent_path());
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and here
    // nobody does.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // An unhandled SIGALRM ends the process, so a hang cannot last longer than twenty seconds.
    alarm(20); // a blocked open ends the test instead of hanging it
    // /dev/zero opens at once but never reaches an end of file, so reading it whole would not
    // finish either.
    for (const std::string& file : {fifo.string(), std::string("/dev/zero")}) {
        EXPECT_EQ(GetPrivateProfileString("chimes", "a", "dflt", 255, file), "dflt") << file;
        EXPECT_FALSE(WritePrivateProfileString("chimes", "a", "1", file)) << file;
    }
    // Cancelled here, or the signal would strike a later test.
    alarm(0);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// Reads remember a parsed file for as long as it is the same file on disk: same identity, size
// and time stamp, and old enough that its time stamp would have moved with any change.
struct Change {
    const char* what;
    // Changes the file after it has been read once and may therefore be remembered.
    std::function<void(const std::filesystem::path& file)> apply;
    // What the next read has to return; empty for a file that is gone.
    const char* seen;
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.what; }

// The parameter is a Change, applied between two reads of the same key.
class ProfileCache : public ::testing::TestWithParam<Change> {};

void setModified(const std::filesystem::path& file, std::time_t when)
{
    // Access and modification time are both set to a whole second, so two calls with the same
    // value give identical stamps.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// In seconds, to be subtracted from the current time. It makes a file old enough to be remembered.
constexpr std::time_t kAnHourAgo = 3600;

TEST_P(ProfileCache, ReadsFollowTheFile)
{
    const std::filesystem::path file = testenv::settingsFolder() / "t.ini";
    testenv::writeFile(file, "[chimes]\na=1\n");
    const std::time_t old = std::time(nullptr) - kAnHourAgo;
    // Without the older stamp the file would count as fresh and be read again each time, and the
    // cache would not be tested.
    setModified(file, old);
    // This read fills the cache; it is not only a check of the starting value.
    ASSERT_EQ(read("chimes", "a"), "1");
    GetParam().apply(file);
    EXPECT_EQ(read("chimes", "a"), GetParam().seen);
}

// The cases vary one trait at a time: size, identity or time stamp. In the last one none of them
// differs, so the expected answer is the old value "1" although the file now says 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileCache,
    ::testing::Values(
        Change{"our own write",
               [](const auto&) { WritePrivateProfileString("chimes", "a", "2", "t.ini"); }, "2"},
        Change{"edited in place, another size",
               [](const auto& file) {
                   testenv::writeFile(file, "[chimes]\na=22\n");
                   // The stamp is set back to an old one, so the size has to give the change away:
                   // "a=22" is one byte longer than "a=1".
                   setModified(file, std::time(nullptr) - kAnHourAgo);
               },
               "22"},
        Change{"replaced by a file of the same size and time",
               [](const auto& file) {
                   const auto other = file.parent_path() / "other";
                   testenv::writeFile(other, "[chimes]\na=2\n");
                   setModified(other, std::time(nullptr) - kAnHourAgo);
                   // The renamed file brings its own inode. With size and stamp alike, this
                   // identity is what tells the two files apart.
                   std::filesystem::rename(other, file);
               },
               "2"},
        Change{"edited in place, same size, time stamp moved",
               [](const auto& file) { testenv::writeFile(file, "[chimes]\na=2\n"); }, "2"},
        Change{"removed", [](const auto& file) { std::filesystem::remove(file); }, ""},
        // Nothing a file system shows has changed: the parsed file is used again.
        Change{"same identity, size and time",
               [](const auto& file) {
                   testenv::writeFile(file, "[chimes]\na=2\n");
                   // Same inode, same length and an old stamp again: the state in which the parsed
                   // file may be used once more.
                   setModified(file, std::time(nullptr) - kAnHourAgo);
               },
               "1"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Profile, ForgottenFilesAreReadAfresh)
{
    const std::filesystem::path file = testenv::settingsFolder() / "t.ini";
    const std::time_t old = std::time(nullptr) - kAnHourAgo;
    testenv::writeFile(file, "[chimes]\na=1\n");
    setModified(file, old);
    ASSERT_EQ(read("chimes", "a"), "1");
    testenv::writeFile(file, "[chimes]\na=2\n");
    setModified(file, old);
    // Shows that the cache is really answering. Otherwise the last check could pass without
    // ForgetProfileFiles() doing anything.
    ASSERT_EQ(read("chimes", "a"), "1"); // nothing a file system shows has changed
    // Drops what was remembered, so the next read has to go to the disk even though the file looks
    // the same.
    classic::ForgetProfileFiles();
    EXPECT_EQ(read("chimes", "a"), "2");
}

// A file changed moments ago can change again within one tick of a coarse clock: it is read
// afresh each time until it has settled.
TEST(Profile, AFreshFileIsReadAgainEvenIfItLooksUnchanged)
{
    const std::filesystem::path file = testenv::settingsFolder() / "t.ini";
    testenv::writeFile(file, "[chimes]\na=1\n");
    const std::time_t now = std::time(nullptr);
    // The stamp is the current second, so the file has not settled yet.
    setModified(file, now);
    ASSERT_EQ(read("chimes", "a"), "1");
    testenv::writeFile(file, "[chimes]\na=2\n");
    // Identity, size and stamp are as before. Only the file's young age can make the next read go
    // to the disk.
    setModified(file, now);
    EXPECT_EQ(read("chimes", "a"), "2");
}

TEST(Profile, TwoProcessesWritingTheirOwnKeysLoseNone)
{
    // Each process writes this many keys, so 600 have to be there in the end.
    constexpr int kWrites = 300;
    // Parent and child run the same loop side by side; the name chosen below keeps their keys
    // apart.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string who = child == 0 ? "child" : "parent";
    for (int i = 0; i < kWrites; ++i)
        WritePrivateProfileString("chimes", who + std::to_string(i), std::to_string(i), "race.ini");
    // The child ends here without returning to the test runner, which would otherwise run the
    // remaining tests twice.
    if (child == 0)
        _exit(0);
    int status = 0;
    // The child has to be finished before the keys are counted.
    waitpid(child, &status, 0);
    // A write takes in the whole file and puts it back with one key changed. If two writers
    // overlapped without waiting for each other, the later one would wipe out the other's key.
    for (const std::string name : {"child", "parent"})
        for (int i = 0; i < kWrites; ++i)
            ASSERT_EQ(read("chimes", name + std::to_string(i), 255, "race.ini"), std::to_string(i))
                << name << i;
}

TEST(Profile, AWriterKilledAtAnyMomentLeavesAWholeFile)
{
    // The 200000 semicolons form one comment line that makes the file large, so that a rewrite
    // takes long enough for a kill to land in it.
    const std::string oldContent = "[chimes]\nkeep=1\n" + std::string(200000, ';') + "\n";
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Puts the old content back, so that each attempt has a real change to interrupt.
        testenv::writeFile("kill.ini", oldContent);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the first turn changes the file; after that the value 2 is already stored. The
            // endless loop keeps the child alive until it is killed.
            for (;;)
                WritePrivateProfileString("chimes", "keep", "2", "kill.ini");
        }
        // The delay grows from 200 to 5543 microseconds over the forty attempts, so the kills fall
        // at different points of the write.
        usleep(static_cast<useconds_t>(200 + attempt * 137));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that it cannot touch the file while it is being
        // read.
        waitpid(child, nullptr, 0);
        const std::string now = testenv::readFile("kill.ini");
        const std::string newContent = "[chimes]\nkeep=2\n" + std::string(200000, ';') + "\n";
        // Either version is fine, as the kill may come before or after the change. A shortened or
        // mixed file is not.
        ASSERT_TRUE(now == oldContent || now == newContent) << "torn after attempt " << attempt;
    }
    // Each kill may leave a temporary copy; the next write clears what the dead left.
    const auto leftovers = [] {
        int count = 0;
        // Temporary copies lie beside the profile, under its name with a leading dot and a further
        // suffix.
        for (const auto& entry : std::filesystem::directory_iterator(testenv::settingsFolder()))
            count += entry.path().filename().string().starts_with(".kill.ini.");
        return count;
    };
    // After forty kills at most the last writer's copy may remain, because each later write clears
    // what earlier ones left behind.
    EXPECT_LE(leftovers(), 1);
    // The value differs from both earlier ones, so this write cannot be skipped as unchanged.
    EXPECT_TRUE(WritePrivateProfileString("chimes", "keep", "3", "kill.ini"));
    EXPECT_EQ(leftovers(), 0);
}

} // namespace
