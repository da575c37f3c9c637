// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace desktop {

// Runs found() once, in the main thread and while context lives, as soon as the session has a
// panel that takes icons: a system tray on X11 at the time of asking, or a StatusNotifierWatcher
// with a host (KDE Plasma, GNOME with the AppIndicator extension), at once or whenever one
// comes later, as a panel started after the program at log-on does. Qt looks for the watcher
// once, when its first panel icon is made, and never again: the icon is made only after this.
// The watcher is asked on the session bus's thread; a bus that never answers leaves found()
// unrun.
void whenAPanelTakesIcons(const QObject* context, std::function<void()> found);

} // namespace desktop
