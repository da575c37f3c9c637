#!/bin/bash
# The real tintalex in engine mode (no switch) a few seconds before a full hour, its clock set
# by libfaketime and its sound written by SDL's disk driver: the strokes of twelve o'clock are
# counted in the samples and their spacing measured, for the bell and for the cuckoo.
#
# usage: engine_strikes.sh <bin folder>
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$(dirname "$(realpath "$0")") python3 - "$bin" "$work" <<'PY'
import os, signal, subprocess, sys, time

from engine_home import engine_home, exit_if_ended, start_engine

bin_dir, work = sys.argv[1], sys.argv[2]
RATE, FRAME = 44100, 4  # the device's stream: 44.1 kHz, 16-bit stereo


def run_engine(name, carheures, fake_start):
    """Starts the engine at fake_start, waits until its audio stream has closed after the
    strokes, and returns the samples and when each part of them was written."""
    root = os.path.join(work, name)
    env, raw = engine_home(root, f"carheures= {carheures}\n", fake_start)
    proc, log = start_engine(bin_dir, root, env)
    # The disk driver writes one mixed buffer at a time while the stream is open, silence
    # included, but not at exactly real speed: its frame count is no clock. When the file grew
    # is, so that is noted as it happens.
    growth, deadline = [], time.monotonic() + 60
    try:
        while True:
            exit_if_ended(name, proc, log)
            now = time.monotonic()
            if now > deadline:
                sys.exit(f"{name}: no sound, or the stream never closed")
            size = os.path.getsize(raw) if os.path.exists(raw) else 0
            if size and (not growth or size != growth[-1][1]):
                growth.append((now, size))
            elif growth and now - growth[-1][0] > 1.5:
                break  # the stream has closed
            time.sleep(0.002)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
    with open(raw, "rb") as f:
        data = f.read()
    return data, growth


def written_at(growth, frame):
    """When the driver reached this frame: the file grows a few buffers at a time, so the
    time is interpolated between the two sizes seen on either side of it."""
    at = frame * FRAME
    for (t0, s0), (t1, s1) in zip(growth, growth[1:]):
        if s0 <= at < s1:
            return t0 + (t1 - t0) * (at - s0) / (s1 - s0)
    raise ValueError("frame outside the stream")


def onsets(data, min_gap_frames):
    """Every stroke starts the same sound from its beginning, so the bytes that follow the
    first sound in the stream recur exactly at each later stroke."""
    first = (len(data) - len(data.lstrip(b"\0"))) // FRAME
    if first * FRAME >= len(data):
        return []
    pattern = data[first * FRAME:(first + 2048) * FRAME]
    found, at = [], first * FRAME
    while at >= 0:
        if at % FRAME == 0 and (not found or at // FRAME - found[-1] >= min_gap_frames):
            found.append(at // FRAME)
        at = data.find(pattern, at + FRAME)
    return found


def check(name, carheures, interval_ms, fake_start, strokes):
    data, growth = run_engine(name, carheures, fake_start)
    found = onsets(data, int(RATE * interval_ms / 2000))
    # The first stroke opened the stream and waited for it, so spacing counts from the
    # second. A stroke starts on a buffer boundary, up to one buffer (23 ms) after it was
    # asked for: one spacing may be off by that much, their mean over ten by a tenth of it.
    times = [written_at(growth, f) * 1000 for f in found[1:]]
    spacings = [b - a for a, b in zip(times, times[1:])]
    mean = (times[-1] - times[0]) / len(spacings) if spacings else 0
    ok = (len(found) == strokes and abs(mean - interval_ms) <= 5
          and all(abs(s - interval_ms) <= 30 for s in spacings))
    print(f"{name}: {len(found)} strokes (want {strokes}), mean spacing {mean:.1f} ms "
          f"(want {interval_ms}), single spacings {min(spacings, default=0):.0f} to "
          f"{max(spacings, default=0):.0f} ms: {'ok' if ok else 'FAIL'}")
    return ok


results = [
    check("bell", 0, 1420, "2026-12-13 11:59:57", 12),
    check("cuckoo", 2, 750, "2026-12-13 23:59:57", 12),
]
sys.exit(0 if all(results) else 1)
PY
