# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two real engines strike seven o'clock on an X server, one of them while a client of the
same user connects to its channel for later starts and closes again, as fast as it can, from
before the hour to after the strike. Both strikes are counted in what the disk driver wrote;
the flooded engine's memory is read from the kernel and held against the quiet one's.

usage: channel_flood.py <bin folder> <work folder>"""
import glob
import multiprocessing
import os
import socket
import sys
import time

from engine_home import Engine, engine_home, played
from onsets import gaps_ms, left_channel, onsets, sound_samples

BELL_MS, STROKES = 1420, 7
# The engines start HOUR_IN seconds before seven; the flood begins FLOOD_LEAD seconds before
# the hour and lasts until the strike has ended.
START, HOUR_IN, FLOOD_LEAD = "2026-12-14 06:59:50", 10, 4
# Memory the flood may leave behind, beyond what the quiet engine holds after its strike.
KEPT_MB = 4


def flood(path, seconds, answer):
    """Connects to path and closes at once, over and over; puts how many times it tried and
    how many connections it made into answer."""
    tried = made = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as peer:
            peer.setblocking(False)
            try:
                peer.connect(path)
                made += 1
            except (BlockingIOError, ConnectionRefusedError, FileNotFoundError):
                pass
        tried += 1
    answer.put((tried, made))


def rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def sanitized(pid):
    """Whether the process runs under AddressSanitizer, whose allocator holds on to what the
    program frees by design, so that its memory tells nothing of the program's."""
    with open(f"/proc/{pid}/maps", encoding="ascii", errors="replace") as f:
        return "libasan" in f.read()


def strokes_in(raw, engine, bin_dir):
    """The strokes the stream holds, once it has closed, and whether they are the strike."""
    found = onsets(left_channel(played(raw, engine)),
                   sound_samples(os.path.join(bin_dir, "cloche1.wav")))
    spacings = gaps_ms(found)
    whole = len(found) == STROKES and all(abs(s - BELL_MS) <= 2 for s in spacings)
    cut = "strike ended after" in engine.said()
    return len(found), spacings, whole and not cut


def main(bin_dir, work):
    display = {name: os.environ[name] for name in ("DISPLAY", "XAUTHORITY") if name in os.environ}
    homes = {}
    for name in ("quiet", "flooded"):
        root = os.path.join(work, name)
        env, raw = engine_home(root, "carheures= 0\n", START, QT_QPA_PLATFORM="xcb",
                               QT_LOGGING_RULES="tintalex.engine.debug=true", **display)
        homes[name] = (root, env, raw)
    with Engine(bin_dir, *homes["quiet"][:2]) as quiet, \
            Engine(bin_dir, *homes["flooded"][:2]) as flooded:
        flood_at = time.monotonic() + HOUR_IN - FLOOD_LEAD
        sockets = []
        while not sockets and time.monotonic() < flood_at - 1:
            flooded.exit_if_ended()
            time.sleep(0.1)
            sockets = glob.glob(os.path.join(homes["flooded"][0], "run", "tintalex-*.socket"))
        if not sockets:
            sys.exit("flood: the engine never listened for later starts")
        # Settled, and still before the flood.
        time.sleep(flood_at - 0.5 - time.monotonic())
        start_mb = rss_mb(flooded.proc.pid)
        time.sleep(flood_at - time.monotonic())
        answer = multiprocessing.Queue()
        seconds = FLOOD_LEAD + STROKES * BELL_MS / 1000 + 1
        client = multiprocessing.Process(target=flood, args=(sockets[0], seconds, answer))
        client.start()
        tried, made = answer.get()
        client.join()
        peak_mb = rss_mb(flooded.proc.pid)
        results = {name: strokes_in(homes[name][2], engine, bin_dir)
                   for name, engine in (("quiet", quiet), ("flooded", flooded))}
        # The objects a flood leaves are freed once the event loop comes round to them.
        time.sleep(2)
        end_mb, quiet_mb = rss_mb(flooded.proc.pid), rss_mb(quiet.proc.pid)
        judged = not sanitized(flooded.proc.pid)

    ok = True
    for name, (count, spacings, whole) in results.items():
        print(f"{name}: {count} strokes (want {STROKES}), spacings "
              f"{min(spacings, default=0):.0f} to {max(spacings, default=0):.0f} ms "
              f"(want {BELL_MS}): {'ok' if whole else 'FAIL'}")
        ok = ok and whole
    kept = end_mb <= quiet_mb + KEPT_MB or not judged
    verdict = ("ok" if kept else "FAIL") if judged else "not judged under AddressSanitizer"
    print(f"flood: {tried} connections tried, {made} made, in {seconds:.1f} s; flooded engine's "
          f"RSS {start_mb:.1f} MB before, {peak_mb:.1f} MB after the flood, {end_mb:.1f} MB "
          f"after the strike; the quiet engine's {quiet_mb:.1f} MB: {verdict}")
    return 0 if ok and kept else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
