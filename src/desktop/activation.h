// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

class QWindow;

namespace desktop {

// The activation token this process's launcher handed it, taken out of the environment so no
// window of this process spends it: a later start passes it on to the running instance. On
// Wayland a launcher's startup-notification id serves when it gave no token. Empty when there
// was none.
std::string takeLaunchActivationToken();

// Runs bringForward, whose windows ask for the keyboard's focus, with the desktop's leave to
// give it: activationToken, which a launcher gave a later start. A Wayland compositor
// activates a window only with such a token; with none (or one it no longer honours) it marks
// the window as waiting for the person instead. Without a token on GNOME, mutter is first asked
// for one of its own, and bringForward runs once it answers, as the event loop turns: what it
// touches must still be there then. Elsewhere the window manager decides as always, and this
// only runs bringForward.
void activateWith(const std::string& activationToken, const std::function<void()>& bringForward);

// Marks window as waiting for the person where the desktop keeps no window above the others
// (Wayland): a task-bar entry that asks to be seen, without taking the keyboard's focus.
void demandAttention(QWindow& window);

} // namespace desktop
