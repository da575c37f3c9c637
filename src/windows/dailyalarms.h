// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The daily-alarms window: four frames over the ten alarms, a scroll bar that moves them, a
// sorted list of the named alarms, and per frame a Modify button that saves or deletes the
// frame's alarm and a Restore button that throws its edits away. The frames are an editing
// buffer: only Modify reaches the settings file and, through SaveAlarm, the alarm table.

#include "windows/common.h"
#include "windows/dailyalarms_rules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace windows {

class Form6 final : public FormWindow, public SoundReceiver {
public:
    explicit Form6(startup::ProgramState& state);
    ~Form6() override;

    // Fills frame lequel (1 to 4) from the alarm it shows. This is the one place a frame is
    // counted from 1; frames_, frameAlarms_, SoundSlot and the handlers count from 0, so their
    // callers pass i + 1.
    void Restauration(int lequel);
    // Puts the four alarms after the scroll value into the frames, dropping every edit.
    void RefreshFrames();
    void FillAlarmList();
    void MettreEnLangue();

    // The sound chooser's result for frame `slot` (0 to 3).
    void setSoundField(std::int16_t slot, const std::string& sound) override;

    SoundFieldMenu& contex() { return *Contex; }
    int frameAlarm(int frame) const { return frameAlarms_.at(frame); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Frame {
        QGroupBox* frame;
        QLineEdit* NomAlarme;
        QLabel* Label4;
        QLineEdit* HFeld;
        QLineEdit* MFeld;
        QCheckBox* Affich;
        QCheckBox* ActifAlarme;
        QLabel* Label5;
        QLineEdit* SonAlarme;
        QPushButton* Command1;
        QPushButton* Command2;
    };
    void buildControls();
    void buildFrame(int i);
    void buildCaptions();
    void connectHandlers();
    void loadSteps();
    void fitCaptions();
    void Command1_Click(int i);
    void Combo1_Click(int index);
    void Command3_Click();
    // An hour or minute field left with a number beyond the clock: the user is told and sent
    // back to it.
    void checkLeftField(QLineEdit* field, dailyalarms::AlarmField which);
    // The design's bare box, and which field of alarm `alarm` it refuses and why on the help
    // line and to a screen reader.
    void refuse(const std::string& boxText, int alarm, dailyalarms::AlarmField field);
    // Entering an hour or minute field by a click or a first key replaces what it shows.
    void followEntry(QLineEdit& field, const QEvent& event);
    void showHelp(const std::string& text);
    // Which frame a watched control belongs to, or -1.
    int frameOf(QObject* control, QLineEdit* Frame::*member) const;

    QLabel* Label3;
    QLabel* Label2;
    QLabel* Label1;
    QComboBox* Combo1;
    QPushButton* Command3;
    QScrollBar* VScroll1;
    QLabel* HelpField;
    std::array<Frame, dailyalarms::kFrameCount> frames_{};
    std::array<int, dailyalarms::kFrameCount> frameAlarms_{};
    std::unique_ptr<SoundFieldMenu> Contex;
    CaptionTable captions_;
    // The hour or minute field just entered, until its first key or, entered by a click, the
    // click's release: either replaces the field's content, as entering it by Tab does.
    QLineEdit* enteredTimeField_ = nullptr;
    bool enteredByClick_ = false;
};

} // namespace windows
