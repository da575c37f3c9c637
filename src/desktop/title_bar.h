// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace desktop {

// Whether the program's windows must draw their own title bars. A Wayland compositor that
// offers no server-side decorations (Weston, GNOME's mutter) leaves the frame to the client,
// and Qt's stand-in offers minimise, maximise and close on every window and cuts a title off
// where its buttons begin. Elsewhere (X11 window managers, sway, KDE) the desktop draws the
// frame. Asked of the compositor once; call it with the application running.
bool WindowsDrawOwnTitleBars();

// Gives a window that the desktop leaves unframed a title bar of its own across its top: the
// window's title whole (the window widens where a title needs it, now or when it changes) and
// a close button only where closeButton says so; dragging the bar moves the window, and a
// thin outline marks the window's edge. A window laid out by hand has its controls moved down
// by the bar's height and grows by as much; one with a layout keeps that height free above
// it. Call it once the controls are in place, before the window is first shown.
void AddOwnTitleBar(QWidget& window, bool closeButton);

} // namespace desktop
