// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomic_file.h"
#include "private_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using base::writeFileAtomically;

// A set, so the order in which the folder is walked does not matter and one comparison finds both
// missing and extra files.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type.
mode_t modeOf(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(AtomicFile, ANewFileFollowsTheUmaskAnOldOneKeepsItsMode)
{
    const fs::path file = testenv::root() / "out" / "f.ini";
    // A new file's usual 0666 less 027 gives 0640. The later 0604 differs from that, so keeping it
    // shows that the mode came from the old file.
    const mode_t before = ::umask(027);
    ASSERT_TRUE(writeFileAtomically(file, "one"));
    ::umask(before);
    EXPECT_EQ(modeOf(file), 0640u);
    ::chmod(file.c_str(), 0604);
    ASSERT_TRUE(writeFileAtomically(file, "two"));
    EXPECT_EQ(modeOf(file), 0604u);
    EXPECT_EQ(testenv::readFile(file), "two");
    EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{"f.ini"});
}

// Copies left by killed writers go on the next write; a live writer's copy and files that only
// look alike stay.
TEST(AtomicFile, TheNextWriteRemovesTheCopiesOfDeadWriters)
{
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    // Once the child is reaped its process id no longer exists; a child not waited for would still
    // count as a process.
    waitpid(dead, nullptr, 0);
    const std::string alive = std::to_string(getpid());
    const fs::path folder = testenv::root() / "out";
    const auto copy = [&](const std::string& name, std::time_t age = 0) {
        testenv::writeFile(folder / name, "partial");
        const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
        ::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0);
    };
    // The first is fresh but its writer is dead, the second belongs to a living process but is an
    // hour old, and the third is both fresh and alive. Only the third may stay.
    const std::string deadCopy = ".f.ini." + std::to_string(dead) + ".Ab3dE6gH9jK1.tmp";
    const std::string oldCopy = ".f.ini." + alive + ".Zz9yY8xX7wW6.tmp";
    const std::string liveCopy = ".f.ini." + alive + ".Qq1wW2eE3rR4.tmp";
    copy(deadCopy);
    copy(oldCopy, 3600);
    copy(liveCopy);
    const std::set<std::string> lookAlikes = {
        ".f.ini.backup", ".f.ini.123.short.tmp",
        ".g.ini." + std::to_string(dead) + ".Ab3dE6gH9jK1.tmp",
        ".f.ini.x" + std::to_string(dead) + ".Ab3dE6gH9jK1.tmp"};
    // Made an hour old, so that only their names can save them: a different ending, a short random
    // part, another target file, or a letter before the process id.
    for (const std::string& name : lookAlikes)
        copy(name, 3600);

    ASSERT_TRUE(writeFileAtomically(folder / "f.ini", "whole"));
    std::set<std::string> expected = lookAlikes;
    expected.insert({"f.ini", liveCopy});
    EXPECT_EQ(namesIn(folder), expected);
}

// A write that cannot finish says so, and leaves the old file and no copy behind.
TEST(AtomicFile, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    const fs::path folder = testenv::root() / "out";
    const fs::path file = folder / "f.ini";
    testenv::writeFile(file, "old");

    // A full disk, as the kernel reports a file grown past its limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        _exit(writeFileAtomically(file, std::string(5000, 'x')) ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0) << "the over-long write was reported as done";
    EXPECT_EQ(testenv::readFile(file), "old");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"f.ini"});

    // A folder where the file should be, and a link that leads nowhere.
    fs::create_directories(folder / "d.ini");
    EXPECT_FALSE(writeFileAtomically(folder / "d.ini", "x"));
    fs::create_symlink(folder / "missing" / "x", folder / "l.ini");
    EXPECT_FALSE(writeFileAtomically(folder / "l.ini", "x"));
}

constexpr uid_t kNobody = 65534;

// What write returns when run by a user whom file modes bind: this one, or nobody when this
// is root, whom they do not stop.
bool asABoundUser(const std::function<bool()>& write)
{
    if (geteuid() != 0)
        return write();
    const pid_t child = fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            _exit(2);
        _exit(write() ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "could not become nobody";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file or a folder its owner made read-only is refused, the old file kept as it was: the
// rename would otherwise replace a read-only file like any other.
TEST(AtomicFile, AReadOnlyFileOrFolderIsRefused)
{
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        bool written;
    };
    const Case cases[] = {
        {"writable", 0700, 0644, true},
        {"read-only file", 0700, 0444, false},
        {"read-only folder", 0555, 0644, false},
    };
    if (geteuid() == 0)
        ::chmod(testenv::root().c_str(), 0755);
    for (const Case& c : cases) {
        const fs::path folder = testenv::root() / c.what;
        const fs::path file = folder / "f.ini";
        testenv::writeFile(file, "old");
        ::chmod(file.c_str(), c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);
        if (geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
        }
        EXPECT_EQ(asABoundUser([&] { return writeFileAtomically(file, "new"); }), c.written)
            << c.what;
        EXPECT_EQ(testenv::readFile(file), c.written ? "new" : "old") << c.what;
        EXPECT_EQ(modeOf(file), c.fileMode) << c.what;
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"f.ini"}) << c.what;
    }
}

} // namespace
