# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The other program a person types into while the clock speaks up: a full-screen GTK window
with a text area that logs each key it gets ("key NAME") and each change of the keyboard's
focus ("focus in|out") to the file given, one line each.

Like a launcher, it hands out activation tokens for programs it starts: when the file
LOG.want-token appears, it asks the compositor for one (as the focused window, with the last
input's serial) and writes it to LOG.token."""
import os
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402

log_path = sys.argv[1]
log = open(log_path, "a", buffering=1, encoding="utf-8")
window = Gtk.Window(title="Typing full screen")
text = Gtk.TextView()
window.add(text)
window.connect("key-press-event",
               lambda _w, event: log.write("key %s\n" % Gdk.keyval_name(event.keyval)) and False)
window.connect("focus-in-event", lambda *_: log.write("focus in\n") and False)
window.connect("focus-out-event", lambda *_: log.write("focus out\n") and False)
window.connect("destroy", Gtk.main_quit)


def hand_out_token():
    if os.path.exists(log_path + ".want-token"):
        os.remove(log_path + ".want-token")
        context = Gdk.Display.get_default().get_app_launch_context()
        program = Gio.AppInfo.create_from_commandline("tintalex", None,
                                                      Gio.AppInfoCreateFlags.NONE)
        token = context.get_startup_notify_id(program, []) or ""
        with open(log_path + ".token.new", "w", encoding="utf-8") as f:
            f.write(token)
        os.rename(log_path + ".token.new", log_path + ".token")
    return True


GLib.timeout_add(100, hand_out_token)
window.show_all()
window.fullscreen()
Gtk.main()
