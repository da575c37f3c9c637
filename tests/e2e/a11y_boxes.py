# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The boxes that come unbidden, as a person who cannot see meets them while typing into another
program: an alarm's box and the stop question. Orca must speak each within two seconds of its
coming, the keyboard must stay with the program in use meanwhile, and once the person has gone
to the box (Alt+Tab) Return or Space answers it. Arguments: the program folder, Orca's log, the
settings file."""
import os
import re
import subprocess
import sys
import time

import a11y
from fake_clock import fake_clock_env

SPOKEN_WITHIN = 2.0
bin_dir, log = sys.argv[1], sys.argv[2]
work = os.environ["WORK"]
orca = a11y.Orca(log)
faults = []
start = orca.wait_ready()

typing_log = os.path.join(work, "typing.log")
here = os.path.dirname(os.path.abspath(__file__))
typing = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "typing_window.py"), typing_log])


def typed():
    try:
        with open(typing_log, encoding="utf-8") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def wait_typed(line, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if line in typed():
            return
        time.sleep(0.2)
    sys.exit(f"FAIL: the typing window never logged {line!r}: {typed()}")


def announced(what, title, pattern, since):
    """Waits for the box; checks Orca spoke it in time and the keyboard stayed where it was.
    The box comes when Orca learns that it shows; it is spoken when Orca's speech starts."""
    focus_lines = len(typed())
    box = a11y.window(title)
    if orca.heard(pattern, since, timeout=10) is None:
        faults.append(f"{what} never spoken")
        took = None
    else:
        shown = orca.moment(rf"showing for \[alert \| {re.escape(title)}\]")
        said = orca.moment(rf"SPEECH OUTPUT: '.*{pattern}")
        took = said - shown if shown is not None and said is not None else None
        print(f"{what}: Orca said /{pattern}/ "
              + (f"{took:.3f} s after it showed" if took is not None else "at no known time"))
        if took is None or not 0 <= took <= SPOKEN_WITHIN:
            faults.append(f"{what} not spoken within {SPOKEN_WITHIN} s of its showing")
    a11y.type_text("ab")
    later = typed()[focus_lines:]
    if "focus out" in later or "key b" not in later:
        faults.append(f"{what} took the keyboard from the program in use: {later}")
    return box


def answered_by(key, title, what):
    """Alt+Tab to the box, once Orca has said it and its first second is over, then `key`: the
    box must go."""
    time.sleep(1.5)
    a11y.keys("alt+Tab")
    time.sleep(0.5)
    a11y.keys(key)
    deadline = time.time() + 10
    while time.time() < deadline:
        if not any(w.name == title and a11y.showing(w) for w in a11y.children(a11y.application())):
            return
        time.sleep(0.2)
    faults.append(f"{key} on the {what} the person went to did not answer it")


env = fake_clock_env("2027-01-04 07:29:54")
program = a11y.start(os.path.join(bin_dir, "tintalex"), env=env)
try:
    wait_typed("focus in")
    a11y.application()
    alarm_title = "HORLOBRONZIX  7:30"
    announced("the alarm's box", alarm_title, r"Take the pills", len(orca.spoken()))
    answered_by("Return", alarm_title, "alarm's box")

    a11y.keys("ctrl+a")  # back in the typing window after the box went
    said = len(orca.spoken())
    subprocess.run([os.path.join(bin_dir, "tintalex"), "/STOP"], env=dict(os.environ, **env),
                   timeout=30, check=True)
    announced("the stop question", "Horlobronzix", r"Stop Horlobronzix", said)
    answered_by("space", "Horlobronzix", "stop question")
    a11y.window("Welcome / Bienvenue")
finally:
    program.kill()
    typing.kill()
    orca.print_said(start)
if faults:
    sys.exit("FAIL: " + "; ".join(faults))
print("ok: Orca speaks both unbidden boxes in time, the keyboard stays put, and keys answer a "
      "box the person went to")
