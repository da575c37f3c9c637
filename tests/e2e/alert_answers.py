# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of alert_answers.sh, whose opening lines tell what they are."""
import glob, os, subprocess, sys, time

from engine_home import Engine, end, engine_home, wait_until
from notification_bus import bus_with_notifications, invoke, records

bin_dir, tools, work = sys.argv[1:4]
TINTALEX = os.path.join(bin_dir, "tintalex")
# What a person waits for the stop question at most; beyond SLOW the old wait for a tick (up
# to a minute, or for ever while paused) is back. Between the two, this machine is too busy
# to tell.
PROMPT, SLOW = 1.0, 5.0
LOGS = {"QT_LOGGING_RULES": "tintalex.*.debug=true"}
results, unjudged = [], []


def check(what, ok, detail=""):
    print(f"{what}: {detail}: {'ok' if ok else 'FAIL'}")
    results.append(ok)


def notifications(record, summary):
    return [r for r in records(record) if r[0] == "notify" and r[3] == summary]


def start_stop_asker(root, env):
    """tintalex /STOP left running (its box waits); returns it and a test of whether it said
    that no clock took its request."""
    log_path = os.path.join(root, "stop-asker.txt")
    asker = subprocess.Popen([TINTALEX, "/STOP"], env=env, stderr=open(log_path, "w"))

    def refused():
        with open(log_path, encoding="utf-8", errors="replace") as log:
            return "no running clock took the request" in log.read()
    return asker, refused


def listening(root):
    return glob.glob(os.path.join(root, "run", "tintalex-*.socket"))


def stop_question_after_stop(name, env, record):
    """Runs tintalex /STOP and returns the stop question's notification and how long it took."""
    before = len(notifications(record, "Horlobronzix"))
    began = time.monotonic()
    asked = subprocess.run([TINTALEX, "/STOP"], env=env, timeout=30, capture_output=True)
    check(f"{name}: /STOP taken", asked.returncode == 0, f"exit {asked.returncode}")
    shown = wait_until(lambda: notifications(record, "Horlobronzix")[before:], SLOW * 4)
    took = time.monotonic() - began
    if not shown:
        check(f"{name}: the stop question", False, "none within 20 s")
        return None, took
    if took > SLOW:
        check(f"{name}: the stop question within {PROMPT} s", False, f"after {took:.2f} s")
    elif took > PROMPT:
        unjudged.append(f"{name}: after {took:.2f} s")
        print(f"{name}: the stop question after {took:.2f} s: machine too busy to judge")
    else:
        check(f"{name}: the stop question within {PROMPT} s", True, f"after {took:.2f} s")
    return shown[0], took


def run(name, settings, fake_start, body):
    root = os.path.join(work, name)
    env, _ = engine_home(root, settings, fake_start, **LOGS)
    address, record, helpers = bus_with_notifications(tools, root)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    try:
        with Engine(bin_dir, root, env) as engine:
            if not wait_until(lambda: listening(root), 30):
                sys.exit(f"{name}: the clock did not start listening: {engine.said()}")
            body(engine, env, address, record)
            # None of ours stays once its box is answered.
            left = {r[1] for r in records(record) if r[0] == "notify"} - {
                r[1] for r in records(record) if r[0] in ("close", "invoke")}
            check(f"{name}: notifications left after their boxes were answered", not left,
                  f"{sorted(left)}")
    finally:
        for helper in helpers:
            end(helper)


def paused(engine, env, address, record):
    shown, _ = stop_question_after_stop("paused", env, record)
    if not shown:
        return
    check("paused: the stop question's face", shown[2] == "Horlobronzix"
          and shown[6] == "default=Horlobronzix|yes=Yes|no=No" and shown[7] == "tintalex"
          and shown[5] != "", "\t".join(shown))
    invoke(address, shown[1], "no")
    # Answered No from the notification: the clock runs on, and asks again when asked.
    time.sleep(0.5)
    engine.exit_if_ended()
    again, _ = stop_question_after_stop("paused, asked again after No", env, record)
    if not again:
        return
    invoke(address, again[1], "yes")
    # Yes: the welcome window only; a /STOP to it says that no clock runs, and asks nothing.
    time.sleep(1)
    engine.exit_if_ended()
    before = len(records(record))
    asker, refused = start_stop_asker(os.path.dirname(record), env)
    said = wait_until(refused, 10)
    end(asker)
    check("welcome window only: /STOP says no clock runs", bool(said))
    check("welcome window only: no stop question", len(records(record)) == before)


def after_alarm(engine, env, address, record):
    alarm = wait_until(lambda: notifications(record, "HORLOBRONZIX  7:31"), 20)
    if not alarm:
        check("after an alarm: the alarm's notification", False, engine.said())
        return
    alarm = alarm[0]
    check("after an alarm: the alarm's face", alarm[2] == "Horlobronzix" and alarm[4] == "Tea"
          and alarm[6] == "default=HORLOBRONZIX  7:31|ok=OK"
          "|snooze=Snooze 10 min / Rappel dans 10 min", "\t".join(alarm))
    # A click on its body takes a notification off the screen: while the box waits, it comes
    # again, and the next click does the same.
    for click in (1, 2):
        invoke(address, alarm[1], "default")
        again = wait_until(lambda: notifications(record, "HORLOBRONZIX  7:31")[click:], 5)
        check(f"after an alarm: a click on its body, {click}: the notification comes again",
              bool(again), "" if again else "not posted again")
        if not again:
            return
        alarm = again[0]
    invoke(address, alarm[1], "ok")
    time.sleep(2)  # inside the minute the alarm sounded in
    shown, _ = stop_question_after_stop("in the minute an alarm sounded", env, record)
    if shown:
        invoke(address, shown[1], "no")
        time.sleep(0.5)


def lock_free_while_stop_box_waits():
    """No clock runs: /STOP's box waits, and a clock started meanwhile runs."""
    root = os.path.join(work, "lock")
    env, _ = engine_home(root, "", "2026-12-15 10:20:00", **LOGS)
    asker, refused = start_stop_asker(root, env)
    try:
        said = wait_until(refused, 10)
        check("no clock: /STOP says so, its box waiting", bool(said) and asker.poll() is None)
        with Engine(bin_dir, root, env) as engine:
            ran = wait_until(lambda: listening(root), 30)
            check("a clock started while /STOP's box waits runs", bool(ran), engine.said()[-300:])
    finally:
        end(asker)


run("paused", "actifs= 1\n", "2026-12-15 10:20:00", paused)
run("after_alarm", "NomAlarm1=Tea\nHeureAlarm1= 7\nMinuteAlarm1= 31\nActifAlarm1= 1\n"
    "MessageAlarm1= 1\nSonAlarm1=beep\n", "2026-12-15 07:30:56", after_alarm)
lock_free_while_stop_box_waits()

if not all(results):
    sys.exit(1)
sys.exit(77 if unjudged else 0)
