// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/settings_watch.h"

#include "classic/profile.h"
#include "sound/player.h"
#include "startup/log.h"

#include <QFile>

namespace startup {

namespace {

constexpr int kSettleMilliseconds = 100;

std::optional<struct stat> identityOf(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

bool sameFile(const std::optional<struct stat>& a, const std::optional<struct stat>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->st_dev == b->st_dev && a->st_ino == b->st_ino && a->st_size == b->st_size
        && a->st_mtim.tv_sec == b->st_mtim.tv_sec && a->st_mtim.tv_nsec == b->st_mtim.tv_nsec;
}

// A path as Qt takes it, whatever the encoding of its bytes.
QString qtPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

void defaultToBeep(std::string& sound)
{
    if (sound.empty())
        sound = sound::kBeepSound;
}

} // namespace

void LoadSettings(ProgramState& state)
{
    state.settings = ReadSettings();
    state.services.sound.setVolume(state.settings.volume);
    defaultToBeep(state.settings.sonheures);
    defaultToBeep(state.settings.sondemis);
    defaultToBeep(state.settings.sonquarts);
    for (int n = 1; n <= kAlarmCount; ++n)
        LoadAlarm(state.alarms, n);
    // Everything the program runs on is in memory now: what the reads kept of the files would
    // only cost memory for the rest of the run.
    classic::ForgetProfileFiles();
}

SettingsWatch::SettingsWatch(ProgramState& state)
    : state_(state), seen_(identityOf(classic::profilePath(kSettingsFile)))
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] { readIfChanged(); });
    const auto changed = [this] {
        watchFolders();
        settle_.start();
    };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    watchFolders();
}

void SettingsWatch::watchFolders()
{
    const std::filesystem::path file = classic::profilePath(kSettingsFile);
    if (file.empty())
        return;
    // The file itself for a write in place, which its folder does not show; a rename over it
    // ends that watch, so it is taken up again at each change.
    std::error_code ignored;
    if (const QString path = qtPath(file);
        !watcher_.files().contains(path) && std::filesystem::is_regular_file(file, ignored))
        watcher_.addPath(path);
    const std::filesystem::path folder = file.parent_path();
    for (const std::filesystem::path& watched : {folder, folder.parent_path()}) {
        const QString path = qtPath(watched);
        if (watcher_.directories().contains(path))
            return;
        if (watcher_.addPath(path))
            return;
    }
}

void SettingsWatch::readIfChanged()
{
    const std::filesystem::path file = classic::profilePath(kSettingsFile);
    const std::optional<struct stat> now = identityOf(file);
    if (sameFile(now, seen_))
        return;
    seen_ = now;
    qCDebug(logEngine, "%s changed: read again", file.c_str());
    LoadSettings(state_);
}

} // namespace startup
