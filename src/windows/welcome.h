// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/common.h"

class QLabel;
class QPushButton;

namespace windows {

// The welcome window, the hub of the interactive side: it opens the configuration, daily-alarms
// and About windows, switches the language, starts the hidden engine, or quits.
class Form4 final : public FormWindow {
public:
    explicit Form4(startup::ProgramState& state);

    // Captions for the current langue (see languageOf).
    void MettreEnLangue();

private:
    void buildControls();
    void buildCaptions();
    void connectHandlers();
    void loadSteps();
    void Command2_Click();

    QLabel* Label1; // the name
    QLabel* Label2; // the credit line
    QLabel* Label3; // the version
    QPushButton* Command1; // opens the configuration window
    QPushButton* Command2; // starts the hidden engine and closes this window
    QPushButton* Command3; // opens the About window
    QPushButton* Command4; // quits the program, engine and all
    QPushButton* Command5; // switches the language
    QPushButton* Command6; // opens the daily-alarms window
    CaptionTable captions_;
};

} // namespace windows
