// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/clock.h"
#include "windows/about_clock.h"
#include "windows/common.h"

#include <filesystem>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace windows {

inline constexpr char kReadmeFile[] = "lisezmoi.txt";
inline constexpr char kReadmeError[] = "Erreur de chargement du fichier / File loading error";
// The window's two pictures, beside the program: the bell is also the window's icon.
inline constexpr char kBellPicture[] = "cloche.png";
inline constexpr char kClockPicture[] = "pendule.png";

// The text file name in folder, which becomes the current folder and stays so. The last byte
// is left out; an empty file, one over 32768 bytes or one that cannot be read gives
// kReadmeError.
std::string ReadTextFile(const std::filesystem::path& folder, const std::string& name);

// A time of day in the system's format, with seconds.
QString TimeText(const base::TimeOfDay& time);

// The About window: name, version, credit line, the readme, and an analog clock with a digital
// time that move every second. Its texts carry both languages, so it never re-captions.
class Form5 final : public FormWindow {
public:
    explicit Form5(startup::ProgramState& state);

    void unloadSteps() override;
    void Timer2_Timer();
    const AboutClock& clock() const { return clock_; }

private:
    class Hands;
    // Its texts carry both languages: there are no captions to build.
    void buildControls();
    void connectHandlers();
    void loadSteps();
    void Command1_Click();

    AboutClock clock_;
    QLabel* Label2;
    QLabel* Label9;
    QPlainTextEdit* Text1;
    QPushButton* Command1;
    QTimer* Timer2;
    Hands* hands_;
};

} // namespace windows
