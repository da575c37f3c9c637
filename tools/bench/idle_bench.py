# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""idle_bench.sh: programs started side by side, each alone in its own home, bus and X
server, then sampled together once they have settled."""
import glob
import os
import shutil
import signal
import subprocess
import sys
import time

PAGE_KIB = os.sysconf("SC_PAGE_SIZE") // 1024


def threads(pid, name):
    """The sum of a field over the process's threads: schedstat's CPU nanoseconds, or the
    status file's context switches (each one a wake-up or a preemption)."""
    total = 0
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            if name == "cpu":
                with open(f"{task}/schedstat", encoding="ascii") as f:
                    total += int(f.read().split()[0])
            else:
                with open(f"{task}/status", encoding="ascii") as f:
                    total += sum(int(line.split()[1]) for line in f
                                 if line.startswith(("voluntary_ctxt", "nonvoluntary_ctxt")))
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended between the listing and the reading
    return total


def memory(pid):
    """Resident and private dirty memory, in KiB."""
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS"))
    with open(f"/proc/{pid}/smaps_rollup", encoding="ascii") as f:
        dirty = next(int(line.split()[1]) for line in f if line.startswith("Private_Dirty"))
    return rss, dirty


class Alone:
    """One program with a fresh home, its own session bus and X server."""

    def __init__(self, work, name, command, env):
        self.name, self.helpers = name, []
        root = os.path.join(work, "home-" + name)
        for sub in ("home", "config", "run"):
            os.makedirs(os.path.join(root, sub), mode=0o700)
        read, write = os.pipe()
        xserver = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                    "1024x768x24", "-nolisten", "tcp"], pass_fds=[write],
                                   stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            display = ":" + f.readline().strip()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                "--print-address"], stdout=subprocess.PIPE, text=True)
        address = bus.stdout.readline().strip()
        self.helpers = [xserver, bus]
        self.proc = subprocess.Popen(command, env={
            "PATH": os.environ["PATH"], "HOME": os.path.join(root, "home"),
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_RUNTIME_DIR": os.path.join(root, "run"), "DISPLAY": display,
            "DBUS_SESSION_BUS_ADDRESS": address, **env},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def sample(self):
        if self.proc.poll() is not None:
            sys.exit(f"{self.name} ended early ({self.proc.returncode})")
        return time.monotonic(), threads(self.proc.pid, "cpu"), threads(self.proc.pid, "ctxt")

    def end(self):
        for p in [self.proc, *self.helpers]:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def main():
    bin_dir, work, seconds, settle = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    programs = [
        ("floor", [os.path.join(work, "floor")], {"QT_QPA_PLATFORM": "xcb"}),
        ("tintalex", [os.path.join(bin_dir, "tintalex")],
         {"QT_QPA_PLATFORM": "xcb", "SDL_AUDIODRIVER": "dummy"}),
    ]
    if shutil.which("gnome-clocks"):
        programs.append(("gnome-clocks", ["gnome-clocks"], {"GDK_BACKEND": "x11"}))
    else:
        print("gnome-clocks is not installed: left out")
    running = [Alone(work, *program) for program in programs]
    try:
        time.sleep(settle)
        first = [p.sample() for p in running]
        time.sleep(seconds)
        last = [p.sample() for p in running]
        figures = []
        for p, (t0, cpu0, ctxt0), (t1, cpu1, ctxt1) in zip(running, first, last):
            minutes = (t1 - t0) / 60
            figures.append((p.name, (cpu1 - cpu0) / 1e6 / minutes, (ctxt1 - ctxt0) / minutes,
                            *memory(p.proc.pid)))
    finally:
        for p in running:
            p.end()
    floor = figures[0]
    print(f"{seconds} s sampled after {settle} s; ratios to the floor in brackets")
    print(f"{'program':14s} {'CPU ms/min':>18s} {'wake-ups/min':>18s} {'RSS MiB':>16s} "
          f"{'private dirty MiB':>18s}")
    for name, cpu, wakes, rss, dirty in figures:
        print(f"{name:14s} {cpu:9.1f} ({cpu / floor[1]:5.2f}x) {wakes:9.1f} "
              f"({wakes / floor[2]:5.2f}x) {rss / 1024:7.1f} ({rss / floor[3]:4.2f}x) "
              f"{dirty / 1024:8.1f} ({dirty / floor[4]:4.2f}x)")


if __name__ == "__main__":
    main()
