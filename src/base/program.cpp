// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/program.h"

#include "base/log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace base {

namespace {

std::filesystem::path executablePath()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

// A folder only this user can change: nobody else can plant, hold or remove files in it.
bool isPrivateFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

// Our own folder under the user's cache folder, made private when we create it. One found
// with wider rights is refused rather than repaired: someone else may already have files in it.
std::filesystem::path privateCacheFolder()
{
    std::filesystem::path cache = absoluteFromEnvironment("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::filesystem::path home = homeFolder();
        if (home.empty())
            return {};
        cache = home / ".cache";
    }
    const std::filesystem::path folder = cache / "tintalex";
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(folder) ? folder : std::filesystem::path();
}

} // namespace

std::filesystem::path homeFolder()
{
    std::filesystem::path home = absoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    // A session started without a login (a service, `env -i`) may lack HOME; its folders
    // still belong in the account's home, never under whatever folder is current.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_dir && found->pw_dir[0] == '/')
        home = found->pw_dir;
    else
        qCWarning(logProcess, "no home folder: HOME is unset and the account has none");
    return home;
}

std::filesystem::path programFolder() { return executablePath().parent_path(); }

std::string programFileName() { return executablePath().filename().string(); }

std::filesystem::path currentFolder()
{
    std::error_code ec;
    auto folder = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path() : folder;
}

bool setCurrentFolder(const std::filesystem::path& folder)
{
    return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

std::filesystem::path runtimeFolder()
{
    // A session's runtime folder is private by definition, but the variable can point anywhere:
    // a shared or foreign folder would let another user hold or plant our files.
    const std::filesystem::path runtime = absoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && isPrivateFolder(runtime))
        return runtime;
    const std::filesystem::path cache = privateCacheFolder();
    if (cache.empty())
        qCWarning(logProcess, "no private folder for runtime files (XDG_RUNTIME_DIR, cache)");
    return cache;
}

std::filesystem::path instanceFilePath(const std::filesystem::path& programPath,
                                       const std::string& suffix)
{
    const std::filesystem::path folder = runtimeFolder();
    if (folder.empty())
        return {};
    // FNV-1a over the user and the path: the same name in every process of every build.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    const std::string uid = std::to_string(::geteuid());
    mix(uid);
    mix(std::string_view("\0", 1));
    mix(programPath.lexically_normal().native());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return folder / ("tintalex-" + uid + "-" + hex + suffix);
}

SingleInstance::SingleInstance(const std::filesystem::path& programPath, const std::string& suffix)
{
    // Whenever the lock cannot be trusted the program runs: refusing would let anyone who can
    // plant a file silence the clock, while two instances at worst chime twice.
    const std::filesystem::path lock = instanceFilePath(programPath, suffix);
    if (lock.empty())
        return;
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        qCWarning(logProcess, "cannot open the instance lock %s: %s", lock.c_str(),
                  std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        qCWarning(logProcess, "refusing the instance lock %s: not a file of this user",
                  lock.c_str());
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            alreadyRunning_ = true;
        else
            qCWarning(logProcess, "cannot lock %s: %s", lock.c_str(), std::strerror(errno));
    }
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace base
