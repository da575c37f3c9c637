# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""missed_alarm.sh: an alarm whose minute passed while the engine stood stopped."""
import os
import signal
import subprocess
import sys
import time

from engine_home import Engine, end, engine_home, wait_until
from notification_bus import bus_with_notifications, records

# The resume to the late alarm on the screen, at the most.
PROMPT = 2.0
TITLE = "HORLOBRONZIX  14:10"
ALARM = "NomAlarm1=Tea\nHeureAlarm1=14\nMinuteAlarm1=10\nActifAlarm1=1\nMessageAlarm1=1\n" \
        "SonAlarm1=beep\n"
results = []


def check(what, ok, detail):
    print(f"{what}: {detail}: {'ok' if ok else 'FAIL'}")
    results.append(ok)


def alarm_notifications(record):
    return [r for r in records(record) if r[0] == "notify" and r[3] == TITLE]


def boxes(env):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                           env=env, capture_output=True, text=True, check=False)
    return found.stdout.split()


def silent(raw):
    """Whether the engine's stream wrote nothing but silence, or never opened."""
    if not os.path.exists(raw):
        return True
    with open(raw, "rb") as f:
        return not any(f.read())


def run(work, tools, bin_dir, name, fake_start, body):
    root = os.path.join(work, name)
    env, raw = engine_home(root, ALARM, fake_start, QT_QPA_PLATFORM="xcb",
                           DISPLAY=os.environ["DISPLAY"],
                           XAUTHORITY=os.environ.get("XAUTHORITY", ""),
                           QT_LOGGING_RULES="tintalex.engine.debug=true")
    address, record, helpers = bus_with_notifications(tools, root)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    try:
        with Engine(bin_dir, root, env) as engine:
            body(engine, env, record, raw)
    finally:
        for helper in helpers:
            end(helper)


def stopped_over_the_minute(engine, env, record, raw):
    # Stopped at 14:09:58, woken at about 14:11:08.
    time.sleep(2)
    engine.exit_if_ended()
    engine.proc.send_signal(signal.SIGSTOP)
    time.sleep(70)
    check("stopped: nothing while stopped", not alarm_notifications(record), "")
    engine.proc.send_signal(signal.SIGCONT)
    resumed = time.monotonic()
    shown = wait_until(lambda: alarm_notifications(record), 10)
    took = time.monotonic() - resumed
    check(f"stopped: the late alarm within {PROMPT} s of the resume",
          bool(shown) and took <= PROMPT, f"after {took:.2f} s" if shown else "never")
    if not shown:
        print(engine.said())
        return
    body = shown[0][4]
    check("stopped: its notification says it is late and when it was due",
          body.startswith("Tea") and "Late" in body and "14:10" in body, repr(body))
    check("stopped: its box", bool(wait_until(lambda: boxes(env), 5)), TITLE)
    # Long enough for a second showing or a sound to come.
    time.sleep(5)
    engine.exit_if_ended()
    check("stopped: shown once", len(alarm_notifications(record)) == 1 and len(boxes(env)) == 1,
          f"{len(alarm_notifications(record))} notification(s), {len(boxes(env))} box(es)")
    check("stopped: without its sound", silent(raw), "")


def started_after(engine, env, record, raw):
    time.sleep(8)
    engine.exit_if_ended()
    check("started after the minute: nothing shown",
          not alarm_notifications(record) and not boxes(env) and silent(raw), "")


def main():
    bin_dir, tools, work = sys.argv[1:4]
    run(work, tools, bin_dir, "stopped", "2026-12-14 14:09:56", stopped_over_the_minute)
    run(work, tools, bin_dir, "started-after", "2026-12-14 14:11:05", started_after)
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
