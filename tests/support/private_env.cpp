// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testenv {

namespace {

// Gives the test process a temporary folder tree, points the environment at it, and offers file
// helpers that work inside it. The tree belongs to a single static object, created during static
// initialisation and removed at normal exit. root() goes through that object, and the other
// folders derive from root(), so asking for a path also guarantees that the tree exists.
std::filesystem::path makeRoot()
{
    std::string pattern
        = (std::filesystem::temp_directory_path() / "tintalex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a private test folder");
    const std::filesystem::path dir = pattern;
    for (const char* sub : {"config", "run", "home"})
        std::filesystem::create_directories(dir / sub);
    // The XDG specification wants the runtime folder open to its owner only.
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    return dir;
}

// Made before main() runs, so nothing in a test can reach the user's real folders.
struct Cleanup {
    std::filesystem::path dir = makeRoot();
    ~Cleanup()
    {
        // With an error code the removal reports failure instead of throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// A function-local static is built on first use, so root() also works from another file's static
// initialisers, whichever run first.
Cleanup& cleanup()
{
    static Cleanup c;
    return c;
}

[[maybe_unused]] const bool madeEarly = (cleanup(), true);

} // namespace

std::filesystem::path root() { return cleanup().dir; }
std::filesystem::path configHome() { return root() / "config"; }
std::filesystem::path settingsFolder() { return configHome() / "tintalex"; }
std::filesystem::path runtimeDir() { return root() / "run"; }

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // A bare name has no parent path and lands in the settings folder; "a/b.txt" is used as given.
    const std::filesystem::path full = path.has_parent_path() ? path : settingsFolder() / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void loadAlarms(startup::Alarms& alarms, const std::string& keys)
{
    // The file is overwritten, so keys from an earlier call are gone. Alarm numbers start at 1.
    writeFile("zvq123.ini", "[chimes]\n" + keys);
    for (int n = 1; n <= startup::kAlarmCount; ++n)
        startup::LoadAlarm(alarms, n);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& path)
{
    const std::filesystem::path full = path.has_parent_path() ? path : settingsFolder() / path;
    std::ifstream in(full, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void resetSettings()
{
    std::error_code ec;
    std::filesystem::remove_all(settingsFolder(), ec);
}

void blockSettingsWrites()
{
    // The folder must go first, as a file cannot be opened in its place. A later resetSettings()
    // removes the plain file too and lifts the block.
    resetSettings();
    std::ofstream(settingsFolder()) << "not a folder";
}

} // namespace testenv
