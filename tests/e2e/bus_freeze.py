# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real tintalex in engine mode as a person's session runs it, with its session bus frozen:
Qt's xcb platform on Xvfb and its Wayland platform on headless sway, SDL's pulse driver
against a private PulseAudio whose sink is recorded from its monitor, the stand-in
notification service on the bus and the accessibility bus switched on, the engine's clock set
by libfaketime a fixed offset from the real one. Each case runs one bus: healthy (the control),
one that takes connections and never writes a byte, one that stops in the middle of the
handshake, or a dbus-daemon stopped with SIGSTOP at one moment: before the start, during it,
as the 06:58 alarm's box comes up, between the alarm and the hour, during the strike. In each, the alarm's box shows, the 07:00 strike is heard at
the sink with its seven strokes on their moments, the engine ends on SIGTERM (in the control,
leaving none of its notifications on the stand-in), and a /START in the same session opens
the welcome window (in the control, found on the accessibility bus too), and the launcher with
no clock beside it shows its box. The cases run side by side, each with
a display, a sound server, a bus and a home of its own, as a user of its own.

usage: bus_freeze.py <bin folder> <work folder> [case...]   (default: every case)"""
import datetime
import json
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import traceback

from fake_clock import fake_clock_offset_env
from onsets import RATE, lead_in, left_channel, onsets, sound_samples
from sink_recorder import frame_moments

USER = os.environ.get("TINTALEX_USER_PREFIX", "tx") + "-bus-freeze"
HERE = os.path.dirname(os.path.realpath(__file__))
DAY = "2026-12-16"
HOUR = datetime.datetime.fromisoformat(f"{DAY} 07:00:00").timestamp()
# The engine starts with time for its start-up before the alarm's minute. The alarm comes two
# minutes before the hour: the engine's wait of a minute and more after it would hold the strike
# of the very next minute.
START = HOUR - 128
ALARM = HOUR - 120
ALARM_TITLE = "HORLOBRONZIX  6:58"
WELCOME_TITLE = "Welcome / Bienvenue"
# The launcher's box when the clock is not beside it.
LAUNCHER_BOX_TITLE = "start"
STROKES, STROKE_INTERVAL = 7, 1.42
# A window that is on the screen within this long of its moment counts as shown.
SHOWN_WITHIN = 4.0
# A stroke heard within this long of its moment at the sink counts as on time: far beyond
# what the device itself allows (tens of milliseconds), far below a wait on a bus (seconds).
ON_TIME = 0.25
# An engine asked to end has ended within this long.
END_WITHIN = 5.0

# When the bus is stopped: a moment on the engine's clock, or one of the start's.
BEFORE_START, DURING_START = "before start", "during start"
CASES = {
    # name: (bus, when the bus stops)
    "healthy": ("healthy", None),
    "silent": ("silent", None),
    "stalled-handshake": ("stalling", None),
    "before-start": ("stopped", BEFORE_START),
    "during-start": ("stopped", DURING_START),
    "alarm-box": ("stopped", ALARM + 1.5),
    "between-chimes": ("stopped", HOUR - 30),
    "during-strike": ("stopped", HOUR + 3.5),
}
PLATFORMS = ("xcb", "wayland")
# When the bus stops in "during start": its start (the bus checked and connected, the
# accessibility bridge) takes some tens of milliseconds; a stop inside the handshake itself is
# the stalling bus's case.
DURING_START_AFTER = 0.05


def log(*words):
    print(*words, flush=True)


def test_user():
    """The user the cases run as, made once and kept; its uid and gid."""
    try:
        entry = pwd.getpwnam(USER)
    except KeyError:
        # Another run may make it at the same moment: only its existence matters.
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                        "/usr/sbin/nologin", USER], stderr=subprocess.DEVNULL, check=False)
        entry = pwd.getpwnam(USER)
    return entry.pw_uid, entry.pw_gid


UID, GID = test_user()


def stall(connection):
    """A bus stopped in the middle of a client's handshake: it takes the client's credentials
    and first line and accepts them, then never says another word."""
    received = b""
    while b"\r\n" not in received:
        chunk = connection.recv(256)
        if not chunk:
            return
        received += chunk
    connection.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")


class Case:
    """One bus's case on one platform, in a folder of its own; what it found in `results`
    (what, ok, detail, whether it is a timing)."""

    def __init__(self, work, bin_dir, tools, name, platform):
        self.name = f"{platform}-{name}"
        self.bus_kind, self.stop_at = CASES[name]
        self.platform = platform
        self.bin_dir, self.tools = bin_dir, tools
        self.root = os.path.join(work, self.name)
        self.run_dir = os.path.join(self.root, "run")
        self.results = []
        self.groups = []  # process groups started here, ended by finish()
        self.held = []  # the silent bus's connections
        self.stopping = None  # the timer that stops the bus
        for sub in ("run", "home", "config/tintalex"):
            os.makedirs(os.path.join(self.root, sub), mode=0o700)
        with open(os.path.join(self.root, "config/tintalex/zvq123.ini"), "w") as f:
            f.write("[chimes]\ncarheures= 0\nNomAlarm1=Tea\nHeureAlarm1= 6\nMinuteAlarm1= 58\n"
                    "ActifAlarm1= 1\nMessageAlarm1= 1\nSonAlarm1=beep\n")
        for path, _, files in os.walk(self.root):
            for entry in [path] + [os.path.join(path, f) for f in files]:
                os.chown(entry, UID, GID)
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "HOME": os.path.join(self.root, "home"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_RUNTIME_DIR": self.run_dir,
            **({"TZ": os.environ["TZ"]} if "TZ" in os.environ else {}),
        }

    def check(self, what, ok, detail, timing=False):
        self.results.append((what, ok, detail, timing))

    def start(self, args, log_name, env=None, **kw):
        """args as the test user, in a process group of its own."""
        out = open(os.path.join(self.root, log_name), "ab")
        proc = subprocess.Popen(args, env={**self.env, **(env or {})}, cwd=self.root,
                                user=UID, group=GID, extra_groups=[], start_new_session=True,
                                stdout=out, stderr=subprocess.STDOUT, **kw)
        self.groups.append(proc)
        return proc

    def wait_for(self, what, ready, limit=30):
        for _ in range(int(limit * 10)):
            if ready():
                return
            time.sleep(0.1)
        raise RuntimeError(f"{what} did not start")

    # The session: a display, a sound server with its recorder, a bus.

    def start_display(self):
        if self.platform == "xcb":
            read_end, write_end = os.pipe()
            self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                        "-nolisten", "tcp"], "xvfb.log", pass_fds=(write_end,))
            os.close(write_end)
            number = b""
            while not number.endswith(b"\n"):
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
            os.close(read_end)
            self.env.update(DISPLAY=":" + number.decode().strip(), QT_QPA_PLATFORM="xcb")
            return
        config = os.path.join(self.root, "sway.config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1280x800 position 0 0\nxwayland disable\n")
        self.start(["sway", "--config", config], "sway.log",
                   env={"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                        "WLR_RENDERER": "pixman"})
        found = {}

        def ready():
            names = os.listdir(self.run_dir)
            found["ipc"] = next((n for n in names if n.startswith("sway-ipc.")), None)
            found["display"] = next((n for n in names if n.startswith("wayland-")
                                     and not n.endswith(".lock")), None)
            return found["ipc"] and found["display"]

        self.wait_for("sway", ready)
        self.env.update(WAYLAND_DISPLAY=found["display"], QT_QPA_PLATFORM="wayland",
                        SWAYSOCK=os.path.join(self.run_dir, found["ipc"]))

    def start_sound(self):
        self.env["PULSE_STATE_PATH"] = os.path.join(self.root, "pulse-state")
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                    "--disallow-exit", "--system=false", "--use-pid-file=no",
                    "--log-target=stderr", "-L", "module-native-protocol-unix auth-anonymous=1",
                    "-L", "module-null-sink sink_name=clock rate=44100 channels=2"],
                   "pulseaudio.log")
        self.wait_for("PulseAudio", lambda: self.as_user("pactl", "info").returncode == 0)
        self.as_user("pactl", "set-default-sink", "clock", check=True)
        self.raw = os.path.join(self.root, "sink.raw")
        self.timing = os.path.join(self.root, "sink.timing")
        # Debian's Python: the one the test user may run.
        self.recorder = self.start(["/usr/bin/python3", os.path.join(HERE, "sink_recorder.py"),
                                    "clock.monitor", self.raw, self.timing], "recorder.log",
                                   env={"PYTHONDONTWRITEBYTECODE": "1"})
        self.wait_for("the sink's recorder", lambda: os.path.exists(self.timing)
                      and os.path.getsize(self.timing) > 0)

    def start_bus(self):
        path = os.path.join(self.run_dir, "bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + path
        if self.bus_kind in ("silent", "stalling"):
            listener = socket.socket(socket.AF_UNIX)
            listener.bind(path)
            os.chown(path, UID, GID)
            listener.listen(64)

            def take():
                while True:
                    connection = listener.accept()[0]
                    self.held.append(connection)
                    if self.bus_kind == "stalling":
                        threading.Thread(target=stall, args=(connection,), daemon=True).start()

            threading.Thread(target=take, daemon=True).start()
            return
        self.bus = self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=unix:path=" + path], "bus.log")
        self.wait_for("the session bus", lambda: os.path.exists(path))
        self.notifications = os.path.join(self.root, "notifications.txt")
        self.start([os.path.join(self.tools, "notification_standin"), self.notifications,
                    "--inhibited", "false"], "notification_standin.log")
        self.wait_for("the notification stand-in", lambda: os.path.exists(self.notifications))
        # As a session with a screen reader has it: the programs' accessibility bridges speak.
        for what in ("IsEnabled", "ScreenReaderEnabled"):
            self.as_user("gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                         "--object-path", "/org/a11y/bus", "--method",
                         "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", what,
                         "<true>", check=True)

    def stop_bus(self):
        if self.bus_kind == "stopped":
            self.bus.send_signal(signal.SIGSTOP)

    # What the person sees and hears.

    def window_shown(self, title):
        if self.platform == "xcb":
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                   f"^{title}$"], env=self.env, capture_output=True
                                  ).returncode == 0
        tree = self.as_user("swaymsg", "-r", "-t", "get_tree")
        if tree.returncode != 0:
            return False

        def nodes(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from nodes(child)

        return any(n.get("name") == title and n.get("visible")
                   for n in nodes(json.loads(tree.stdout)))

    def as_user(self, *args, **kw):
        return subprocess.run(args, env=self.env, user=UID, group=GID, extra_groups=[],
                              capture_output=True, text=True, **kw)

    def read_by_screen_readers(self, title):
        """Whether a window titled title is on the accessibility bus, as a screen reader finds
        it: among the children of an application the registry knows."""
        reply = self.as_user("gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                             "--object-path", "/org/a11y/bus", "--method",
                             "org.a11y.Bus.GetAddress").stdout
        found = re.search(r"'([^']+)'", reply)
        if not found:
            return False
        address = found.group(1)

        def call(name, path, method, *args):
            return self.as_user("gdbus", "call", "--address", address, "--dest", name,
                                "--object-path", path, "--method", method, *args,
                                timeout=10).stdout

        def children(name, path):
            reply = call(name, path, "org.a11y.atspi.Accessible.GetChildren")
            # gdbus names the type of the first path only.
            return re.findall(r"'(:[0-9.]+)', (?:objectpath )?'([^']+)'", reply)

        for app in children("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"):
            for window in children(*app):
                name = call(*window, "org.freedesktop.DBus.Properties.Get",
                            "org.a11y.atspi.Accessible", "Name")
                if f"'{title}'" in name:
                    return True
        return False

    def notifications_left(self):
        """Whether the stand-in holds none of the engine's notifications (the alarm's among
        them) any more, and what it was asked."""
        with open(self.notifications, encoding="utf-8") as f:
            asked = [line.rstrip("\n").split("\t") for line in f]
        shown = {r[1] for r in asked if r[0] == "notify"}
        left = shown - {r[1] for r in asked if r[0] == "close"}
        alarm = any(r[0] == "notify" and r[3] == ALARM_TITLE for r in asked)
        return alarm and not left, f"{len(shown)} shown, left: {sorted(left) or 'none'}"

    def wait_window(self, title, until):
        """The real moment the window titled title was first seen, or None by until."""
        while time.time() < until:
            if self.window_shown(title):
                return time.time()
            time.sleep(0.1)
        return None

    def strokes_heard(self):
        """Each stroke's error against its moment at the sink, in seconds."""
        with open(self.raw, "rb") as f:
            recorded = left_channel(f.read())
        zero, _ = frame_moments(self.timing)
        bell = sound_samples(os.path.join(self.bin_dir, "cloche1.wav"))
        heard = [zero + (start - lead_in(bell)) / RATE for start in onsets(recorded, bell)]
        moments = [HOUR - self.offset + k * STROKE_INTERVAL for k in range(1, STROKES + 1)]
        return [at - min(moments, key=lambda m: abs(m - at)) for at in heard]

    def real(self, fake):
        return fake - self.offset

    def sleep_until(self, fake):
        time.sleep(max(0.0, self.real(fake) - time.time()))

    def run(self):
        try:
            self.start_display()
            self.start_sound()
            self.start_bus()
            self.run_engine()
        except Exception:  # a case that could not run fails, the others go on
            self.check("the case ran", False, traceback.format_exc())
        finally:
            self.finish()

    def run_engine(self):
        if self.stop_at == BEFORE_START:
            self.stop_bus()
        clock, self.offset = fake_clock_offset_env(
            datetime.datetime.fromtimestamp(START).isoformat(sep=" "))
        engine_env = {**clock, "SDL_AUDIODRIVER": "pulseaudio",
                      "QT_LOGGING_RULES": "tintalex.*=true",
                      "QT_MESSAGE_PATTERN": "%{time hh:mm:ss.zzz} %{category}: %{message}"}
        engine = self.start([os.path.join(self.bin_dir, "tintalex")], "engine.log",
                            env=engine_env)
        if self.stop_at == DURING_START:
            self.stopping = threading.Timer(DURING_START_AFTER, self.stop_bus)
        elif isinstance(self.stop_at, float):
            self.stopping = threading.Timer(self.real(self.stop_at) - time.time(), self.stop_bus)
        if self.stopping:
            self.stopping.start()
        seen = self.wait_window(ALARM_TITLE, self.real(ALARM + SHOWN_WITHIN))
        self.check("the alarm's box", seen is not None,
                   "never shown" + self.waits(engine) if seen is None
                   else f"shown {seen - self.real(ALARM):+.2f} s from its minute")
        self.sleep_until(HOUR + STROKES * STROKE_INTERVAL + 3)
        errors = self.strokes_heard()
        figures = ", ".join(f"{e * 1000:+.0f}" for e in errors) or "none"
        self.check("the 07:00 strike", len(errors) == STROKES,
                   f"{len(errors)} of {STROKES} strokes heard"
                   + ("" if len(errors) == STROKES else self.waits(engine)))
        self.check("the strokes on time", all(abs(e) <= ON_TIME for e in errors),
                   f"against their moments (ms): {figures}", timing=True)
        asked = time.monotonic()
        engine.send_signal(signal.SIGTERM)
        try:
            engine.wait(timeout=END_WITHIN)
            self.check("SIGTERM", True, f"ended after {time.monotonic() - asked:.2f} s")
        except subprocess.TimeoutExpired:
            self.check("SIGTERM", False, f"still running {END_WITHIN:.0f} s later")
        if self.bus_kind == "healthy":
            self.check("SIGTERM: no notification of ours left", *self.notifications_left())
        began = time.time()
        welcome = self.start([os.path.join(self.bin_dir, "tintalex"), "/START"], "start.log",
                             env=engine_env)
        seen = self.wait_window(WELCOME_TITLE, began + 15)
        self.check("/START", seen is not None,
                   "its window never shown" + self.waits(welcome) if seen is None
                   else f"its window shown after {seen - began:.2f} s")
        if self.bus_kind == "healthy":
            read = any(self.read_by_screen_readers(WELCOME_TITLE) or time.sleep(0.5)
                       for _ in range(20))
            self.check("/START's window on the accessibility bus", read,
                       "found" if read else "not found")
        self.run_launcher_alone()

    def run_launcher_alone(self):
        """The launcher, copied where the clock is not beside it, shows its box: the check of
        the bus (at most a few seconds) stands before it, never a wait for good."""
        alone = os.path.join(self.root, "launcher")
        os.mkdir(alone)
        launcher = os.path.join(alone, "bootbell")
        shutil.copy(os.path.join(self.bin_dir, "bootbell"), launcher)
        os.chown(alone, UID, GID)
        began = time.time()
        box = self.start([launcher], "launcher.log")
        seen = self.wait_window(LAUNCHER_BOX_TITLE, began + 15)
        self.check("the launcher's box", seen is not None,
                   "never shown" + self.waits(box) if seen is None
                   else f"shown after {seen - began:.2f} s")

    def waits(self, proc):
        """Where proc's threads wait on the D-Bus library, from their stacks: what a failed
        check shows."""
        stacks = subprocess.run(["gdb", "-p", str(proc.pid), "-batch", "-ex",
                                 "thread apply all bt"], capture_output=True, text=True).stdout
        waiting = []
        for thread in stacks.split("\nThread ")[1:]:
            if "dbus" not in thread.lower():
                continue
            lines = thread.splitlines()
            frames = [re.sub(r"^#\d+\s+(0x\w+ in )?", "", line).split(" (")[0]
                      for line in lines[1:] if line.startswith("#")]
            named = [frame for frame in frames if frame.strip() not in ("", "??")]
            waiting.append(lines[0].split(" (")[0] + ": " + " <- ".join(named[:10]))
        return "; threads waiting on D-Bus: " + (" | ".join(waiting) or "none")

    def finish(self):
        if self.stopping:
            self.stopping.cancel()
        for proc in reversed(self.groups):
            try:
                os.killpg(proc.pid, signal.SIGCONT)
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            proc.wait()
        for held in self.held:
            held.close()
        # The document portal, started by the bus for the programs, leaves its file system
        # mounted in the runtime folder.
        with open("/proc/mounts") as mounts:
            for line in mounts:
                point = line.split()[1]
                if point.startswith(self.root + "/"):
                    subprocess.run(["umount", "--lazy", point], check=False)


def main():
    bin_dir, work = os.path.realpath(sys.argv[1]), sys.argv[2]
    tools = os.environ.get("TINTALEX_TEST_TOOLS", os.path.join(bin_dir, "..", "tests"))
    chosen = sys.argv[3:] or list(CASES)
    os.chmod(work, 0o711)
    cases = [Case(work, bin_dir, os.path.realpath(tools), name, platform)
             for name in chosen for platform in PLATFORMS]
    threads = [threading.Thread(target=case.run) for case in cases]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    # Timing is judged only on a machine that is not overloaded: a waiting core would be
    # measured, not the engine.
    load = float(open("/proc/loadavg").read().split()[0])
    calm = load <= 2 * os.cpu_count()
    failed = unjudged = 0
    for case in cases:
        for what, ok, detail, timing in case.results:
            if timing and not calm:
                verdict = f"not judged (load {load:.1f})"
                unjudged += 1
            else:
                verdict = "ok" if ok else "FAIL"
                failed += not ok
            log(f"{case.name}: {what}: {detail}: {verdict}")
    passed = sum(len(c.results) for c in cases) - failed - unjudged
    log(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 77 if unjudged else 0)


if __name__ == "__main__":
    main()
