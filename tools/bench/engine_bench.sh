#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The running chime engine over several minutes, beside a bare Qt event loop with one
# 2-second timer: CPU seconds a minute, peak memory, wake-ups a second, and whether an audio
# stream is open while the clock is quiet. The run starts 30 s before a full hour (under
# faketime), so it also shows the stream opening for the strokes and closing after them.
#
# usage: tools/bench/engine_bench.sh <bin folder> [minutes] [real] [x11]
#   minutes: default 5; "real" runs on the real clock instead, without libfaketime's hooks on
#   every clock call (the idle figures then come out cleaner; a chime only sounds when the run
#   happens to cross a full hour). "x11" runs both on a private X server through Qt's xcb
#   platform, where the engine listens for the stop keys, instead of offscreen.
set -euo pipefail

bin=$(realpath "${1:?bin folder}")
minutes=${2:-5}
clock=${3:-fake}
platform=${4:-offscreen}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d /tmp/tintalex-bench-XXXXXX)
trap 'kill ${engine:-} ${baseline:-} ${xserver:-} 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work"/{config,run,home} && chmod 700 "$work/run"

# shellcheck disable=SC2046
g++ -O2 -fPIC -o "$work/baseline" "$here/engine_baseline.cpp" $(pkg-config --cflags --libs Qt6Widgets)

start="$(date +%F) $(date +%H):59:30"
# Preloaded directly (not through the faketime command, which forks) so $! is the program.
fakelib=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
faked=(LD_PRELOAD="$fakelib" FAKETIME="@$start" FAKETIME_DONT_FAKE_MONOTONIC=1)
[[ $clock == real ]] && faked=()
display=()
if [[ $platform == x11 ]]; then
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xserver=$!
    for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
    display=(DISPLAY=":$(cat "$work/display")")
    platform=xcb
fi
run() {
    env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM="$platform" ${display[@]+"${display[@]}"} \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
        ${faked[@]+"${faked[@]}"} "${@:2}" \
        2>"$work/$1.err" &
}
run engine "$bin/tintalex"; engine=$!
run baseline "$work/baseline"; baseline=$!
sleep 1

# One line a second for each process: elapsed seconds, CPU time (ns) and context switches of
# all its threads, resident memory (kB), whether SDL's audio thread runs, size of the disk
# audio file, context switches of the main thread alone (where the ticks run).
sample() { # pid name
    local pid=$1 name=$2 cpu switches rss audio size main
    cpu=$(cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}')
    switches=$(cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ {s += $2} END {print s}')
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    audio=$(grep -lq '^SDLAudio' /proc/"$pid"/task/*/comm 2>/dev/null && echo 1 || echo 0)
    size=$(stat -c %s "$work/$name.raw" 2>/dev/null || echo 0)
    main=$(awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/task/$pid/status")
    echo "$SECONDS $cpu $switches $rss $audio $size $main" >>"$work/$name.log"
}
SECONDS=0
end=$((minutes * 60))
while ((SECONDS < end)); do
    for p in engine baseline; do
        pid=${!p}
        kill -0 "$pid" 2>/dev/null || { echo "$p ended early" >&2; exit 1; }
        sample "$pid" "$p"
    done
    sleep 1
done
for p in engine baseline; do
    awk '/VmHWM/ {print $2}' "/proc/${!p}/status" >"$work/$p.hwm"
done

python3 - "$work" "$minutes" "$clock" "$platform" <<'PY'
import sys
work, minutes, clock, platform = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
ns = 1e9

def report(name):
    rows = [list(map(int, l.split())) for l in open(f"{work}/{name}.log")]
    hwm = int(open(f"{work}/{name}.hwm").read())
    t0, t1 = rows[0][0], rows[-1][0]
    cpu = (rows[-1][1] - rows[0][1]) / ns
    # Open: SDL's audio thread runs, or the disk file grew during that second.
    opened = [r[0] for i, r in enumerate(rows)
              if r[4] or (i and r[5] > rows[i - 1][5])]
    quiet = [(a, b) for a, b in zip(rows, rows[1:]) if not (a[4] or b[4] or b[5] > a[5])]
    q_secs = sum(b[0] - a[0] for a, b in quiet)
    q_wakes = sum(b[2] - a[2] for a, b in quiet)
    q_cpu = sum(b[1] - a[1] for a, b in quiet) / ns
    q_main = sum(b[6] - a[6] for a, b in quiet)
    span = f"{min(opened)}-{max(opened)} s" if opened else "never"
    print(f"{name:9s} CPU {cpu / ((t1 - t0) / 60):.4f} s/min over {t1 - t0} s | "
          f"quiet: CPU {q_cpu / max(q_secs, 1) * 60:.4f} s/min, "
          f"wake-ups {q_wakes / max(q_secs, 1):.2f}/s over {q_secs} s, main thread "
          f"{q_main / max(q_secs / 2, 1):.2f} per 2-s tick | "
          f"peak RSS {hwm / 1024:.1f} MiB | audio stream open {len(opened)} s ({span}), "
          f"open at the end: {'YES' if rows[-1][4] else 'no'}")

print(f"{minutes} min, {platform}, " + ("real clock" if clock == "real" else
                                        "faked start at hh:59:30 (a full hour strikes 30 s in)"))
report("engine")
report("baseline")
PY
