# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of a11y_keyboard.sh, whose opening lines tell what they are."""
import sys, time

import a11y

binary, ini = sys.argv[1] + "/tintalex", sys.argv[2]
program = a11y.start(binary, "/START")


def tab_to(name, role, limit=40):
    for _ in range(limit):
        obj = a11y.focused()
        if obj.name == name and obj.getRoleName() == role:
            return obj
        a11y.keys("Tab")
    sys.exit(f"FAIL: Tab never reaches the {role} {name!r}")


def settings():
    with open(ini, encoding="utf-8", errors="replace") as f:
        return f.read()


def choose_by_menu(field, change, chooser):
    """Opens the field's menu with Space, takes its first item `change`, works the chooser."""
    a11y.keys("space")
    a11y.wait_focus(change)
    a11y.keys("Return")
    a11y.window("Choose your sound-file...")
    chooser()
    a11y.keys("Return")  # OK, the default button
    a11y.wait_focus(field)


def bell():
    # The file list has the focus, on its first file: typing a name's start selects the file.
    deadline = time.time() + 10
    while a11y.focused().getRoleName() != "list item" and time.time() < deadline:
        time.sleep(0.2)
    a11y.type_text("cloche")
    a11y.wait_focus("cloche1.wav")


try:
    a11y.wait_focus("Configuration...")
    a11y.keys("Return")
    a11y.window("Configuration...")
    tab_to("Chime every hour", "radio button")
    a11y.keys("Down")  # the option below it, in the same group
    option = a11y.wait_focus("Every hour play the following sound :")
    if not option.getState().contains(a11y.pyatspi.STATE_CHECKED):
        sys.exit("FAIL: the arrow moved the focus but did not choose the hourly sound option")
    field = "Every hour play the following sound :"
    tab_to(field, "text")
    choose_by_menu(field, "Change the sound", bell)
    text = a11y.shown_text(a11y.focused())
    if not text.endswith("/cloche1.wav"):
        sys.exit(f"FAIL: the hourly sound field holds {text!r}")
    a11y.keys("Return")  # OK, the default button
    a11y.window("Welcome / Bienvenue")
    stored = settings()
    if "carheures= 1\n" not in stored or "sonheures=" + sys.argv[1] + "/cloche1.wav\n" not in stored:
        sys.exit("FAIL: the bell was not stored as the hourly sound:\n" + stored)
    print("ok: the bell is the hourly sound, chosen with the keyboard alone")

    a11y.wait_focus("Configuration...")
    a11y.keys("alt+d")
    a11y.window("Daily alarms")
    tab_to("Alarms 1 to 4 shown", "scroll bar")
    a11y.keys("End")  # the last four alarms
    tab_to("Alarm 10: name", "text")
    a11y.type_text("Keys")
    a11y.keys("Tab")
    a11y.wait_focus("Alarm 10, hour")
    a11y.type_text("21")
    a11y.keys("Tab")
    a11y.wait_focus("Alarm 10, minute")
    a11y.type_text("45")
    a11y.keys("Tab")
    a11y.wait_focus("Display a message-box")
    a11y.keys("space", "Tab")
    a11y.wait_focus("Active alarme")
    a11y.keys("space", "Tab")
    a11y.wait_focus("Alarm 10, sound")
    # The daily alarms' menu keeps its design's French in every language.
    choose_by_menu("Alarm 10, sound", "Changer le son", lambda: a11y.keys("alt+b"))  # System Beep
    a11y.keys("Tab")
    a11y.wait_focus("Modify")
    a11y.keys("Return")
    deadline = time.time() + 10
    wanted = ["NomAlarm10=Keys\n", "HeureAlarm10= 21\n", "MinuteAlarm10= 45\n",
              "SonAlarm10=beep\n", "MessageAlarm10= 1\n", "ActifAlarm10= 1\n"]
    while time.time() < deadline and not all(w in settings() for w in wanted):
        time.sleep(0.2)
    missing = [w.strip() for w in wanted if w not in settings()]
    if missing:
        sys.exit(f"FAIL: alarm 10 was not stored: {missing} missing from\n{settings()}")
    print("ok: alarm 10 is set with the keyboard alone")
finally:
    program.kill()
