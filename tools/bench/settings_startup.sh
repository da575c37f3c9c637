#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the engine with a big settings file: CPU seconds and wall seconds from launch
# until the program goes idle (the engine waiting for its next tick), for each file size, for
# one or more builds side by side.
#
# usage: tools/bench/settings_startup.sh <bin folder> [<other bin folder> ...]
#   MEGABYTES="10 50" sets the file sizes.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/tintalex-startup-bench-XXXXXX")
trap 'kill ${program:-} 2>/dev/null || true; rm -rf "$work"' EXIT

# The settings a user has, then filler sections of keys up to the size: every read at start-up
# must get through them.
make_settings() { # megabytes file
    python3 - "$1" "$2" <<'PY'
import sys
size, path = int(sys.argv[1]) * 1024 * 1024, sys.argv[2]
head = "[chimes]\ncarheures= 2\nsonheures=\nactifs= 0\nlangue= 1\n"
head += "".join(f"NomAlarm{n}=alarm {n}\nHeureAlarm{n}= 7\nMinuteAlarm{n}= {n}\n" for n in range(1, 11))
parts, total, i = [head], len(head), 0
while total < size:
    block = f"[filler{i}]\n" + "".join(f"key{j}={'v' * 90}\n" for j in range(100))
    parts.append(block)
    total += len(block)
    i += 1
open(path, "w").write("".join(parts))
PY
}

# CPU ticks (user + system) of a process.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo -1; }

measure() { # bin file -> "cpu wall"
    local bin=$1 settings=$2 home="$work/home"
    rm -rf "$home" && mkdir -p "$home/config/tintalex" "$home/run" && chmod 700 "$home/run"
    cp "$settings" "$home/config/tintalex/zvq123.ini"
    # An old file, as a user's settings are: a file changed moments ago is read afresh.
    touch -d '1 hour ago' "$home/config/tintalex/zvq123.ini"
    local start last now before quiet=0
    start=$(date +%s.%N)
    env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
        QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$bin/tintalex" 2>/dev/null &
    program=$!
    last=$start before=0
    # Idle once the CPU count has not moved for a second.
    while ((quiet < 20)); do
        sleep 0.05
        now=$(ticks "$program")
        ((now < 0)) && { echo "the program ended" >&2; return 1; }
        if ((now != before)); then
            before=$now last=$(date +%s.%N) quiet=0
        else
            quiet=$((quiet + 1))
        fi
    done
    kill "$program"
    wait "$program" 2>/dev/null || true
    local hz
    hz=$(getconf CLK_TCK)
    awk -v t="$before" -v hz="$hz" -v s="$start" -v l="$last" \
        'BEGIN { printf "%.2f s CPU, %.2f s wall", t / hz, l - s }'
}

for mb in ${MEGABYTES:-10 50}; do
    make_settings "$mb" "$work/settings-$mb.ini"
    for bin in "$@"; do
        echo "$mb MB, $bin: $(measure "$(realpath "$bin")" "$work/settings-$mb.ini")"
    done
done
