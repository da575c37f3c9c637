"""The program a person is busy in when a box comes: a full-screen GTK window with a text entry
that writes each key it receives, and each change of its keyboard focus, to a log.

usage: python3 other_program.py LOG"""
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

log = open(sys.argv[1], "a", buffering=1, encoding="utf-8")


def note(what):
    log.write(f"{time.time():.3f}\t{what}\n")
    return False


window = Gtk.Window(title="Other program")
layout = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
layout.pack_start(Gtk.Label(label="Another program, typed into"), True, True, 0)
layout.pack_start(Gtk.Entry(), False, False, 0)
window.add(layout)
window.connect("key-press-event", lambda _, event: note("key\t" + Gdk.keyval_name(event.keyval)))
window.connect("focus-in-event", lambda *_: note("focus-in"))
window.connect("focus-out-event", lambda *_: note("focus-out"))
window.connect("destroy", Gtk.main_quit)
window.fullscreen()
window.show_all()
Gtk.main()
