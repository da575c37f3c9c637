#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real tintalex in engine mode through real sound servers, PulseAudio and PipeWire in
# several set-ups, what each sink plays recorded and dated frame by frame: sound_check.py says
# what is checked.
#
# usage: sound_server.sh <bin folder>
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
for tool in pulseaudio parec pactl pipewire wireplumber pipewire-pulse dbus-daemon; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is missing (scripts/setup-debian.sh)"; exit 1; }
done
work=$(mktemp -d /tmp/tintalex-sound-XXXXXX)
trap 'rm -rf "$work"' EXIT
PYTHONDONTWRITEBYTECODE=1 timeout 570 python3 "$(dirname "$(realpath "$0")")/sound_check.py" \
    "$bin" "$work"
