/*
 * Locates the running program and its per-user runtime files, and uses a locked file to tell
 * whether another instance is running. Failed lookups give an empty path, not an exception.
 * SingleInstance gets its lock's path from instanceFilePath(), which builds on runtimeFolder(),
 * and holds the descriptor until it is destroyed.
 */
#include "platform/program.h"

#include "platform/profile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The link names the file really being run, whatever the command line or current folder says.
std::filesystem::path executablePath()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

} // namespace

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
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    // No runtime folder (a bare session): the settings folder is private to the user too.
    return windowsFolder();
}

std::filesystem::path instanceFilePath(const std::filesystem::path& programPath,
                                       const std::string& suffix)
{
    const std::filesystem::path folder = runtimeFolder();
    std::error_code ec;
    // A failure is not reported here; it shows when the caller opens the file.
    std::filesystem::create_directories(folder, ec);
    // Keyed on the program's own path, so two installed copies do not see each other.
    const auto key = std::hash<std::string>{}(programPath.lexically_normal().string());
    return folder / ("tintalex-" + std::to_string(key) + suffix);
}

SingleInstance::SingleInstance(const std::filesystem::path& programPath)
{
    const std::filesystem::path lock = instanceFilePath(programPath, ".lock");
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process ends.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return; // cannot tell: run rather than refuse
    // Only EWOULDBLOCK means another holder; on other errors the program runs.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        alreadyRunning_ = true;
}

SingleInstance::~SingleInstance()
{
    // Closing releases the lock. The file stays, but a leftover file without a lock blocks nobody.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
