#!/bin/bash
# The real tintalex in engine mode through real sound servers, a private PulseAudio and a
# private PipeWire, each with a null sink recorded from its monitor with the server's own dating
# of every frame (sink_recorder.py), the engine's clock set by libfaketime a fixed offset from
# the real one. Checks what a listener would hear on each:
#   - hours (bell and cuckoo) struck by engines started at phases spread over the 2-second
#     tick: twelve strokes each, every one heard within 10 ms of its moment (k intervals after
#     the hour), no hole inside any stroke; a half-hour and an alarm sound on second 0 of
#     their minute;
#   - each server frozen (PulseAudio: or its sink suspended) over the hour and let go 20 s
#     later: nothing plays late;
#   - each server killed during the strokes and started again: the next strokes sound.
# Prints the figures (every sound's error against its moment, gaps, holes). Timing is judged
# only when the machine is not overloaded (load average at most twice its cores); moments and
# holes through PulseAudio only: PipeWire's are printed, and there the engine's stream must never run dry at
# the server (pipewire-pulse's own report). On an overloaded machine the run ends skipped
# (status 77) when nothing else failed: its timing was not checked. TINTALEX_SOUND_HOURS sets
# the hours a server (5; more for measuring).
#
# usage: sound_server.sh <bin folder>
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
for tool in pulseaudio parec pactl pipewire wireplumber pipewire-pulse dbus-daemon; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is missing (scripts/setup-debian.sh)"; exit 1; }
done
work=$(mktemp -d /tmp/tintalex-sound-XXXXXX)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$(realpath "$0")")
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here timeout 560 python3 "$here/sound_server.py" "$bin" "$work"
