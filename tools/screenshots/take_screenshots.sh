#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the software-centre screenshots from the real program on a private X server: the welcome
# window, the configuration window and the daily-alarms window, each as a PNG of the window
# alone, over settings a new user might have made, drawn at twice the size for sharp pictures on
# high-density screens.
# Usage: take_screenshots.sh <program folder> <output folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/tintalex-screenshots-XXXXXX)
xvfb=""
program=""
cleanup() {
    set +e
    [[ -z $program ]] || { kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; }
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME/tintalex" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/tintalex/zvq123.ini" <<INI
[chimes]
carheures= 0
sonheures=beep
cardemis= 1
sondemis=/usr/lib/tintalex/cloche1.wav
carquarts= 0
sonquarts=beep
actifs= 0
langue= 0
NomAlarm1=Wake up
HeureAlarm1= 7
MinuteAlarm1= 0
ActifAlarm1= 1
MessageAlarm1= 0
SonAlarm1=/usr/lib/tintalex/coucou1.wav
NomAlarm2=Lunch
HeureAlarm2= 12
MinuteAlarm2= 30
ActifAlarm2= 1
MessageAlarm2= 1
SonAlarm2=beep
NomAlarm3=Evening walk
HeureAlarm3= 18
MinuteAlarm3= 15
ActifAlarm3= 0
MessageAlarm3= 1
SonAlarm3=/usr/lib/tintalex/cloche1.wav
INI

# A private X server on the first free display; its number comes back through a pipe.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
display=$(cat "$work/display")
export DISPLAY=:$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 SDL_AUDIODRIVER=dummy

window() { # title -> id, waiting up to 30 s
    for ((i = 0; i < 300; i++)); do
        xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 && return 0
        sleep 0.1
    done
    echo "no window titled $1" >&2
    return 1
}
shoot() { # window id, file name: the window's own pixels once it has painted
    sleep 1
    xwd -silent -id "$1" | convert xwd:- -strip "$out/$2"
    echo "$out/$2"
}

"$bin/tintalex" /START &
program=$!
welcome=$(window "Welcome / Bienvenue")
shoot "$welcome" welcome.png
xdotool windowfocus --sync "$welcome"
xdotool key --clearmodifiers alt+d
shoot "$(window "Daily alarms")" dailyalarms.png
kill "$program"
wait "$program" 2>/dev/null || true

"$bin/tintalex" /SETUP &
program=$!
shoot "$(window "Configuration...")" configuration.png
