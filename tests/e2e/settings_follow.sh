#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Another program's edit of the settings file, saved while the clock runs, is followed and never
# undone: the configuration window opened afterwards shows it, so its unchanged OK keeps it, and
# the engine rings an alarm added by the edit.
source "$(dirname "$0")/common.bash"
need_display "$@"

# A bus of the run's own, for the windows' accessibility bridge.
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } < <(
    dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
stop_bus() { kill "$bus_pid" 2>/dev/null; }
CLEANUP_HOOKS+=(stop_bus)
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/audio.raw
export QT_LOGGING_RULES="tintalex.engine.debug=true"

settings=$XDG_CONFIG_HOME/tintalex/zvq123.ini
mkdir -p "${settings%/*}"
printf '[chimes]\ncarheures= 0\nvolume= 100\n' >"$settings"

"$BIN/tintalex" /START 2>"$WORK/log" &
pid=$!
welcome=$(wait_window 'Welcome / Bienvenue') || fail "no welcome window"

# Saved as editors save: a new file renamed over the old one.
save() {
    printf '%s' "$1" >"$settings.new"
    mv "$settings.new" "$settings"
}
save $'[chimes]\ncarheures=2\nvolume=30\n'
for ((i = 0; i < 100; i++)); do
    grep -q 'zvq123.ini changed: read again' "$WORK/log" && break
    sleep 0.1
done
grep -q 'zvq123.ini changed: read again' "$WORK/log" || fail "the edit was not noticed"
pass "the clock reads the edited file again"

xdotool windowraise "$welcome"
xdotool mousemove --window "$welcome" $((1627 / 15)) $((1747 / 15)) click 1 # Command1
config=$(wait_window 'Configuration...') || fail "the configuration window did not open"
press_in "$config" Return # OK is the default button
wait_window 'Welcome / Bienvenue' >/dev/null || fail "OK did not bring the welcome window back"
grep -qx 'carheures= 2' "$settings" || fail "OK undid carheures: $(tr '\n' ' ' <"$settings")"
grep -qx 'volume= 30' "$settings" || fail "OK undid volume: $(tr '\n' ' ' <"$settings")"
pass "an unchanged OK keeps the edit ($(tr '\n' ' ' <"$settings"))"

welcome=$(wait_window 'Welcome / Bienvenue')
xdotool windowraise "$welcome"
xdotool mousemove --window "$welcome" $((1600 / 15)) $((3660 / 15)) click 1 # Command4, Quit
wait_gone "$pid" 10 || fail "Quit did not end the program"
pass "Quit ends the program"

# The engine, a few seconds before 07:02, with no alarm; an alarm for 07:02 is added by hand.
fake_clock "2026-12-14 07:01:52"
env "${FAKE_CLOCK[@]}" "$BIN/tintalex" 2>>"$WORK/log" &
pid=$!
wait_listening || fail "the engine did not start"
save $'[chimes]\nNomAlarm1=Tea\nHeureAlarm1=7\nMinuteAlarm1=2\nActifAlarm1=1\nMessageAlarm1=1\n'
wait_window 'HORLOBRONZIX  7:2' 30 >/dev/null || fail "the alarm added by hand did not ring"
pass "the engine rings the alarm added by hand"
kill "$pid"
wait_gone "$pid" || fail "the engine did not end"
