// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/common.h"

#include <QListWidget>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace windows {

// The classic folder list: the path's folders from the root down to the current one, then the
// current folder's subfolders; opening one (double-click or Enter) moves there. Paths are the
// file system's own bytes, whatever their encoding.
class FolderList final : public QTreeWidget {
public:
    explicit FolderList(QWidget* parent);
    const std::filesystem::path& path() const { return path_; }
    // Moves to the folder and runs onChange; false, with nothing changed, when it cannot be read.
    bool setPath(const std::filesystem::path& folder);
    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::filesystem::path path_;
};

// The classic file list: the folder's files whose names end in one of the extensions, in any
// case; one selectable.
class SoundFileList final : public QListWidget {
public:
    SoundFileList(QWidget* parent, std::vector<std::string> extensions);
    const std::filesystem::path& folder() const { return folder_; }
    void setFolder(const std::filesystem::path& folder);
    // The selected file's name alone as the file system holds it, or the empty text.
    std::string fileName() const;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    std::vector<std::string> extensions_;
    std::filesystem::path folder_;
};

// The sound chooser: a WAV or MIDI file from any place and folder, or the system beep, written
// on OK into the sound field that SoundRequester and SoundSlot name.
class Form2 final : public FormWindow {
public:
    explicit Form2(startup::ProgramState& state);

    void MettreEnLangue();
    void unloadSteps() override;

private:
    void buildControls();
    void buildCaptions();
    void connectHandlers();
    void loadSteps();
    void Drive1_Change();
    void Dir1_Change();
    void Option1_Click();
    void Command1_Click();
    void Command3_Click();
    bool fileMode() const;
    std::string chosenPath() const;
    void deliver(const std::string& result);
    void showPlaceOf(const std::filesystem::path& folder);
    void nameFolders();

    QComboBox* Drive1;
    FolderList* Dir1;
    SoundFileList* File1;
    QRadioButton* Option1[2];
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    CaptionTable captions_;
    // The drive list is moving to the place of the folder shown, not to a place chosen.
    bool followingFolder_ = false;
};

} // namespace windows
