// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace base {

// The folder that holds the running program's executable, and its file name.
std::filesystem::path programFolder();
std::string programFileName();

// The account's home: $HOME when it is an absolute path, else the home the password database
// gives the user. Empty (and said in the log) when neither has one.
std::filesystem::path homeFolder();

// The process's current folder is shared state between windows, not a detail: the engine
// makes the program folder current so the bell and cuckoo sounds, named by bare file name,
// play from beside the program; the About window makes it current again as it reads its text
// from there; and the sound chooser opens on whatever folder is current. Changing it in one
// place changes what the other two see.
std::filesystem::path currentFolder();
// Makes folder the current one; false when it cannot.
bool setCurrentFolder(const std::filesystem::path& folder);

// Held for as long as this process is the one running instance of its program (or the one
// doing what suffix names). The lock is instanceFilePath(programPath, suffix): one per user and
// program path.
class SingleInstance {
public:
    // Takes the lock for the program at programPath; alreadyRunning() tells if another had it.
    explicit SingleInstance(const std::filesystem::path& programPath,
                            const std::string& suffix = ".lock");
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    bool alreadyRunning() const { return alreadyRunning_; }

private:
    int fd_ = -1;
    bool alreadyRunning_ = false;
};

// The folder for per-user runtime files, one nobody else can write to: $XDG_RUNTIME_DIR when
// it is a folder of this user closed to others, else our own private folder under the cache
// folder ($XDG_CACHE_HOME or ~/.cache)/tintalex, made on demand. Empty when neither is
// private: callers then go without their runtime files rather than use a shared place.
std::filesystem::path runtimeFolder();

// A runtime file that belongs to one running instance (its lock, its socket): in
// runtimeFolder(), named for this user and the program's own path, so two installed copies or
// two users never meet, ending in suffix (".lock", ".socket"). Empty when runtimeFolder() is.
std::filesystem::path instanceFilePath(const std::filesystem::path& programPath,
                                       const std::string& suffix);

} // namespace base
