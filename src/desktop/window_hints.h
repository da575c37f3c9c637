// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace desktop {

// What the window manager's frame offers around one of the program's windows.
struct FrameHints {
    bool closeButton = false;
};

// Asks an X11 window manager for exactly the frame the program's windows are designed with:
// a small utility window with a title, a close button and window menu only where closeButton
// says so (never a minimise or maximise button), and no task-bar or pager entry. Qt's own
// hints leave the window menu to the window manager and never ask to skip the task bar, which
// KWin then shows. Call it just before each showing of a window that is not transient for
// another: window managers forget the state of a hidden window. Elsewhere than on X11 it does
// nothing (a Wayland compositor keeps such choices to itself).
void applyFrameHints(QWindow& window, FrameHints hints);

} // namespace desktop
