// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/program.h"
#include "private_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using base::instanceFilePath;
using base::SingleInstance;

// Checks where a program keeps its per-instance files and that the lock there tells a second start
// about the first. runtimeFolder() picks a folder from the environment, instanceFilePath() derives
// a file name in it from the program's path and a suffix, and SingleInstance holds a lock at that
// name for as long as it lives. When no private folder is found, the empty path passes through
// both and the program counts as not yet running. Several cases change owners and therefore run
// only as root.
const std::filesystem::path kProgram = "/opt/tintalex/tintalex";

TEST(InstanceFile, OneNameForEachProgramPathInTheRuntimeFolder)
{
    const auto lock = instanceFilePath(kProgram, ".lock");
    EXPECT_EQ(lock.parent_path(), base::runtimeFolder());
    EXPECT_EQ(lock.extension(), ".lock");
    // The path is normalised before it is turned into a name, so "/./" does not make a second
    // instance.
    EXPECT_EQ(instanceFilePath("/opt/tintalex/./tintalex", ".lock"), lock);
    // Only the suffix differs between the files of one program.
    EXPECT_EQ(instanceFilePath(kProgram, ".sock").replace_extension(".lock"), lock);
    // Both programs have the file name "tintalex"; the folder has to count too.
    EXPECT_NE(instanceFilePath("/opt/other/tintalex", ".lock"), lock);
    // A local socket's address has a small fixed room.
    EXPECT_LT(instanceFilePath(kProgram, ".sock").native().size(), sizeof(sockaddr_un::sun_path));
}

// Another user's id, for the cases only root can set up.
uid_t otherUser()
{
    // getpwnam gives null when the account does not exist; the fixed number then serves as an id.
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

// One state of the runtime folder and what should come of it. prepare runs after XDG_RUNTIME_DIR
// has been set to dir, so it may shape the folder or replace the variable itself.
struct Environment {
    const char* what;
    std::function<void(const std::filesystem::path& dir)> prepare; // dir: a fresh path
    // True when dir itself has to be chosen, false when the cache folder has to take its place.
    bool usesRuntimeDir;
    bool needsRoot = false;
};

// GoogleTest finds this by argument type and prints the description instead of the bytes of the
// struct.
void PrintTo(const Environment& e, std::ostream* out) { *out << e.what; }

class RuntimeEnvironment : public ::testing::TestWithParam<Environment> {};

// Whatever XDG_RUNTIME_DIR says, the lock sits in a folder only this user can write to, and a
// second start sees the first.
TEST_P(RuntimeEnvironment, LockStaysPrivateAndWorks)
{
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const std::filesystem::path dir = testenv::root() / "xdg-runtime";
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("XDG_CACHE_HOME", (testenv::root() / "cache").c_str(), 1);
    // Must come after both setenv calls, since the "unset" and "relative" cases undo the first of
    // them.
    GetParam().prepare(dir);

    const std::filesystem::path folder = base::runtimeFolder();
    EXPECT_EQ(folder, GetParam().usesRuntimeDir ? dir : testenv::root() / "cache" / "tintalex");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // No permission bit for group or others may be set, in the fallback folder as well.
    EXPECT_EQ(st.st_mode & 077, 0u);

    SingleInstance first(kProgram);
    EXPECT_FALSE(first.alreadyRunning());
    // The second instance is a temporary in the same process as the first, so the lock has to
    // conflict even within one process.
    EXPECT_TRUE(SingleInstance(kProgram).alreadyRunning());
    EXPECT_FALSE(SingleInstance("/opt/other/tintalex").alreadyRunning());
    // A lock for another task of the same program is a lock of its own.
    const SingleInstance stopping(kProgram, ".stop");
    // ".stop" gives another file, so it is free although the ".lock" file of the same program is
    // held.
    EXPECT_FALSE(stopping.alreadyRunning());
    EXPECT_TRUE(SingleInstance(kProgram, ".stop").alreadyRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeEnvironment,
    ::testing::Values(
        Environment{"private runtime folder",
                    [](const auto& dir) {
                        std::filesystem::create_directory(dir);
                        // The mode given at creation is narrowed by the umask; chmod sets it
                        // exactly.
                        chmod(dir.c_str(), 0700);
                    },
                    true},
        Environment{"unset", [](const auto&) { unsetenv("XDG_RUNTIME_DIR"); }, false},
        Environment{"relative", [](const auto&) { setenv("XDG_RUNTIME_DIR", "run", 1); }, false},
        Environment{"a file", [](const auto& dir) { testenv::writeFile(dir, "x"); }, false},
        Environment{"missing", [](const auto&) {}, false},
        Environment{"group-writable",
                    [](const auto& dir) {
                        std::filesystem::create_directory(dir);
                        // 0770 & 077 leaves 070: the group could plant or remove files here.
                        chmod(dir.c_str(), 0770);
                    },
                    false},
        Environment{"shared like /tmp",
                    [](const auto& dir) {
                        std::filesystem::create_directory(dir);
                        // The sticky bit limits who may delete files, but anyone can still create
                        // one at the lock's name, so the folder is refused.
                        chmod(dir.c_str(), 01777);
                    },
                    false},
        Environment{"another user's",
                    [](const auto& dir) {
                        std::filesystem::create_directory(dir);
                        chmod(dir.c_str(), 0700);
                        // The mode is already private, so the owner is the only ground for
                        // refusal. This assertion leaves just the lambda, not the test.
                        ASSERT_EQ(chown(dir.c_str(), otherUser(), otherUser()), 0);
                    },
                    false, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RuntimeFolder, AWideCacheFolderIsRefusedNotRepaired)
{
    unsetenv("XDG_RUNTIME_DIR");
    const std::filesystem::path mine = testenv::root() / "cache" / "tintalex";
    setenv("XDG_CACHE_HOME", (testenv::root() / "cache").c_str(), 1);
    std::filesystem::create_directories(mine);
    chmod(mine.c_str(), 0777);
    // The fallback folder is judged like the first choice: 0777 leaves 077, and an empty path says
    // there is no folder.
    EXPECT_EQ(base::runtimeFolder(), std::filesystem::path());
    EXPECT_EQ(instanceFilePath(kProgram, ".lock"), std::filesystem::path());
    // With no private place the program runs rather than trust a shared one.
    EXPECT_FALSE(SingleInstance(kProgram).alreadyRunning());
    // The refused folder must not be left with a lock file in it.
    EXPECT_TRUE(std::filesystem::is_empty(mine));
}

TEST(SingleInstanceLock, ALockFileNotOursIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can plant another user's file";
    const std::filesystem::path lock = instanceFilePath(kProgram, ".lock");
    testenv::writeFile(lock, "");
    ASSERT_EQ(chown(lock.c_str(), otherUser(), otherUser()), 0);
    // Held by its owner, the planted file must not make us believe another instance runs.
    const int holder = ::open(lock.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // Holds a real lock on the planted file. Code that tried the lock without looking at the owner
    // would find it taken and report a running instance.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_FALSE(SingleInstance(kProgram).alreadyRunning());
    ::close(holder);
}

TEST(SingleInstanceLock, ALinkAtTheLockNameIsNotFollowed)
{
    const std::filesystem::path lock = instanceFilePath(kProgram, ".lock");
    const std::filesystem::path target = testenv::root() / "elsewhere";
    // The target does not exist, so opening the name for creation through the link would make a
    // file there.
    std::filesystem::create_symlink(target, lock);
    EXPECT_FALSE(SingleInstance(kProgram).alreadyRunning());
    // Still missing: the lock was not created at the far end of the link.
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
