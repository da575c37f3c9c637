# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of a11y_orca.sh, whose opening lines tell what they are."""
import re, sys, time

import a11y

binary, log, measuring = sys.argv[1], sys.argv[2], sys.argv[3] == "1"


orca = a11y.Orca(log)
spoken, wait_spoken = orca.spoken, orca.wait_spoken
start = orca.wait_ready()
program = a11y.start(binary + "/tintalex", "/SETUP")
try:
    a11y.window("Configuration...")
    wait_spoken(r"Configuration", start)
    first = a11y.focused()
    for _ in range(40):
        said = len(spoken())
        a11y.keys("Tab")
        # Orca echoes the key at once and speaks the control a moment later: wait for that,
        # and a moment more for the rest of what it says of it.
        deadline = time.time() + 10
        while time.time() < deadline and not [line for line in spoken()[said:]
                                              if line.strip() != "tab"]:
            time.sleep(0.1)
        time.sleep(0.5)
        if a11y.focused().name == first.name:
            break
    walked = spoken()[start:]
    # Each field is spoken by its caption together with what it is (the hourly sound field and
    # its option button share a caption: the role tells them apart).
    fields = [("Every hour play the following sound :", "text"),
              ("Every half-hour play the following sound :", "text"),
              ("Quiet hours, from, 22:00", "combo box"), ("to, 07:00", "combo box"),
              ("Volume :", "slider")]
    missing = [f"{caption} ({role})" for caption, role in fields
               if not any(re.search(rf"(^|\W){re.escape(caption)}\W.*\b{role}\b", line)
                          for line in walked)]
    count = len(spoken())
    if measuring:
        sys.exit(0)
    tab = 0
    while a11y.focused().name != fields[0][0] or a11y.focused().getRoleName() != "text":
        a11y.keys("Tab")
        tab += 1
        if tab > 40:
            sys.exit("FAIL: Tab never reaches the hourly sound field")
    a11y.keys("space")
    wait_spoken(r"Change the sound", count)
    a11y.keys("Down")
    wait_spoken(r"Play the sound", count)
    a11y.keys("Escape")
    time.sleep(1)
finally:
    program.kill()
    orca.print_said(start)
if missing:
    sys.exit(f"FAIL: fields Orca did not name by their caption: {missing}")
print("ok: Orca names every field of the configuration window by its caption and reads the "
      "sound-field menu")
