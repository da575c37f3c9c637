#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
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
    python3 "$(dirname "$0")/title_bar.py" "$WORK/empty.png" "$1" "$2"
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
