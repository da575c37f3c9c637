#!/usr/bin/env bash
# The real program on a Wayland compositor that leaves window frames to its clients (headless
# Weston, as GNOME's mutter does): the program sees that and draws its own title bars, with the
# buttons the design gives each window and no others. Read from screenshots: the welcome
# window's bar carries its title and no button; the configuration window's, a close button at
# its right end and nothing where a minimise or maximise button would sit. TINTALEX_E2E_SHOTS
# names a folder to keep the screenshots in.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"

weston_start
shots=${TINTALEX_E2E_SHOTS:-$WORK/shots}
mkdir -p "$shots"
# The desktop as it is once its shell has drawn the background: two shots alike below the panel.
below_panel() { convert "$1" -crop 1280x760+0+40 rgb:- | md5sum; }
for ((i = 0; i < 30; i++)); do
    weston_screenshot "$WORK/empty.png" || fail "no screenshot from weston"
    now=$(below_panel "$WORK/empty.png")
    [[ $now == "${before:-}" ]] && break
    before=$now
    sleep 0.5
done

# Usage: check_bar SHOT WHAT. The window is what differs from the empty desktop below its
# panel; WHAT says what its title bar must hold. Prints the window's size.
check_bar() {
    python3 - "$WORK/empty.png" "$1" "$2" <<'PY'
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
PY
}

for entry in "/START:no buttons" "/SETUP:close only"; do
    arg=${entry%%:*}
    log=$WORK/program${arg//\//-}.log
    start_group env QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy \
        QT_LOGGING_RULES="tintalex.desktop.debug=true" "$BIN/tintalex" "$arg" >"$log" 2>&1
    program=$STARTED_PID
    for ((i = 0; i < 300; i++)); do
        grep -q "the compositor leaves window frames to the program" "$log" && break
        sleep 0.1
    done
    grep -q "the compositor leaves window frames to the program" "$log" || {
        cat "$log" >&2
        fail "$arg: the program did not see that Weston leaves the frames to it"
    }
    sleep 2
    shot=$shots/weston${arg//\//-}.png
    weston_screenshot "$shot" || fail "no screenshot from weston"
    size=$(check_bar "$shot" "${entry#*:}") ||
        fail "$arg: the title bar is not as designed: $size ($shot)"
    stop_group "$program"
    pass "$arg: own title bar with ${entry#*:} ($size)"
done
