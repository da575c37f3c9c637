// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

class QWidget;

namespace windows {

// Makes a one-line caption fit the width it has (its own width when none is given; a control
// wider than the width given is narrowed to it) by taking its font down a pixel at a time, to no
// less than three quarters of the design size. The
// designs were measured with a narrower face than the one rendered here, and a caption cut
// off in the middle of a word reads wrong. Call it again after every change of text.
void FitCaption(QWidget& control, int width = -1);

// The other way round for a control with room beside it: it keeps its design width (in
// pixels) or grows to show its whole caption, at the design size.
void GrowToCaption(QWidget& control, int designWidth);

// A command button whose caption wraps onto a second line when one is too narrow for it, as
// the classic buttons do.
class WrappingButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace windows
