# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""summer_time.sh: the engine's hours and alarms across the changes of summer time."""
import datetime
import os
import sys
import time

from engine_home import Engine, end, engine_home
from notification_bus import bus_with_notifications, records
from onsets import left_channel, onsets, sound_samples

# From the full hour to the end of its last stroke, with room for a busy machine.
STRIKE_S = 15
ALARM_S = 5

results = []


def check(what, ok, detail):
    print(f"{what}: {detail}: {'ok' if ok else 'FAIL'}")
    results.append(ok)


def utc(text):
    return datetime.datetime.fromisoformat(text + "+00:00").timestamp()


class FakeMoment:
    """The engine's clock as a libfaketime file, so that the test can set it while the
    engine runs, as a person sets a clock; the library reads the file again each second."""

    def __init__(self, root):
        self.path = os.path.join(root, "faketime.txt")

    def set(self, moment):
        """From now, the engine's clock runs on from moment (seconds since the epoch)."""
        with open(self.path + ".new", "w", encoding="utf-8") as f:
            f.write(f"{moment - time.time():+.6f}\n")
        os.replace(self.path + ".new", self.path)

    def env(self):
        return {"FAKETIME_TIMESTAMP_FILE": self.path, "FAKETIME_CACHE_DURATION": "1"}


def alarm_notifications(record):
    return [r[3] for r in records(record) if r[0] == "notify" and r[3].startswith("HORLO")]


def strokes(raw, bin_dir):
    if not os.path.exists(raw):
        return 0
    with open(raw, "rb") as f:
        data = f.read()
    return len(onsets(left_channel(data), sound_samples(os.path.join(bin_dir, "cloche1.wav"))))


def run(work, tools, bin_dir, case):
    """case: name, zone, alarms ("H:M" each), and its steps: (moment to set the clock to, the
    seconds from it to what the step waits for, the strokes then struck, the alarms then
    shown)."""
    name, zone, alarms, steps = case
    root = os.path.join(work, name)
    settings = "carheures=0\n" + "".join(
        f"NomAlarm{n}=A{n}\nHeureAlarm{n}={t.split(':')[0]}\nMinuteAlarm{n}={t.split(':')[1]}\n"
        f"ActifAlarm{n}=1\nMessageAlarm{n}=1\nSonAlarm{n}=beep\n"
        for n, t in enumerate(alarms, 1))
    clock = FakeMoment(root)
    env, raw = engine_home(root, settings, "2000-01-01 00:00:00", TZ=zone,
                           QT_QPA_PLATFORM="xcb", DISPLAY=os.environ["DISPLAY"],
                           XAUTHORITY=os.environ.get("XAUTHORITY", ""), **clock.env())
    del env["FAKETIME"]  # the file holds the clock
    address, record, helpers = bus_with_notifications(tools, root)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    try:
        clock.set(utc(steps[0][0]))
        with Engine(bin_dir, root, env) as engine:
            for at, (moment, lead, want_strokes, want_alarms) in enumerate(steps):
                if at > 0:
                    clock.set(utc(moment))
                shown = len(alarm_notifications(record))
                # An alarm's notification comes within seconds; strokes take longer.
                time.sleep(lead + (STRIKE_S if want_strokes else ALARM_S))
                engine.exit_if_ended()
                heard = strokes(raw, bin_dir) if want_strokes is not None else None
                new = alarm_notifications(record)[shown:]
                what = f"{name} from {moment} UTC"
                if want_strokes is not None:
                    check(f"{what}: the hour", heard == want_strokes,
                          f"{heard} strokes (want {want_strokes})")
                check(f"{what}: the alarms", sorted(new) == sorted(want_alarms),
                      f"{new} (want {want_alarms})")
                if raw and os.path.exists(raw):
                    os.remove(raw)  # the next stream starts a file of its own
    finally:
        for helper in helpers:
            end(helper)


CASES = [
    # 02:00 CET becomes 03:00 CEST: three strokes, and the skipped hour's alarms as it goes.
    ("paris-spring", "Europe/Paris", ["2:10", "2:40"],
     [("2027-03-28 00:59:55", 5, 3, ["HORLOBRONZIX  2:10", "HORLOBRONZIX  2:40"])]),
    ("newyork-spring", "America/New_York", ["2:10", "2:40"],
     [("2027-03-14 06:59:55", 5, 3, ["HORLOBRONZIX  2:10", "HORLOBRONZIX  2:40"])]),
    # 03:00 CEST becomes 02:00 CET: 2:10 comes twice and sounds once; the hour strikes two.
    # The steps set the clock forward past what would only be waited for; the engine, which
    # no kernel tells of libfaketime's steps, follows within the minute it may sleep.
    ("paris-autumn", "Europe/Paris", ["2:10"],
     [("2027-10-31 00:09:55", 5, None, ["HORLOBRONZIX  2:10"]),
      ("2027-10-31 00:58:50", 70, 2, []),
      ("2027-10-31 01:08:50", 70, None, [])]),
    # 02:00 EDT becomes 01:00 EST.
    ("newyork-autumn", "America/New_York", ["1:10"],
     [("2027-11-07 05:09:55", 5, None, ["HORLOBRONZIX  1:10"]),
      ("2027-11-07 05:58:50", 70, 1, []),
      ("2027-11-07 06:08:50", 70, None, [])]),
    # The days before, with no change: two o'clock strikes two, and nothing sounds early.
    ("paris-control", "Europe/Paris", ["2:10"], [("2027-03-27 00:59:55", 5, 2, [])]),
    ("newyork-control", "America/New_York", ["2:10"], [("2027-11-06 05:59:55", 5, 2, [])]),
]


def main():
    bin_dir, tools, work = sys.argv[1:4]
    for case in CASES:
        run(work, tools, bin_dir, case)
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
