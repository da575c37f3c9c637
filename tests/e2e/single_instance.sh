#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start while the clock runs shows the "already running" box and ends, leaving the
# first one running; with only the chimes running, that one opens its welcome window; /STOP run
# again and again with only the windows open shows one "not running" box at a time.
source "$(dirname "$0")/common.bash"
need_display
export SDL_AUDIODRIVER=dummy

"$BIN/tintalex" &
first=$!
# The first instance holds its lock once the lock file is there.
for ((i = 0; i < 300; i++)); do
    compgen -G "$XDG_RUNTIME_DIR/tintalex-*.lock" >/dev/null && break
    sleep 0.1
done
sleep 0.5
kill -0 "$first" || fail "the engine did not keep running"
xdotool search --onlyvisible --name . >/dev/null 2>&1 && fail "engine mode shows a window"

(cd / && exec "$BIN/tintalex" /START) &
second=$!
win=$(wait_window '!!') || fail "no box titled !!"
# The running clock, with only its chimes, opens its welcome window: the way back to its
# windows where the panel shows no bell. The second start opens none of its own.
welcome=$(wait_window 'Welcome / Bienvenue') || fail "the running clock opened no welcome window"
[[ $(xdotool getwindowpid "$welcome") == "$first" ]] || fail "the welcome window is not the clock's"
[[ $(xdotool search --onlyvisible --name '^Welcome / Bienvenue$' | wc -l) -eq 1 ]] ||
    fail "more than one welcome window"
press_in "$win" Return
wait_gone "$second" || fail "the second start did not end after its box"
kill -0 "$first" || fail "the first instance was disturbed"
pass "second start: box, then the end; the first runs on and opens its welcome window"

# Ended as at a log-out, with its welcome window open: a window that has no close button does
# not hold it.
kill "$first"
wait_gone "$first" 10 || fail "SIGTERM did not end the clock while its welcome window was open"
# Once the first has gone, a new start is the only one again.
"$BIN/tintalex" &
again=$!
sleep 1
kill -0 "$again" || fail "a start after the first ended was refused"
kill "$again"
wait_gone "$again" 10 || fail "SIGTERM did not end the clock"
pass "the lock goes with its process"

# The stop keys' command pressed again and again with only the welcome window open.
"$BIN/tintalex" /START &
windows=$!
wait_window 'Welcome / Bienvenue' >/dev/null || fail "/START opened no window"
stops=()
for ((i = 0; i < 6; i++)); do
    "$BIN/tintalex" /STOP &
    stops+=($!)
    sleep 0.3
done
wait_window '!!' >/dev/null || fail "/STOP showed no box"
sleep 1
boxes=$(xdotool search --onlyvisible --name '^!!$' 2>/dev/null | wc -l)
[[ $boxes -eq 1 ]] || fail "6 times /STOP: $boxes boxes titled !!, one wanted"
kill "${stops[@]}" "$windows" 2>/dev/null || true
pass "6 times /STOP with only the windows open: one box"
