#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The welcome window and the About window of the real program: About opens beside the hub,
# Start leaves it open while the engine runs, its OK brings a fresh welcome window back, and
# Quit ends everything.
source "$(dirname "$0")/common.bash"
need_display

# Clicks at a point of a window's client area given in twips, as the designs place controls.
# Both windows open centred, so the one clicked is raised first.
click_twips() {
    xdotool windowraise "$1"
    xdotool mousemove --window "$1" $(($2 / 15)) $(($3 / 15)) click 1
}
welcome_visible() { xdotool search --onlyvisible --name '^Welcome / Bienvenue$' >/dev/null 2>&1; }

"$BIN/tintalex" /START &
pid=$!
welcome=$(wait_window 'Welcome / Bienvenue') || fail "no welcome window"
pass "the welcome window shows"

click_twips "$welcome" 1600 3180 # Command3, About
about=$(wait_window 'About...') || fail "About did not open"
welcome_visible || fail "the welcome window closed when About opened"
pass "About opens beside the welcome window"

click_twips "$welcome" 1600 2220 # Command2, Start
for ((i = 0; i < 50; i++)); do welcome_visible || break; sleep 0.1; done
welcome_visible && fail "Start left the welcome window"
kill -0 "$pid" || fail "the program ended on Start"
xdotool search --onlyvisible --name '^About...$' >/dev/null || fail "Start closed About"
pass "Start: the welcome window goes, the engine runs, About stays"

press_in "$about" Return # OK is the default button
welcome=$(wait_window 'Welcome / Bienvenue') || fail "OK did not bring the welcome window back"
for ((i = 0; i < 50; i++)); do
    xdotool search --onlyvisible --name '^About...$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^About...$' >/dev/null 2>&1 && fail "About stayed after OK"
pass "OK: the welcome window comes back and About goes"

click_twips "$welcome" 1600 3660 # Command4, Quit
wait_gone "$pid" 5 || fail "Quit did not end the program"
pass "Quit ends the program with the engine running"
