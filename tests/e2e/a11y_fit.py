# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every window of the program on the screen at one size and scale, as the window manager places
it: the welcome window, configuration, the sound chooser, the daily alarms and About, each
reached from the keyboard. Each window's frame, read from the X server (the window manager's
frame window, not the program's word), must lie inside the screen. Arguments: the program
folder, the screen's width and height, the scale."""
import re
import subprocess
import sys
import time

import a11y

bin_dir, width, height, scale = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
faults = []
program = a11y.start(bin_dir + "/tintalex", "/START", env={"QT_SCALE_FACTOR": scale})


def x11(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def frame_of(window):
    """The window manager's frame around a client window: its ancestor just under the root."""
    while True:
        tree = x11("xwininfo", "-id", window, "-tree")
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree)
        if not parent or "(the root window)" in x11("xwininfo", "-id", parent.group(1)):
            return window
        window = parent.group(1)


def placed(title, timeout=30):
    """The frame of the shown window titled `title`: x, y, width, height on the screen."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = x11("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$").split()
        if found:
            time.sleep(1)  # the window manager's last move
            info = x11("xwininfo", "-id", frame_of(found[0]))
            x, y, w, h = (int(re.search(rf"{key}:\s+(-?\d+)", info).group(1)) for key in
                          ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
            return x, y, w, h
        time.sleep(0.2)
    sys.exit(f"FAIL: no window {title!r} at {scale}x on {width}x{height}")


def check(title):
    x, y, w, h = placed(title)
    inside = x >= 0 and y >= 0 and x + w <= width and y + h <= height
    print(f"{width}x{height} at {scale}x: {title}: {w}x{h} at {x},{y}: "
          + ("inside" if inside else "OFF THE SCREEN"))
    if not inside:
        faults.append(f"{title} at {scale}x on {width}x{height}")


try:
    check("Welcome / Bienvenue")
    a11y.wait_focus("Configuration...")
    a11y.keys("Return")
    check("Configuration...")
    for _ in range(40):
        if a11y.focused().getRoleName() == "text":
            break
        a11y.keys("Tab")
    a11y.keys("space")
    a11y.wait_focus("Change the sound")
    a11y.keys("Return")
    check("Choose your sound-file...")
    a11y.keys("Escape")
    a11y.keys("Escape")
    a11y.window("Welcome / Bienvenue")
    a11y.keys("alt+d")
    check("Daily alarms")
    a11y.keys("alt+F4")
    a11y.window("Welcome / Bienvenue")
    a11y.keys("alt+a")
    check("About...")
finally:
    program.kill()
if faults:
    sys.exit("FAIL: windows that leave the screen: " + "; ".join(faults))
print(f"ok: every window fits on {width}x{height} at {scale}x")
