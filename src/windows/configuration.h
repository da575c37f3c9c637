// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/common.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace windows {

class QuietSection;

// The configuration window: what sounds at each hour, half hour and quarter, the three sounds,
// the silence switch and the log-on entry; below them quiet times, volume and panel icon.
// Nothing is stored before OK.
class Form1 final : public FormWindow, public SoundReceiver {
public:
    explicit Form1(startup::ProgramState& state);
    ~Form1() override;

    void MettreEnLangue();
    void unloadSteps() override;
    // Slots 1 to 3: the hour, half-hour and quarter-hour sound fields.
    void setSoundField(std::int16_t slot, const std::string& sound) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildCaptions();
    void connectHandlers();
    void loadSteps();
    void fitCaptions();
    void Check1_Click();
    void Check2_Click();
    void Command2_Click();
    // Annuler, and the end of OK: nothing more is stored.
    void backToWelcome();
    void Command4_Click();
    void Command5_Click();
    void showStartButtons(bool entryFound);
    QLineEdit* soundField(std::int16_t slot) const;

    QLabel* Label2;
    QLabel* Picture1;
    QGroupBox* Frame1;
    QRadioButton* Option1[3];
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    std::unique_ptr<SoundFieldMenu> Contex;
    std::unique_ptr<QuietSection> quiet_;
    CaptionTable captions_;
};

} // namespace windows
