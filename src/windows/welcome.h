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

    // Captions for the current langue: English for 0, French for 1, the design's otherwise.
    void MettreEnLangue();

private:
    void Command2_Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    CaptionTable captions_;
};

} // namespace windows
