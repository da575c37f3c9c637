# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's windows as assistive technologies meet them: the tree on the accessibility bus,
read with pyatspi (Debian's /usr/bin/python3 has the binding), and the keys a person without a
mouse presses, sent with xdotool. The caller runs a display with a window manager, a session bus
and the accessibility bus (tests/e2e/a11y_*.sh)."""

import os
import re
import subprocess
import time

import pyatspi
from gi.repository import Atspi, GLib

APPLICATION = "TINTALEX"
# Fields: what a person types into or chooses from.
FIELD_ROLES = {"text", "entry", "password text", "combo box", "slider", "list", "list box",
               "tree", "tree table", "table", "spin button", "scroll bar"}
# What shows a caption that may stand beside a field.
CAPTION_ROLES = {"label", "check box", "radio button"}
FRAME_ROLES = {"panel", "grouping", "filler", "frame", "dialog", "window"}


def start(binary, *args, env=None):
    """The program, with Qt's accessibility on, its standard error in the run's folder."""
    full = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy", **(env or {}))
    log = open(os.path.join(os.environ.get("WORK", "/tmp"), "program.log"), "ab")
    return subprocess.Popen([binary, *args], env=full, stderr=log)


def keys(*names):
    """Presses keys in the focused window, one after the other (xdotool names)."""
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.25)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    time.sleep(0.25)


def states(obj):
    return obj.getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def children(obj):
    try:
        return [c for c in obj if c is not None]
    except Exception:  # an object gone while it was read
        return []


def walk(obj):
    yield obj
    for child in children(obj):
        yield from walk(child)


def application(timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app.name == APPLICATION:
                return app
        time.sleep(0.2)
    raise SystemExit(f"FAIL: no {APPLICATION} on the accessibility bus")


def window(title, timeout=30):
    """The program's shown top-level window titled exactly `title`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for win in children(application()):
            if win.name == title and showing(win):
                return win
        time.sleep(0.2)
    raise SystemExit(f"FAIL: no window {title!r} on the accessibility bus")


_focus_events = []


def _on_focus(event):
    if event.detail1:
        _focus_events.append(event.source)


# Popup menus are no child of any window on the bus (Qt leaves popups out of the tree): like a
# screen reader, the focus is followed by its events, and the tree only finds what had it first.
_listener = Atspi.EventListener.new(_on_focus)
_listener.register("object:state-changed:focused")


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def focused(timeout=10):
    """The object that has the keyboard's focus, once something has it."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        pump()
        while _focus_events:
            obj = _focus_events[-1]
            try:
                if states(obj).contains(pyatspi.STATE_FOCUSED):
                    return obj
            except Exception:  # gone
                pass
            _focus_events.pop()
        for win in children(application()):
            for obj in walk(win):
                if states(obj).contains(pyatspi.STATE_FOCUSED) and obj.getRoleName() != "frame":
                    return obj
        time.sleep(0.1)
    raise SystemExit("FAIL: nothing has the keyboard's focus")


def wait_focus(name, timeout=10):
    """Waits until the focused object is called `name`; returns it."""
    deadline = time.time() + timeout
    obj = None
    while time.time() < deadline:
        obj = focused()
        if obj.name == name:
            return obj
        time.sleep(0.1)
    raise SystemExit(f"FAIL: the focus is on {describe(obj)}, not on {name!r}")


def describe(obj):
    return f"{obj.getRoleName()} {obj.name!r}" if obj is not None else "nothing"


def extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def own_values(obj):
    """What a field shows or offers: its text, or the items of its list."""
    try:
        text = obj.queryText()
        return {text.getText(0, text.characterCount)}
    except NotImplementedError:
        pass
    return {child.name for child in walk(obj) if child is not obj
            and child.getRoleName() in ("list item", "menu item", "table cell")}


def shown_text(obj):
    return next(iter(own_values(obj)), None)


def plain(caption):
    return caption.replace("&", "").strip()


def labels_of(obj):
    found = []
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            found += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return found


def symbolic(text):
    """A caption or name of letters and abbreviations alone ("H      M", "Snd :", "#1"): no word
    a person would hear as telling what a field is."""
    return not any(len(word) > 3 for word in re.findall(r"[^\W\d_]+", text))


def stands_beside(caption, field):
    """A caption just left of the field on its row, or just above it, starting where it starts."""
    cx, cy, cw, ch = extents(caption)
    fx, fy, fw, fh = extents(field)
    row = fy <= cy + ch / 2 <= fy + fh or cy <= fy + fh / 2 <= cy + ch
    left = fx - 24 <= cx + cw <= fx + 4 and row
    above = abs(cx - fx) <= 4 and fy - 10 <= cy + ch <= fy + 8
    return left or above


def gap(caption, field):
    """How far the caption's end stands from the field's start, across or down."""
    cx, cy, cw, ch = extents(caption)
    fx, fy, _, _ = extents(field)
    return min(abs(fx - (cx + cw)), abs(fy - (cy + ch)))


def survey(win):
    """Counts what a person who cannot see meets in a window: controls without a name of their
    own (none, their frame's, or the value they show), fields whose caption beside them neither
    labels nor names them, and the option buttons heard as such."""
    objects = [o for o in walk(win) if o is not win and showing(o)]
    frames = {}
    for obj in objects:
        for child in children(obj):
            frames[id(child)] = obj
    unnamed, unlinked, options = [], [], 0
    # A caption is a few words; a credit line or a title may stand beside a field by chance.
    captions = [o for o in objects if o.getRoleName() in CAPTION_ROLES and plain(o.name)
                and (o.getRoleName() != "label" or len(plain(o.name)) <= 20)]
    for obj in objects:
        role = obj.getRoleName()
        if role == "radio button":
            options += 1
        control = states(obj).contains(pyatspi.STATE_FOCUSABLE) or role == "image"
        if not control or role in ("list item", "table cell", "tree item"):
            continue
        name = plain(obj.name)
        parent = frames.get(id(obj))
        borrowed = parent is not None and parent.getRoleName() in FRAME_ROLES \
            and name == plain(parent.name)
        linked = [t for t in labels_of(obj) if t.getRoleName() not in FRAME_ROLES and t.name]
        if role == "combo box":
            # Qt names a drop-down list after its current item on Linux: only a linked label
            # tells what the list is.
            if not linked:
                unnamed.append(describe(obj))
        elif not name or borrowed or (role in FIELD_ROLES and (name in own_values(obj)
                                                              or symbolic(name))):
            unnamed.append(describe(obj))
        if role not in FIELD_ROLES:
            continue
        # The caption is the nearest beside the field; a symbol there ("Snd :") is no caption
        # to link, and the field's own name says what it is.
        beside = sorted((c for c in captions if c is not obj and stands_beside(c, obj)),
                        key=lambda c: gap(c, obj))[:1]
        beside = [c for c in beside if not symbolic(plain(c.name))]
        if beside and not linked and not any(plain(c.name) == name for c in beside):
            unlinked.append(describe(obj))
    return {"unnamed": unnamed, "unlinked": unlinked, "options": options}


def table(rows):
    """The survey of each window as a table; rows are (window, survey)."""
    lines = [f"{'window':<28} {'unnamed controls':>16} {'unlinked fields':>15} "
             f"{'option buttons':>14}"]
    for title, s in rows:
        lines.append(f"{title:<28} {len(s['unnamed']):>16} {len(s['unlinked']):>15} "
                     f"{s['options']:>14}")
        for kind in ("unnamed", "unlinked"):
            for what in s[kind]:
                lines.append(f"    {kind}: {what}")
    return "\n".join(lines)


class Orca:
    """What Orca says, read from its debug log (a11y_orca_start), one utterance a line."""

    def __init__(self, log):
        self.log = log

    def spoken(self):
        return [m.group(1) for m in
                re.finditer(r"SPEECH OUTPUT: '(.*?)'(?:[{ ]|$)", self._read(), re.M)]

    def print_said(self, since):
        """Prints what Orca said after its first `since` lines, for the run's log."""
        print("Orca said:")
        for line in self.spoken()[since:]:
            print("   ", line)

    def wait_ready(self, timeout=60):
        """Waits for Orca's welcome; returns how many lines it has said."""
        deadline = time.time() + timeout
        while time.time() < deadline and not self.spoken():
            time.sleep(0.5)
        if not self.spoken():
            raise SystemExit("FAIL: Orca said nothing at all (see orca.log)")
        return len(self.spoken())

    def _read(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def moment(self, pattern):
        """When Orca logged its first line matching pattern, in seconds of its day, or None."""
        for m in re.finditer(r"^(\d\d):(\d\d):(\d\d\.\d+) - (.*)$", self._read(), re.M):
            if re.search(pattern, m.group(4)):
                return int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
        return None

    def heard(self, pattern, since, timeout=40):
        """Waits until a line said after the first `since` matches pattern; the seconds it
        took, or None."""
        began = time.time()
        while time.time() - began < timeout:
            if any(re.search(pattern, line) for line in self.spoken()[since:]):
                return time.time() - began
            # Orca's log reaches the file in blocks: a key that does nothing makes it write on.
            keys("shift")
            time.sleep(0.2)
        return None

    def wait_spoken(self, pattern, since, timeout=40):
        if self.heard(pattern, since, timeout) is None:
            raise SystemExit(f"FAIL: Orca never said /{pattern}/; it said:\n"
                             + "\n".join(self.spoken()[since:]))
