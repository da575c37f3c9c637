// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one way the program replaces a file of its own (settings, win.ini, the log-on entry):
// whole or not at all, durable once it says so, and never through a name someone else chose.
namespace base {

// The file a write to path lands in: path itself, or the final target when path is a symbolic
// link, so a file kept elsewhere stays linked. Empty when a link cannot be resolved.
std::filesystem::path writeTarget(const std::filesystem::path& path);

// A folder whose files this process alone writes for as long as it holds the folder: writers
// in every process of ours take it from reading the old file to renaming the new one. Locking
// the folder itself leaves no lock file behind.
class LockedFolder {
public:
    explicit LockedFolder(const std::filesystem::path& folder);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool held() const { return fd_ >= 0; }

    // Replaces the folder's file `name` by one holding bytes: a crash or a kill leaves the old
    // file or the new, never a mix, and the new one is on disk when this returns true. An
    // existing file keeps its mode, and one this process may not write (read-only) is left as
    // it is; a new one gets the usual mode (0666 less the umask). The temporary copies of
    // writers killed before are removed first. Failures are logged.
    bool replace(const std::string& name, std::string_view bytes);

private:
    void removeLeftovers(const std::string& name);

    std::filesystem::path folder_;
    int fd_ = -1;
};

// The whole step for a file written from scratch: follows a link, makes the folder, holds it
// and replaces the file.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace base
