#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The bell shows in a panel that comes after the clock, as at log-on, where the clock may
# start before the desktop's panel: a stand-in StatusNotifierWatcher with a host appears on the
# session bus a few seconds after the engine started, and the clock's bell registers with it.
#
# usage: panel_late.sh <bin folder>   (TINTALEX_TEST_TOOLS: where panel_standin is)
source "$(dirname "$0")/common.bash"
need_display
tools=${TINTALEX_TEST_TOOLS:?where panel_standin is}
export SDL_AUDIODRIVER=dummy

bus_address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 \
    --address="unix:path=$WORK/bus" 3>"$WORK/bus.pid")
bus_pid=$(cat "$WORK/bus.pid")
stop_bus() { kill "$bus_pid" 2>/dev/null || true; }
CLEANUP_HOOKS+=(stop_bus)
export DBUS_SESSION_BUS_ADDRESS=$bus_address

fake_clock "2026-12-15 10:20:00"
QT_LOGGING_RULES="tintalex.desktop.debug=true" env "${FAKE_CLOCK[@]}" "$BIN/tintalex" \
    2>"$WORK/program.log" &
clock=$!
wait_listening || fail "the clock did not start"
sleep 3
kill -0 "$clock" || fail "the clock ended"

"$tools/panel_standin" "$WORK/panel.txt" &
for ((i = 0; i < 200; i++)); do
    [[ -s $WORK/panel.txt ]] && break
    sleep 0.1
done
[[ -s $WORK/panel.txt ]] || {
    cat "$WORK/program.log" >&2
    fail "no bell registered with the panel that came later"
}
pass "the bell registers with a panel that comes after the clock: $(cat "$WORK/panel.txt")"
