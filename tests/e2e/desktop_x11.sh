#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a real X11 window manager (xfwm4; others listed in TINTALEX_E2E_WMS,
# e.g. "xfwm4 mutter kwin"): the welcome window's frame offers no minimise or maximise and
# the window stays out of the task bar, and an alarm box survives keys typed right after it
# appears while a person can still answer it a moment later.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

mkdir -p "$XDG_CONFIG_HOME/tintalex"
printf '[chimes]\nNomAlarm1=Tea\nHeureAlarm1= 7\nMinuteAlarm1= 31\nActifAlarm1= 1\nMessageAlarm1= 1\nSonAlarm1=beep\n' \
    >"$XDG_CONFIG_HOME/tintalex/zvq123.ini"

box_shown() { xdotool search --onlyvisible --name '^HORLOBRONZIX  7:31$' >/dev/null 2>&1; }

for wm in ${TINTALEX_E2E_WMS:-xfwm4}; do
    x11_start "$wm"

    "$BIN/tintalex" /START 2>>"$WORK/program.log" &
    pid=$!
    welcome=$(wait_window 'Welcome / Bienvenue' 60) || fail "$wm: no welcome window"
    sleep 0.5 # the window manager sets its allowed actions once it manages the window
    actions=$(xprop -id "$welcome" _NET_WM_ALLOWED_ACTIONS)
    if grep -E 'MINIMIZE|MAXIMIZE' <<<"$actions"; then
        fail "$wm: the welcome window can be minimised or maximised"
    fi
    xprop -id "$welcome" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
        fail "$wm: the welcome window is in the task bar"
    pass "$wm: the welcome window has no minimise or maximise and no task-bar entry"
    kill "$pid"
    wait_gone "$pid" || fail "$wm: the program did not end"

    # The engine, a few seconds before a 07:31 alarm with a message.
    fake_clock "2026-12-14 07:30:57"
    env "${FAKE_CLOCK[@]}" "$BIN/tintalex" 2>>"$WORK/program.log" &
    pid=$!
    box=$(wait_window 'HORLOBRONZIX  7:31' 60) || fail "$wm: no alarm box"
    # Someone typing into another program presses Enter, Space and Escape just then.
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return space Escape
    sleep 1.5
    box_shown || fail "$wm: a keystroke dismissed the alarm box unseen"
    pass "$wm: keys typed as the alarm box appears do not dismiss it"
    xdotool key --clearmodifiers Return o
    sleep 0.5
    box_shown || fail "$wm: keys typed on dismissed the alarm box unseen"
    pass "$wm: keys typed on do not dismiss the alarm box"
    # A person clicks the box (not a button), then presses Enter.
    xdotool mousemove --window "$box" 5 5 click 1
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    for ((i = 0; i < 50; i++)); do box_shown || break; sleep 0.1; done
    box_shown && fail "$wm: the alarm box ignores a person's click and Enter"
    pass "$wm: once clicked, Enter answers the alarm box"
    kill "$pid"
    wait_gone "$pid" || fail "$wm: the engine did not end"
    desktop_cleanup
done
