#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's alarm box, its 07:00 strike heard at a real sound server's sink and a /START
# window, with the session bus frozen at each moment of the engine's life, under X11 (Xvfb) and
# Wayland (headless sway): bus_freeze.py says how. Needs root, to run the sessions as a user of
# their own.
#
# usage: bus_freeze.sh <bin folder> [case...]
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
shift
[[ $(id -u) -eq 0 ]] || { echo "FAIL: the sessions' own user needs root to be made"; exit 1; }
for tool in Xvfb sway swaymsg xdotool pulseaudio pactl dbus-daemon gdbus; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is missing (scripts/setup-debian.sh)"; exit 1; }
done
work=$(mktemp -d /tmp/tintalex-busfreeze-XXXXXX)
trap 'rm -rf "$work"' EXIT
PYTHONDONTWRITEBYTECODE=1 timeout 400 python3 "$(dirname "$(realpath "$0")")/bus_freeze.py" \
    "$bin" "$work" "$@"
