#!/bin/bash
# The real tintalex in engine mode (no switch) a few seconds before a full hour, its clock set
# by libfaketime and its sound written by SDL's disk driver: the strokes of twelve o'clock are
# counted in the samples and their spacing measured in them, for the bell and for the cuckoo.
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
    strokes, and returns the samples."""
    root = os.path.join(work, name)
    env, raw = engine_home(root, f"carheures= {carheures}\n", fake_start)
    proc, log = start_engine(bin_dir, root, env)
    # The disk driver writes one mixed buffer at a time while the stream is open, silence
    # included: when the file stops growing, the stream has closed.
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
    return data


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
    data = run_engine(name, carheures, fake_start)
    found = onsets(data, int(RATE * interval_ms / 2000))
    # Each stroke is placed at its own sample, so the spacing is measured in the stream's
    # samples, the first stroke included: the disk driver writes them at a pace of its own,
    # which a real device does not share.
    spacings = [(b - a) * 1000 / RATE for a, b in zip(found, found[1:])]
    mean = sum(spacings) / len(spacings) if spacings else 0
    ok = len(found) == strokes and all(abs(s - interval_ms) <= 2 for s in spacings)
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
