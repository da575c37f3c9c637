# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether a screenshot of desktop_weston.sh shows a window whose title bar holds what it should."""
import re, subprocess, sys

def pixels(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          check=True).stdout
    # The header, then the pixels, which may begin with a byte that reads as a blank.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
    width, height, body = int(header[1]), int(header[2]), data[header.end():]
    return width, height, lambda x, y: body[3 * (y * width + x):3 * (y * width + x) + 3]

empty_path, shot_path, what = sys.argv[1:]
width, height, empty = pixels(empty_path)
_, _, shot = pixels(shot_path)
# Below the panel, whose clock changes on its own.
changed = [(x, y) for y in range(40, height) for x in range(width) if shot(x, y) != empty(x, y)]
if not changed:
    sys.exit("FAIL: no window on the screenshot")
left, right = min(x for x, _ in changed), max(x for x, _ in changed)
top = min(y for _, y in changed)
w = right - left + 1


def colours(x0, x1):
    """The colours in the bar's middle rows between x0 and x1 of the window."""
    return {shot(left + x, top + y) for x in range(x0, x1) for y in range(4, 14)}


if what == "no buttons":
    # Both ends plain (the stand-in frame puts three buttons at the right), the title between.
    ok = len(colours(4, 30)) == len(colours(w - 30, w - 4)) == 1
    ok = ok and len(colours(int(0.3 * w), int(0.7 * w))) > 1
elif what == "close only":
    # A button at the right end, and nothing where a maximise or minimise button would sit.
    ok = len(colours(int(0.62 * w), int(0.88 * w))) == 1 and len(colours(w - 26, w - 4)) > 1
else:
    sys.exit("FAIL: unknown check " + what)
print(f"{w}x{max(y for _, y in changed) - top + 1} at {left},{top}; colours left end "
      f"{len(colours(4, 30))}, middle {len(colours(int(0.3 * w), int(0.7 * w)))}, right "
      f"{len(colours(int(0.62 * w), int(0.88 * w)))}, right end {len(colours(w - 30, w - 4))}")
sys.exit(0 if ok else 1)
