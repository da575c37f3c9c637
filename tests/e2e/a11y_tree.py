# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of a11y_tree.sh, whose opening lines tell what they are."""
import subprocess, sys, time

import a11y

binary = sys.argv[1] + "/tintalex"
measuring = sys.argv[2] == "1"
rows = []
program = a11y.start(binary, "/START")


def survey(title, win=None):
    rows.append((title, a11y.survey(win or a11y.window(title))))


def tab_to(name, role=None, limit=40):
    """Tabs until the focus is on `name` (a `role`, if given): the keyboard reaches it."""
    for _ in range(limit):
        obj = a11y.focused()
        if obj.name == name and role in (None, obj.getRoleName()):
            return
        a11y.keys("Tab")
    sys.exit(f"FAIL: Tab never reaches {name!r}")


def menu(timeout=5):
    """The popup menu whose item has the focus, found as a screen reader finds it."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        item = a11y.focused()
        if item.getRoleName() == "menu item":
            return item.parent
        time.sleep(0.2)
    return None


try:
    survey("Welcome / Bienvenue")
    a11y.wait_focus("Configuration...")
    a11y.keys("Return")
    config = a11y.window("Configuration...")
    survey("Configuration...", config)

    field = "Configuration :" if measuring else "Every hour play the following sound :"
    tab_to(field, "text")
    a11y.keys("space")
    popup = menu()
    if popup is None and measuring:
        x, y, w, h = a11y.extents(a11y.focused())
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"])
        a11y.keys("Down")
        popup = menu()
    if popup is None:
        sys.exit("FAIL: Space on a sound field opens no menu a screen reader can read")
    items = [o.name for o in a11y.walk(popup) if o.getRoleName() == "menu item"]
    print("sound-field menu items:", items)
    if not measuring and items != ["Change the sound", "Play the sound"]:
        sys.exit(f"FAIL: the sound-field menu reads {items}")
    survey("sound-field menu", popup)
    if not measuring:
        a11y.wait_focus("Change the sound")
    a11y.keys("Return")
    survey("Choose your sound-file...")
    a11y.keys("Escape")
    a11y.wait_focus(field)
    a11y.keys("Escape")  # Cancel

    a11y.window("Welcome / Bienvenue")
    a11y.keys("alt+d")
    survey("Daily alarms")
    name = "Alarm 1: name"
    if measuring:
        name = "#1"
    tab_to(name)
    a11y.keys("ctrl+a", "BackSpace")
    tab_to("Modify")
    a11y.keys("Return")  # an alarm whose name is cleared asks before it goes
    box = a11y.window("Horlobronzix")
    survey("message box (question)", box)
    a11y.keys("Escape")
    tab_to("Close")
    a11y.keys("Return")

    a11y.window("Welcome / Bienvenue")
    a11y.keys("alt+a")
    survey("About...")
finally:
    program.kill()

print(a11y.table(rows))
if measuring:
    sys.exit(0)
faults = [f"{title}: {len(s['unnamed'])} unnamed, {len(s['unlinked'])} unlinked"
          for title, s in rows if s["unnamed"] or s["unlinked"]]
options = dict((title, s["options"]) for title, s in rows)
if options["Configuration..."] != 3 or options["Choose your sound-file..."] != 2:
    faults.append(f"option buttons heard as such: {options}")
if faults:
    sys.exit("FAIL: " + "; ".join(faults))
print("ok: every window: every control named, every captioned field linked, options heard so")
