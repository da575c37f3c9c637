# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private session bus with the stand-in notification service on it, and what the stand-in
recorded (see tests/support/notification_standin.cpp)."""
import os
import subprocess
import sys
import time


def bus_with_notifications(tools, root, inhibited=False):
    """Starts a bus and the stand-in in root; returns the bus address, the record's path and
    the processes to end."""
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=unix:path=" + os.path.join(root, "bus"),
                               "--print-address"], stdout=subprocess.PIPE, text=True,
                              stderr=open(os.path.join(root, "bus.txt"), "w"))
    address = daemon.stdout.readline().strip()
    record = os.path.join(root, "notifications.txt")
    service = subprocess.Popen([os.path.join(tools, "notification_standin"), record,
                                "--inhibited", "true" if inhibited else "false"],
                               env={**os.environ, "DBUS_SESSION_BUS_ADDRESS": address})
    for _ in range(300):
        if os.path.exists(record):
            return address, record, [service, daemon]
        if service.poll() is not None:
            break
        time.sleep(0.1)
    for p in (service, daemon):
        p.kill()
    sys.exit("the notification stand-in did not take its name")


def records(record):
    """The record's whole lines, each a list of its fields: a line the stand-in is still
    writing has no end yet."""
    with open(record, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.endswith("\n")]


def invoke(address, notification_id, action):
    """Chooses an action on a notification, as a person would."""
    subprocess.run(["dbus-send", "--session", "--print-reply", "--type=method_call",
                    "--dest=org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                    "io.github.horlobronzix.tintalex.Tests.InvokeAction",
                    f"uint32:{notification_id}", f"string:{action}"],
                   env={**os.environ, "DBUS_SESSION_BUS_ADDRESS": address},
                   stdout=subprocess.DEVNULL, check=True)
