// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomic_file.h"

#include "base/log.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

// A temporary copy is named ".<file>.<writer's pid>.<12 random letters>.tmp": hidden, beside
// its file so the rename stays in one file system, impossible to guess in advance, and
// telling which writer it belongs to.
constexpr std::size_t kRandomLetters = 12;
constexpr std::string_view kTemporarySuffix = ".tmp";
// A copy is stale once its writer is gone; one this old is stale whatever its number says, as
// the number may have been given to another process since.
constexpr std::time_t kStaleAfterSeconds = 60;

std::string temporaryName(const std::string& name)
{
    static constexpr char kLetters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Should the kernel give no randomness, O_EXCL still refuses whatever stands at the name.
    unsigned char random[kRandomLetters] = {};
    (void)::getrandom(random, sizeof random, 0);
    std::string letters;
    for (unsigned char c : random)
        letters += kLetters[c % (sizeof kLetters - 1)];
    return "." + name + "." + std::to_string(::getpid()) + "." + letters
        + std::string(kTemporarySuffix);
}

// The writer's pid when entry is one of our temporary copies of name.
std::optional<pid_t> temporaryWriter(std::string_view entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    if (!entry.starts_with(prefix) || !entry.ends_with(kTemporarySuffix))
        return std::nullopt;
    entry.remove_prefix(prefix.size());
    entry.remove_suffix(kTemporarySuffix.size());
    const std::size_t dot = entry.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 9
        || entry.size() - dot - 1 != kRandomLetters)
        return std::nullopt;
    pid_t pid = 0;
    for (char c : entry.substr(0, dot)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    for (char c : entry.substr(dot + 1))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return std::nullopt;
    return pid;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool failed(const std::filesystem::path& file, const char* step, int error)
{
    qCWarning(logProcess, "cannot write %s: %s: %s", file.c_str(), step, std::strerror(error));
    return false;
}

} // namespace

std::filesystem::path writeTarget(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    return ec ? std::filesystem::path() : target;
}

LockedFolder::LockedFolder(const std::filesystem::path& folder)
    : folder_(folder), fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (fd_ < 0)
        failed(folder, "opening the folder", errno);
    else if (::flock(fd_, LOCK_EX) != 0) // a file system without locks: write unserialised
        qCWarning(logProcess, "cannot lock %s: %s", folder.c_str(), std::strerror(errno));
}

LockedFolder::~LockedFolder()
{
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

void LockedFolder::removeLeftovers(const std::string& name)
{
    const int dup = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    DIR* dir = dup >= 0 ? ::fdopendir(dup) : nullptr;
    if (!dir) {
        if (dup >= 0)
            ::close(dup);
        return;
    }
    ::rewinddir(dir); // the duplicate shares its position with earlier scans
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const auto writer = temporaryWriter(entry->d_name, name);
        struct stat st {};
        if (!writer || ::fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Holding the folder, no writer of ours is busy in it; the checks guard against one
        // that ran without the lock.
        const bool writerGone = ::kill(*writer, 0) != 0 && errno == ESRCH;
        if (writerGone || now - st.st_mtime > kStaleAfterSeconds)
            ::unlinkat(fd_, entry->d_name, 0);
    }
    ::closedir(dir);
}

bool LockedFolder::replace(const std::string& name, std::string_view bytes)
{
    const std::filesystem::path file = folder_ / name;
    if (fd_ < 0)
        return failed(file, "no folder", EBADF);
    removeLeftovers(name);

    struct stat old {};
    const bool keepMode = ::fstatat(fd_, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(old.st_mode);
    // The rename would replace a file made read-only as readily as any other: such a file is
    // refused as a write in place would be.
    if (keepMode && ::faccessat(fd_, name.c_str(), W_OK, AT_EACCESS) != 0)
        return failed(file, "it may not be written", errno);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporaryName(name);
        fd = ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      keepMode ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failed(file, "creating a temporary copy", errno);

    const char* step = nullptr;
    if (keepMode && ::fchmod(fd, old.st_mode & 07777) != 0)
        step = "keeping its mode";
    else if (!writeAll(fd, bytes))
        step = "writing";
    else if (::fsync(fd) != 0)
        step = "syncing";
    int error = errno;
    if (::close(fd) != 0 && !step) {
        step = "closing";
        error = errno;
    }
    if (!step && ::renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0) {
        step = "renaming";
        error = errno;
    }
    if (step) {
        ::unlinkat(fd_, temporary.c_str(), 0);
        return failed(file, step, error);
    }
    // The new name must reach the disk too, or a crash could bring the old file back.
    if (::fsync(fd_) != 0)
        qCWarning(logProcess, "cannot sync the folder of %s: %s", file.c_str(),
                  std::strerror(errno));
    return true;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path target = writeTarget(path);
    if (target.empty())
        return failed(path, "following its link", ENOENT);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    LockedFolder folder(target.parent_path());
    return folder.replace(target.filename().string(), bytes);
}

} // namespace base
