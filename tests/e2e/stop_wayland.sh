#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# On a Wayland compositor (headless sway) with a Wayland-native terminal in front:
# `tintalex /STOP` brings the running clock's stop question, and the clock opens no X
# connection. sway offers no global shortcuts to programs, so this is the way there.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
sway_start
shots=${TINTALEX_E2E_SHOTS:-}

bg_as_user foot sleep 600
[[ -n $(sway_wait_window 'sleep 600' 30 || sway_wait_window foot 5) ]] || fail "no terminal"

clock_env=(QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy DISPLAY="$SWAY_X_DISPLAY"
    QT_LOGGING_RULES=tintalex.keys=true)

# With no clock running, /STOP says so and ends.
bg_as_user "${clock_env[@]}" "$DESKTOP_BIN/tintalex" /STOP
sway_wait_window '!!' 30 >/dev/null || fail "/STOP with no clock said nothing"
sleep 1.5 # boxes ignore keys for their first second
sway_key Return
wait_gone "$STARTED_PID" 20 || fail "/STOP with no clock did not end after its box"
pass "/STOP with no clock running: a box says so"
# Far from any chime: a strike would hold the engine's next look at the keys for a minute.
fake_clock "2026-12-14 10:20:00"
bg_as_user "${clock_env[@]}" "${FAKE_CLOCK[@]}" "$DESKTOP_BIN/tintalex" 2>"$WORK/clock.log"
wait_listening "$DESKTOP_RUN" || fail "the clock did not start listening"
sleep 1
grep -qi 'grab\|x display\|polling' "$WORK/clock.log" && fail "the clock went to X on Wayland"
focused=$(sway_tree | jq -r '[recurse(.nodes[]?, .floating_nodes[]?) | select(.focused)][0].app_id')
[[ $focused == foot ]] || fail "the terminal does not have the focus ($focused)"

as_user "${clock_env[@]}" "$DESKTOP_BIN/tintalex" /STOP || fail "/STOP failed"
sway_wait_window Horlobronzix 20 >/dev/null || fail "/STOP brought no stop question"
[[ -n $shots ]] && sway_screenshot "$shots/stop-question-sway.png"
pass "/STOP with a Wayland terminal in front: the stop question"

# Keys typed on after the question came, for the program that had the focus, answer nothing.
sleep 1.5
sway_key Return
sleep 1
sway_wait_window Horlobronzix 1 >/dev/null || fail "a key typed on answered the stop question"
pass "keys typed on do not answer the stop question"
# The person brings it forward (the terminal, then the question) and presses Enter: Yes is its
# default button.
as_user swaymsg '[app_id="foot"] focus' >/dev/null
as_user swaymsg '[title="^Horlobronzix$"] focus' >/dev/null
sway_key Return
sway_wait_window 'Welcome / Bienvenue' 20 >/dev/null || fail "Yes opened no welcome window"
pass "Yes: the welcome window"
