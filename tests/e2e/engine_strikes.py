# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of engine_strikes.sh, whose opening lines tell what they are."""
import os, sys

from engine_home import Engine, engine_home, played
from onsets import gaps_ms, left_channel, onsets, sound_samples

bin_dir, work = sys.argv[1], sys.argv[2]


def check(name, carheures, sound_file, interval_ms, fake_start, strokes):
    root = os.path.join(work, name)
    env, raw = engine_home(root, f"carheures= {carheures}\n", fake_start)
    with Engine(bin_dir, root, env) as engine:
        data = played(raw, engine)
    found = onsets(left_channel(data), sound_samples(os.path.join(bin_dir, sound_file)))
    # Each stroke is placed at its own sample, so the spacing is measured in the stream's
    # samples, the first stroke included: the disk driver writes them at a pace of its own,
    # which a real device does not share.
    spacings = gaps_ms(found)
    mean = sum(spacings) / len(spacings) if spacings else 0
    ok = len(found) == strokes and all(abs(s - interval_ms) <= 2 for s in spacings)
    print(f"{name}: {len(found)} strokes (want {strokes}), mean spacing {mean:.1f} ms "
          f"(want {interval_ms}), single spacings {min(spacings, default=0):.0f} to "
          f"{max(spacings, default=0):.0f} ms: {'ok' if ok else 'FAIL'}")
    return ok


results = [
    check("bell", 0, "cloche1.wav", 1420, "2026-12-13 11:59:57", 12),
    check("cuckoo", 2, "coucou1.wav", 750, "2026-12-13 23:59:57", 12),
]
sys.exit(0 if all(results) else 1)
