#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a native Wayland client of a real compositor (headless sway, run by an
# ordinary user): its windows open with their titles, and an alarm with a message reaches the
# desktop's notification service as well as its box. TINTALEX_E2E_SHOTS names a folder to keep
# the screenshots in.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"

sway_start
notes=$DESKTOP_HOME/notifications
notification_standin "$notes"
shots=${TINTALEX_E2E_SHOTS:-}
[[ -n $shots ]] && mkdir -p "$shots"

run_program() {
    bg_as_user QT_QPA_PLATFORM=wayland "$@" "$DESKTOP_BIN/tintalex" "${args[@]}" \
        >>"$DESKTOP_HOME/program.log" 2>&1
    program=$STARTED_PID
}

keep_shot() { [[ -z $shots ]] || sway_screenshot "$shots/sway-$1.png"; }

# Each window opens with its title on the compositor, whole in the tree (the compositor's own
# title bar shows what the tree holds).
for entry in "/START:Welcome / Bienvenue" "/SETUP:Configuration..." "/ABOUT:About..."; do
    args=("${entry%%:*}")
    title=${entry#*:}
    run_program
    node=$(sway_wait_window "$title" 60) || {
        cat "$DESKTOP_HOME/program.log" >&2
        fail "no window titled '$title' for ${args[0]}"
    }
    sleep 0.5
    keep_shot "${args[0]#/}"
    stop_group "$program"
    pass "${args[0]} opens '$title' ($(jq -r '"\(.rect.width)x\(.rect.height)"' <<<"$node"))"
done
# Moving a window is the compositor's business on Wayland: no complaint about it.
if grep -i -E 'does not support|not supported' "$DESKTOP_HOME/program.log"; then
    fail "the program asked the compositor for something it cannot do"
fi

# An alarm at 07:31 with a message, the engine started a few seconds before.
mkdir -p "$DESKTOP_HOME/config/tintalex"
printf '[chimes]\nNomAlarm1=Tea & cake\nHeureAlarm1= 7\nMinuteAlarm1= 31\nActifAlarm1= 1\nMessageAlarm1= 1\nSonAlarm1=beep\n' \
    >"$DESKTOP_HOME/config/tintalex/zvq123.ini"
chown -R "$DESKTOP_USER:" "$DESKTOP_HOME/config"
args=()
fake_clock "2026-12-14 07:30:56"
run_program "${FAKE_CLOCK[@]}" SDL_AUDIODRIVER=dummy
sway_wait_window "HORLOBRONZIX  7:31" 60 >/dev/null || {
    cat "$DESKTOP_HOME/program.log" >&2
    fail "no alarm box"
}
pass "the alarm box shows with its title"
# Until the record's line is there, whole: the stand-in may be writing it.
expected=$(printf 'notify\tHorlobronzix\tHORLOBRONZIX  7:31\tTea &amp; cake')
for ((i = 0; i < 100; i++)); do
    cut -f1,3-5 "$notes" | grep -qxF "$expected" && break
    sleep 0.1
done
cut -f1,3-5 "$notes" | grep -qxF "$expected" || {
    cat "$notes" >&2
    fail "no notification for the alarm"
}
pass "the alarm reaches the notification service"
sleep 0.5
keep_shot alarm
stop_group "$program"
