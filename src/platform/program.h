#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The folder that holds the running program's executable, and its file name.
std::filesystem::path programFolder();
std::string programFileName();

std::filesystem::path currentFolder();
// Makes folder the current one; false when it cannot.
bool setCurrentFolder(const std::filesystem::path& folder);

// Held for as long as this process is the one running instance of its program. The lock is
// keyed on the program's own path and lives in $XDG_RUNTIME_DIR (private to the user).
class SingleInstance {
public:
    // Takes the lock for the program at programPath; alreadyRunning() tells if another had it.
    explicit SingleInstance(const std::filesystem::path& programPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    bool alreadyRunning() const { return alreadyRunning_; }

private:
    int fd_ = -1;
    bool alreadyRunning_ = false;
};

// The folder for per-user runtime files: $XDG_RUNTIME_DIR, else the settings folder.
std::filesystem::path runtimeFolder();

// A runtime file of the program at programPath (the instance lock, the request socket), in
// runtimeFolder(), which it creates when missing.
std::filesystem::path instanceFilePath(const std::filesystem::path& programPath,
                                       const std::string& suffix);

} // namespace platform
