// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "startup/state.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <sys/stat.h>

#include <optional>

namespace startup {

// The settings and the ten alarms read into the state as the start reads them: an empty hour,
// half-hour or quarter sound is the beep, and the sound device takes the stored volume.
void LoadSettings(ProgramState& state);

// Follows the settings file while the program runs: when another program (an editor, a script)
// has changed it, reads it again into the state, so the engine heeds the edit and a window
// opened afterwards shows it, and an unchanged OK stores it instead of the values of the start.
// Writes replace the file under its name, so the watch is on its folder, where a rename shows
// (until the folder is made, on the folder above), and on the file for a write in place. The
// program's own writes read back as what it holds already.
class SettingsWatch final : public QObject {
public:
    explicit SettingsWatch(ProgramState& state);

private:
    void watchFolders(); // and the file, while there is one
    void readIfChanged();

    ProgramState& state_;
    QFileSystemWatcher watcher_;
    // A save is often several changes in a row (a temporary file, then the rename): they are
    // read once, a moment after the last.
    QTimer settle_;
    std::optional<struct stat> seen_; // the file as last read; nothing when it was missing
};

} // namespace startup
