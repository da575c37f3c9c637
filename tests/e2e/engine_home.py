"""A private home for one run of the real engine: its settings file, and an environment that
fakes the time of day from a start and writes the sound to a file through SDL's disk driver."""
import os
import subprocess
import sys

FAKELIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"


def engine_home(root, settings, fake_start):
    """Makes root's folders and settings file ("[chimes]" + settings); returns the
    environment and the path of the sound file."""
    for sub in ("config/tintalex", "run", "home"):
        os.makedirs(os.path.join(root, sub), mode=0o700)
    with open(os.path.join(root, "config/tintalex/zvq123.ini"), "w") as f:
        f.write("[chimes]\n" + settings)
    raw = os.path.join(root, "out.raw")
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.path.join(root, "home"),
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "XDG_RUNTIME_DIR": os.path.join(root, "run"),
        "QT_QPA_PLATFORM": "offscreen",
        "SDL_AUDIODRIVER": "disk",
        "SDL_DISKAUDIOFILE": raw,
        # Preloaded directly (the faketime command forks), so the child is the program.
        "LD_PRELOAD": FAKELIB,
        "FAKETIME": "@" + fake_start,
        # Only the time of day is faked; timers keep the real monotonic clock.
        "FAKETIME_DONT_FAKE_MONOTONIC": "1",
    }
    return env, raw


def start_engine(bin_dir, root, env):
    """Starts tintalex in engine mode in root; its standard error goes to root/stderr.txt."""
    log = open(os.path.join(root, "stderr.txt"), "w+")
    proc = subprocess.Popen([os.path.join(bin_dir, "tintalex")], env=env, cwd=root,
                            stdout=subprocess.DEVNULL, stderr=log)
    return proc, log


def exit_if_ended(name, proc, log):
    """Ends the test when the engine ended by itself, with what it said."""
    if proc.poll() is not None:
        sys.exit(f"{name}: tintalex ended early ({proc.returncode}): {log.seek(0) or log.read()}")
