# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca over the welcome window, the daily alarms, the configuration and the sound chooser,
walked by Tab: each field must be spoken by a name that says what and which (never by a symbol
such as "H      M" or "Snd :"), a refused hour must say which field and why, the language
button the language it brings, an hourly choice its place among the three, a quiet-hour list
each new hour, and the chooser must open on a chosen file and name its folder. Arguments: the
program folder, Orca's log."""
import re
import sys
import time

import a11y

bin_dir, log = sys.argv[1], sys.argv[2]
orca = a11y.Orca(log)
faults = []
start = orca.wait_ready()
program = a11y.start(bin_dir + "/tintalex", "/START")


def walk(limit=40):
    """Tabs from the focus round the window back to it; what Orca said meanwhile."""
    said = len(orca.spoken())
    first = a11y.focused()
    for _ in range(limit):
        a11y.keys("Tab")
        time.sleep(0.4)
        now = a11y.focused()
        if now.name == first.name and now.getRoleName() == first.getRoleName():
            break
    orca.heard(r".", len(orca.spoken()) - 1, timeout=2)
    return orca.spoken()[said:]


def expect(lines, what, patterns):
    for pattern in patterns:
        if not any(re.search(pattern, line) for line in lines):
            faults.append(f"{what}: Orca never said /{pattern}/")


try:
    a11y.window("Welcome / Bienvenue")
    a11y.wait_focus("Configuration...")
    # The language button's new caption names the other language: Orca must say the one shown.
    said = len(orca.spoken())
    a11y.keys("alt+f")
    if orca.heard(r"maintenant en français", said, timeout=10) is None:
        faults.append("the switch to French went unspoken")
    said = len(orca.spoken())
    a11y.keys("alt+e")
    if orca.heard(r"now in English", said, timeout=10) is None:
        faults.append("the switch to English went unspoken")
    a11y.keys("alt+d")
    a11y.window("Daily alarms")
    lines = walk()
    expect(lines, "daily alarms", [r"Alarm 1: name", r"Alarm 1, hour", r"Alarm 1, minute",
                                   r"Alarm 1, sound", r"Alarms 1 to 4 shown"])
    for line in lines:
        if re.search(r"\bH +M\b|Snd :", line):
            faults.append(f"daily alarms: a field spoken by its symbol: {line!r}")
    # An hour beyond the clock: the bare box, and Orca says which field and why.
    for _ in range(40):
        if a11y.focused().name == "Alarm 1, hour":
            break
        a11y.keys("Tab")
    said = len(orca.spoken())
    a11y.type_text("24")
    a11y.keys("Tab")
    if orca.heard(r"Alarm 1, hour: type a whole number", said, timeout=10) is None:
        faults.append("daily alarms: a refused hour came without its reason")
    a11y.wait_focus("OK")
    a11y.keys("Return")
    a11y.wait_focus("Alarm 1, hour")
    a11y.keys("alt+F4")
    a11y.window("Welcome / Bienvenue")
    a11y.keys("alt+c")
    a11y.window("Configuration...")
    opened = len(orca.spoken())
    # The quiet hours switched on, the first hour list one step on: Orca must say its new hour.
    for _ in range(40):
        if a11y.focused().name == "Quiet hours, from":
            break
        a11y.keys("Tab")
    a11y.keys("space", "Tab")
    said = len(orca.spoken())
    a11y.keys("Down")
    if orca.heard(r"\b23:00\b", said, timeout=10) is None:
        faults.append("the quiet hours' list changed in silence: Orca said "
                      + repr(orca.spoken()[said:]))
    for _ in range(40):
        if a11y.focused().getRoleName() == "text":
            break
        a11y.keys("Tab")
    # Tab meets the chosen one of the three hourly choices: the first.
    if orca.heard(r"\b1 of 3\b", opened, timeout=10) is None:
        faults.append("the hourly choices never said their place in their group")
    said = len(orca.spoken())
    a11y.keys("space")
    a11y.wait_focus("Change the sound")
    a11y.keys("Return")
    a11y.window("Choose your sound-file...")
    orca.wait_spoken(r"cloche1\.wav|coucou1\.wav", said)
    item = a11y.focused()
    if not item.getState().contains(a11y.pyatspi.STATE_SELECTED):
        faults.append(f"the chooser opens on a file that is not chosen: {a11y.describe(item)}")
    lines = walk()
    expect(lines, "sound chooser", [r"Places, ", r"Folders, /"])
finally:
    program.kill()
    orca.print_said(start)
if faults:
    sys.exit("FAIL: " + "; ".join(faults))
print("ok: Orca names each field of the daily alarms and the chooser by what and which")
