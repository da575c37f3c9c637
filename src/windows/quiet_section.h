// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/common.h"

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace windows {

// The configuration window's section below its classic controls: quiet hours, quiet weekends,
// the desktop's Do Not Disturb, the volume with a trial of the bell, the panel icon, the time
// spoken after the chimes with a trial of the voice, and how to stop the clock, with an offer to
// add its keys to GNOME's shortcuts where that is possible. It shows the settings it is loaded with
// and hands them back only when the window's OK asks, which stores them.
class QuietSection {
public:
    // Builds the frame and its controls on window at the given top, in twips.
    QuietSection(QWidget& window, startup::ProgramState& state, int topTwips);
    QuietSection(const QuietSection&) = delete;
    QuietSection& operator=(const QuietSection&) = delete;

    // Adds the section's captions in both languages to its window's table.
    void addCaptions(CaptionTable& captions);
    void connectHandlers();
    void fitCaptions();
    void load(const startup::Settings& settings);
    // Takes the controls into the settings, which the window's OK then stores.
    void take(startup::Settings& settings) const;
    // The first and last controls, for the window's tab order.
    QWidget* first() const;
    QWidget* last() const;

    // The outer height of the frame, in twips: the stop help takes the lines its longer
    // language needs, and the GNOME button shows only where it applies.
    int heightTwips() const;

private:
    void quietHoursClick();
    void showVolume();
    void listen();
    void sayTime();
    void addToGnome();

    startup::ProgramState& state_;
    QGroupBox* Frame2;
    QCheckBox* Check4; // quiet hours from Combo1 to Combo2
    QComboBox* Combo1;
    QLabel* Label4;
    QComboBox* Combo2;
    QCheckBox* Check5; // quiet weekends
    QCheckBox* Check6; // follow the desktop's Do Not Disturb
    QLabel* Label5;
    QSlider* Slider1; // volume
    QLabel* Label6;
    QPushButton* Command6; // listen to the bell at the chosen volume
    QCheckBox* Check7; // panel icon
    QCheckBox* Check8; // the time spoken after the chimes
    QPushButton* Command8; // listen to the present time spoken
    QLabel* Label7; // how to stop the clock
    QPushButton* Command7; // add the stop keys to GNOME's shortcuts
    std::string stopCommand_; // the command line that asks the running clock to stop
};

} // namespace windows
