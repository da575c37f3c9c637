// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace desktop {

// GNOME's custom keyboard shortcuts (Settings → Keyboard → Custom Shortcuts), which run a
// command on keys the user chose: the way to the clock's stop question on a GNOME that gives
// programs no global shortcut of their own. Kept apart from the Qt sources because GLib's
// headers and Qt's keywords do not mix.

// Whether the session is GNOME's (XDG_CURRENT_DESKTOP names it) and GNOME's shortcut settings
// are installed, so that a shortcut added there is one GNOME will run.
bool GnomeShortcutsOffered();

// Arguments joined into one command line that GNOME's parser (and a POSIX shell) splits back
// into exactly these arguments: an argument with blanks, quotes or other special signs is
// quoted, a plain one is left as it is so the line reads as the user would type it.
std::string CommandLine(const std::vector<std::string>& arguments);

struct GnomeShortcut {
    std::string name; // as GNOME's settings list it
    std::string command; // a command line, see CommandLine
    std::string binding; // in GTK's accelerator form, e.g. "<Control>F11"
};

enum class GnomeShortcutResult {
    Added, // a new entry at the end of the user's custom shortcuts
    Updated, // our entry, or one running the same command, was there and now holds shortcut
    NotOffered, // GNOME's shortcut settings are not installed
    NotWritable, // the settings are locked or refused the values
};

// The name of a custom shortcut of the user's that already runs another command on the keys
// of shortcut (as GNOME reads them: <Control>, <Ctrl> and <Primary> alike, letter case aside);
// empty when they are free there. GNOME runs only one of two entries on the same keys, so one
// added beside it would leave one of the two dead.
std::string GnomeShortcutHolding(const GnomeShortcut& shortcut);

// Adds shortcut to the user's custom shortcuts without touching the others. The program's own
// entry is reused on a later call, as is an entry the user made for the same command, so
// asking twice never makes two.
GnomeShortcutResult AddGnomeShortcut(const GnomeShortcut& shortcut);

} // namespace desktop
