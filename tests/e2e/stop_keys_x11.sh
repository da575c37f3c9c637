#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a real X11 window manager: Ctrl+F11 held brings the running clock's stop question and
# never reaches the focused program; `tintalex /STOP` brings it too; a second start brings the
# running clock's windows forward.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
x11_start xfwm4
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

# A program with the focus that writes down every key it is given.
xev -event keyboard -name keyreader >"$WORK/keys.log" 2>&1 &
reader=$(wait_window keyreader) || fail "no key reader window"
xdotool windowactivate --sync "$reader" 2>/dev/null || xdotool windowfocus "$reader"

# Far from any chime: a strike would hold the engine's next look at the keys for a minute.
fake_clock "2026-12-14 10:20:00"
env "${FAKE_CLOCK[@]}" "$BIN/tintalex" &
clock=$!
wait_listening || fail "the clock did not start listening"

# Held until the question shows; xdotool lets go of the keys when it ends.
xdotool keydown ctrl+F11 sleep 8 keyup ctrl+F11 &
typist=$!
question=$(wait_window Horlobronzix 20) || fail "held Ctrl+F11 brought no stop question"
wait "$typist" 2>/dev/null || true
xdotool key --window "$reader" a 2>/dev/null || true
sleep 0.5
grep -q 'F11' "$WORK/keys.log" && fail "F11 reached the focused program"
grep -q 'Control_L' "$WORK/keys.log" || echo "note: the key reader saw no Ctrl either" >&2
pass "held Ctrl+F11: the stop question, and no F11 for the focused program"
press_in "$question" Escape # No: the clock runs on
wait_gone_window() {
    for ((i = 0; i < 100; i++)); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
wait_gone_window Horlobronzix || fail "the question stayed after No"
kill -0 "$clock" || fail "the clock ended after No"

"$BIN/tintalex" /STOP || fail "/STOP failed"
question=$(wait_window Horlobronzix 20) || fail "/STOP brought no stop question"
sleep 1.5 # the question ignores keys for its first second, so only a person answers it
press_in "$question" Return # Yes: the welcome window opens
welcome=$(wait_window 'Welcome / Bienvenue') || fail "Yes opened no welcome window"
pass "/STOP: the stop question; Yes opens the welcome window"

# Cover the welcome window, then start again: it comes forward, and the box says why.
xdotool windowactivate --sync "$reader" 2>/dev/null || true
xdotool windowraise "$reader"
"$BIN/tintalex" /START &
second=$!
box=$(wait_window '!!') || fail "no box titled !!"
# Bottom to top, as decimal ids.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' |
    while read -r id; do printf '%d\n' "$id"; done)
w=$(grep -nx "$welcome" <<<"$stacking" | cut -d: -f1)
r=$(grep -nx "$reader" <<<"$stacking" | cut -d: -f1)
[[ -n $w && -n $r && $w -gt $r ]] || fail "the welcome window stayed under the covering window ($w, $r)"
press_in "$box" Return
wait_gone "$second" || fail "the second start did not end after its box"
pass "a second start brings the running clock's welcome window forward"
