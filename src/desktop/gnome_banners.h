// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace desktop {

// Whether the session is GNOME's: XDG_CURRENT_DESKTOP names it among its desktops. Another
// desktop's leftover GNOME settings must not be taken for this one's.
bool OnGnomeDesktop();

// Whether GNOME's notification banners are switched off (GNOME's Do Not Disturb). False where
// GNOME's notification settings are not installed. Kept apart from the Qt sources because
// GLib's headers and Qt's keywords do not mix.
bool GnomeBannersOff();

} // namespace desktop
