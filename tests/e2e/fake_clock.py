# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The clock of a program under test: libfaketime preloaded, the time of day starting at a
given moment and running on from there. Run as a script with a start, it prints that
environment as VAR=VALUE lines for the shell scripts."""
import datetime
import functools
import os
import subprocess
import sys
import time

PACKAGE = "libfaketime"
# The variant safe to use from several threads: the programs run a sound thread beside Qt's.
LIBRARY = "libfaketimeMT.so.1"


@functools.cache
def libfaketime():
    """Where this machine's package put the library (its folder depends on the architecture);
    ends the test, saying why, when it is not installed."""
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=False).stdout.strip()
    listing = subprocess.run(["dpkg-query", "-L", f"{PACKAGE}:{arch}"], capture_output=True,
                             text=True, check=False)
    found = [path for path in listing.stdout.split() if os.path.basename(path) == LIBRARY]
    if listing.returncode != 0 or not found:
        sys.exit(f"FAIL: no {LIBRARY} from the package {PACKAGE}:{arch} "
                 "(scripts/setup-debian.sh installs it)")
    return found[0]


def fake_clock_env(start):
    """The environment that starts a program's clock at start (YYYY-MM-DD HH:MM:SS). The
    library is preloaded directly: the faketime command forks, so its child would not be the
    program the test watches."""
    return {
        "LD_PRELOAD": libfaketime(),
        "FAKETIME": "@" + start,
        # Only the time of day is faked; timers keep the real monotonic clock.
        "FAKETIME_DONT_FAKE_MONOTONIC": "1",
    }


def fake_clock_offset_env(start):
    """The environment that puts a program's clock at start (YYYY-MM-DD HH:MM:SS, local time,
    possibly with a fraction of a second) as of now, running with the real clock a fixed
    offset apart; returns it and that offset in seconds (fake minus real), so that a moment on
    the program's clock can be told on the real one."""
    offset = datetime.datetime.fromisoformat(start).timestamp() - time.time()
    return {**fake_clock_env(start), "FAKETIME": f"{offset:+.6f}"}, offset


if __name__ == "__main__":
    for name, value in fake_clock_env(sys.argv[1]).items():
        print(f"{name}={value}")
