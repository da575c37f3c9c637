# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""One run of the real engine: a private home with its settings file, the program started
there under a fake clock, and what its stream wrote through SDL's disk driver."""
import os
import signal
import subprocess
import sys
import time

from fake_clock import fake_clock_env


def engine_home(root, settings, fake_start, **env):
    """Makes root's folders and settings file ("[chimes]" + settings); returns the
    environment (env's entries replacing the defaults) and the path of the sound file."""
    for sub in ("config/tintalex", "run", "home"):
        os.makedirs(os.path.join(root, sub), mode=0o700)
    with open(os.path.join(root, "config/tintalex/zvq123.ini"), "w", encoding="utf-8") as f:
        f.write("[chimes]\n" + settings)
    raw = os.path.join(root, "out.raw")
    defaults = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.path.join(root, "home"),
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "XDG_RUNTIME_DIR": os.path.join(root, "run"),
        "QT_QPA_PLATFORM": "offscreen",
        "SDL_AUDIODRIVER": "disk",
        "SDL_DISKAUDIOFILE": raw,
        **fake_clock_env(fake_start),
    }
    return {**defaults, **env}, raw


def end(proc):
    """Ends proc with SIGTERM, or SIGKILL when it has not ended 10 s later; a stopped process
    is let go first, or it would never see the signal."""
    if proc.poll() is not None:
        return
    proc.send_signal(signal.SIGCONT)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class Engine:
    """tintalex in engine mode (no switch) in root, its standard error in root/stderr.txt;
    ended when the with-block ends."""

    def __init__(self, bin_dir, root, env):
        self.name = os.path.basename(root)
        self.log = open(os.path.join(root, "stderr.txt"), "w+", encoding="utf-8",
                        errors="replace")
        self.proc = subprocess.Popen([os.path.join(bin_dir, "tintalex")], env=env, cwd=root,
                                     stdout=subprocess.DEVNULL, stderr=self.log)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def stop(self):
        end(self.proc)
        self.log.flush()

    def said(self):
        """What the engine wrote to its standard error so far."""
        self.log.seek(0)
        return self.log.read()

    def exit_if_ended(self):
        """Ends the test when the engine ended by itself, with what it said."""
        if self.proc.poll() is not None:
            sys.exit(f"{self.name}: tintalex ended early ({self.proc.returncode}): "
                     f"{self.said()}")


def wait_until(predicate, limit):
    """What predicate returns once it is true, within limit seconds; None after."""
    began = time.monotonic()
    while time.monotonic() - began < limit:
        found = predicate()
        if found:
            return found
        time.sleep(0.02)
    return None


def played(raw, engine, silent_for=None, limit=60):
    """What the engine's stream wrote to raw. SDL's disk driver writes one mixed buffer at a
    time while the stream is open, silence included: once the file has not grown for 1.5 s,
    the stream has closed. With silent_for, whatever was written in that many seconds, for a
    run that should stay silent (and so may never open a stream)."""
    began, last_size, last_growth = time.monotonic(), 0, None
    while True:
        engine.exit_if_ended()
        now = time.monotonic()
        size = os.path.getsize(raw) if os.path.exists(raw) else 0
        if size != last_size:
            last_size, last_growth = size, now
        if silent_for is not None:
            if now - began > silent_for:
                break
        elif last_growth is not None and now - last_growth > 1.5:
            break
        elif now - began > limit:
            sys.exit(f"{engine.name}: no sound, or the stream never closed")
        time.sleep(0.01)
    if not os.path.exists(raw):
        return b""
    with open(raw, "rb") as f:
        return f.read()
