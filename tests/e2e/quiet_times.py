# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of quiet_times.sh, whose opening lines tell what they are."""
import math, os, sys

from engine_home import Engine, end, engine_home, played
from notification_bus import bus_with_notifications
from onsets import RATE, left_channel, onsets, sound_samples

bin_dir, tools, work = sys.argv[1:4]
# The engine starts 3 s before the hour; a chime it plays starts within a few seconds of it.
SILENT_WAIT = 20
bell = sound_samples(os.path.join(bin_dir, "cloche1.wav"))


def stroke_starts(data):
    """When each bell stroke starts, in seconds."""
    return [round(start / RATE, 2) for start in onsets(left_channel(data), bell)]


def run_engine(name, keys, fake_start, bus=None, silent=False):
    """Runs the engine from fake_start with these [chimes] keys and returns what it played:
    for SILENT_WAIT seconds when silence is expected, else until its stream has closed."""
    root = os.path.join(work, name)
    env, raw = engine_home(root, keys, fake_start)
    helpers = []
    if bus is not None:
        address, _, helpers = bus_with_notifications(tools, root, bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    try:
        with Engine(bin_dir, root, env) as engine:
            return played(raw, engine, silent_for=SILENT_WAIT if silent else None)
    finally:
        for helper in helpers:
            end(helper)


def peak(data):
    samples = memoryview(data).cast("h") if len(data) % 2 == 0 else []
    return max((abs(s) for s in samples), default=0)


results = []


def check(what, ok, detail):
    print(f"{what}: {detail}: {'ok' if ok else 'FAIL'}")
    results.append(ok)


quiet = "carheures= 0\ncalmedebut= 22\ncalmefin= 7\n"

night = run_engine("night", quiet, "2026-12-15 22:59:57", silent=True)
check("23:00 in quiet hours 22-7", peak(night) == 0, f"peak {peak(night)}")

morning = run_engine("morning", quiet, "2026-12-15 06:59:57")
starts = stroke_starts(morning)
check("07:00 after quiet hours 22-7", len(starts) == 7, f"strokes at {starts} s (want 7)")

inhibited = run_engine("inhibited", "carheures= 0\n", "2026-12-15 07:59:57", bus=True,
                       silent=True)
check("08:00, notifications inhibited", peak(inhibited) == 0, f"peak {peak(inhibited)}")

allowed = run_engine("allowed", "carheures= 0\n", "2026-12-15 00:59:57", bus=False)
starts = stroke_starts(allowed)
check("01:00, notifications not inhibited", len(starts) == 1, f"strokes at {starts} s (want 1)")

half = run_engine("half", "carheures= 0\nvolume= 50\n", "2026-12-15 00:59:57")
full_peak, half_peak = peak(allowed), peak(half)
ratio_db = 20 * math.log10(half_peak / full_peak) if full_peak and half_peak else -math.inf
check("volume 50 %", abs(ratio_db + 6.02) <= 1,
      f"peak {half_peak} against {full_peak} at 100 %: {ratio_db:+.2f} dB (want -6 dB)")

sys.exit(0 if all(results) else 1)
