# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of hostile_session.sh, whose opening lines tell what they are."""
import glob, os, signal, socket, subprocess, sys, threading, time

from engine_home import Engine, end, engine_home

bin_dir, work = sys.argv[1:3]
# A tick every 2 s, the sound stream's opening and the disk driver's buffers: the strike's
# first sound reaches the file about 2.7 s after the full hour on a calm machine.
STRIKE_LATENESS = 5
# An unanswered /STOP shows its "not running" box and waits there for a click that never
# comes: an answer is an end within this long (about 0.3 s on a calm machine, more under the
# sanitizers).
STOP_ANSWER = 8
results = []


def check(what, ok, detail):
    print(f"{what}: {detail}: {'ok' if ok else 'FAIL'}", flush=True)
    results.append(ok)


def silent_bus(root, env):
    """A session bus that takes every connection and never writes a byte."""
    path = os.path.join(root, "bus")
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(path)
    listener.listen(64)
    held = []

    def take():
        while True:
            held.append(listener.accept()[0])

    threading.Thread(target=take, daemon=True).start()
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + path
    return []


def stopped_bus(root, env):
    """A real dbus-daemon, stopped before the engine connects."""
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=unix:path=" + os.path.join(root, "bus"),
                               "--print-address"], stdout=subprocess.PIPE, text=True)
    env["DBUS_SESSION_BUS_ADDRESS"] = daemon.stdout.readline().strip()
    daemon.send_signal(signal.SIGSTOP)
    return [daemon]


def socket_of(root):
    for _ in range(300):
        found = glob.glob(os.path.join(root, "run", "tintalex-*.socket"))
        if found:
            return found[0]
        time.sleep(0.1)
    sys.exit("the engine never listened for later starts")


def idle_connections(path, count):
    """count connections to path held open without a word, from processes of their own (one
    process may not hold them all); returns their ids once all are made."""
    children, per_child = [], 10000
    for first in range(0, count, per_child):
        ready_r, ready_w = os.pipe()
        pid = os.fork()
        if pid == 0:
            os.close(ready_r)
            held = []
            for _ in range(min(per_child, count - first)):
                held.append(socket.socket(socket.AF_UNIX))
                held[-1].connect(path)
            os.write(ready_w, b"x")
            signal.pause()
            os._exit(0)
        os.close(ready_w)
        children.append((pid, ready_r))
    for pid, ready_r in children:
        os.read(ready_r, 1)
        os.close(ready_r)
    return [pid for pid, _ in children]


def ask_stop(env):
    """Runs tintalex /STOP; its time to an answer in seconds, None when it got none."""
    began = time.monotonic()
    asking = subprocess.Popen([os.path.join(bin_dir, "tintalex"), "/STOP"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        asking.wait(timeout=STOP_ANSWER)
    except subprocess.TimeoutExpired:
        asking.kill()
        asking.wait()
        return None
    return time.monotonic() - began if asking.returncode == 0 else None


def run(name, hold_up, lead):
    """Starts the engine lead seconds before 07:00 in a session held up by hold_up."""
    root = os.path.join(work, name.replace(" ", "-"))
    start = time.strftime("2026-12-16 %H:%M:%S", time.gmtime(7 * 3600 - lead))
    env, raw = engine_home(root, "carheures= 0\n", start,
                           QT_LOGGING_RULES="tintalex.sound.debug=true",
                           QT_MESSAGE_PATTERN="%{category}: %{message}")
    helpers = hold_up(root, env)
    began = time.monotonic()
    engine = Engine(bin_dir, root, env)
    try:
        path = socket_of(root)
        if name == "idle connections":
            helpers_pids = idle_connections(path, 20000)
            print(f"{name}: 20000 connections made in {time.monotonic() - began:.1f} s")
        first_sound, read = None, 0
        while time.monotonic() - began < lead + 20:
            engine.exit_if_ended()
            if first_sound is None and os.path.exists(raw):
                with open(raw, "rb") as f:
                    f.seek(read)
                    chunk = f.read()
                read += len(chunk)
                if chunk.strip(b"\0"):
                    first_sound = time.monotonic() - began - lead
            if first_sound is not None and time.monotonic() - began > lead + 12:
                break  # seven strokes 1.42 s apart have played
            time.sleep(0.01)
        late = f"{first_sound:+.2f} s" if first_sound is not None else "never"
        check(f"{name}: 07:00 strike", first_sound is not None
              and -0.5 < first_sound < STRIKE_LATENESS, f"first sound {late} after the hour")
        answers = [ask_stop(env), ask_stop(env)]
        check(f"{name}: /STOP twice", None not in answers,
              "answered after " + ", ".join("never" if a is None else f"{a:.2f} s"
                                            for a in answers))
        if name == "idle connections":
            os.unlink(path)
            leftover = socket.socket(socket.AF_UNIX)
            leftover.bind(path)
            leftover.close()
            time.sleep(3)
            answer = ask_stop(env)
            check(f"{name}: /STOP after the socket was replaced", answer is not None,
                  "never answered" if answer is None else f"answered after {answer:.2f} s")
            for pid in helpers_pids:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
    finally:
        engine.stop()
        for p in helpers:
            end(p)
    said = engine.said()
    starts = said.count("a sound starts")
    lost = [line for line in said.splitlines() if "cannot play" in line or "no sound file" in line]
    check(f"{name}: the bell's strokes", starts == 7 and not lost,
          f"{starts} sounds started (want 7)" + (f", {lost[0]}" if lost else ""))


run("silent bus", silent_bus, 3)
run("stopped bus", stopped_bus, 3)
run("idle connections", lambda root, env: [], 15)
sys.exit(0 if all(results) else 1)
