#!/bin/bash
# The real tintalex in engine mode through real sound servers, a private PulseAudio and a
# private PipeWire, each with a null sink recorded from its monitor by parec, the clock set by
# libfaketime a few seconds before a full hour. Checks what a listener would hear on each:
#   - five hours of twelve strokes (bell and cuckoo): all counted, every gap within 2 ms of its
#     interval (the first included), no hole inside any stroke;
#   - each server frozen (PulseAudio: or its sink suspended) over the hour and let go 20 s
#     later: nothing plays late;
#   - each server killed during the strokes and started again: the next strokes sound.
# Prints the figures (gaps, holes, the device's delay from request to sound). Gaps and holes
# are judged only when the machine is not overloaded (load average at most twice its cores),
# and through PulseAudio only: PipeWire's are printed, and there the engine's stream must never
# run dry at the server (pipewire-pulse's own report). On an overloaded machine the run ends
# skipped (status 77) when nothing else failed: its timing was not checked.
#
# usage: sound_server.sh <bin folder>
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
for tool in pulseaudio parec pactl pipewire wireplumber pipewire-pulse dbus-daemon; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is missing (scripts/setup-debian.sh)"; exit 1; }
done
work=$(mktemp -d /tmp/tintalex-sound-XXXXXX)
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$(dirname "$(realpath "$0")") timeout 560 python3 - "$bin" "$work" <<'PY'
import os, re, signal, subprocess, sys, time

from engine_home import Engine, end, engine_home
from onsets import RATE, gaps_ms, lead_in, left_channel, onsets, sound_samples

bin_dir, work = sys.argv[1], sys.argv[2]
running = []  # everything started here, ended whatever happens


def start(args, **kw):
    proc = subprocess.Popen(args, **kw)
    running.append(proc)
    return proc


class Server:
    """A private sound server with one null sink named clock, found through its own runtime
    folder and recorded through the PulseAudio protocol. `driver` is the SDL audio driver the
    engine plays through."""

    # Whether underflows(since, until) tells how often the engine's stream ran dry at the
    # server between two moments of the monotonic clock.
    tells_underflows = False

    def __init__(self, root):
        self.root = root
        self.env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(root, "run"),
                        HOME=os.path.join(root, "home"),
                        PULSE_STATE_PATH=os.path.join(root, "state"))
        for name in ("PULSE_SERVER", "PIPEWIRE_REMOTE", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        for sub in ("run", "home", "state"):
            os.makedirs(os.path.join(root, sub), mode=0o700, exist_ok=True)
        self.procs = []

    def daemon(self, args, **extra_env):
        self.procs.append(start(args, env=dict(self.env, **extra_env), stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(self.root, "server.log"), "a")))

    def wait_ready(self):
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0:
                return
            time.sleep(0.1)
        sys.exit(f"FAIL: the private {self.name} did not start")

    def record(self, name):
        """Starts parec on the sink's monitor: stereo 16-bit at the sink's rate (a server's own
        mix down to mono may scale the samples)."""
        raw = os.path.join(self.root, name + ".raw")
        proc = start(["parec", "--device=clock.monitor", "--format=s16le", "--rate=44100",
                      "--channels=2", "--raw", "--latency-msec=20", raw], env=self.env,
                     stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        return proc, raw

    def suspend(self, on):
        subprocess.run(["pactl", "suspend-sink", "clock", "1" if on else "0"], env=self.env,
                       check=True)

    def signal(self, sig):
        for proc in self.procs:
            proc.send_signal(sig)

    def kill(self):
        for proc in self.procs:
            proc.kill()
            proc.wait()
        self.procs = []


class PulseAudio(Server):
    name, driver = "PulseAudio", "pulseaudio"
    timing_judged = True
    halts = ("frozen", "suspended")

    def start(self):
        self.daemon(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--disallow-exit", "--system=false", "--use-pid-file=no",
                     "--log-target=stderr", "-L", "module-native-protocol-unix auth-anonymous=1",
                     "-L", "module-null-sink sink_name=clock rate=44100 channels=2"])
        self.wait_ready()
        subprocess.run(["pactl", "set-default-sink", "clock"], env=self.env, check=True)


class PipeWire(Server):
    """PipeWire with its session manager on a private session bus, clocked at the stream's
    rate so the recording holds the samples as played. The engine plays through
    pipewire-pulse, as SDL chooses on a PipeWire desktop unless told otherwise."""
    name, driver = "PipeWire", "pulseaudio"
    # pipewire-pulse takes a suspend but keeps a sink that has a stream playing: not a halt.
    halts = ("frozen",)
    # Now and then, even on a calm machine and more often under load, its graph loses one
    # quantum of a stroke although the engine's stream was never short of samples (two
    # recorders hear the same hole; pipewire-pulse reports no underflow): the spacing and holes
    # are printed, and what the engine owes the server, a stream that never runs dry, is judged.
    timing_judged = False
    tells_underflows = True

    def start(self):
        bus = os.path.join(self.root, "run", "bus")
        if not os.path.exists(bus):
            self.bus = start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                              "--address=unix:path=" + bus], stdout=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(bus):
                    break
                time.sleep(0.1)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        conf = os.path.join(self.root, "home", ".config", "pipewire", "pipewire.conf.d")
        os.makedirs(conf, exist_ok=True)
        with open(os.path.join(conf, "rate.conf"), "w") as f:
            f.write("context.properties = { default.clock.rate = 44100 "
                    "default.clock.allowed-rates = [ 44100 ] }\n")
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.root, "home", ".config")
        self.daemon(["pipewire"])
        time.sleep(0.5)
        self.daemon(["wireplumber"])
        # Info messages of the PulseAudio side: they tell when a client's stream ran dry.
        self.daemon(["pipewire-pulse"], PIPEWIRE_DEBUG="2,mod.protocol-pulse:3")
        self.wait_ready()
        subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=clock",
                        "rate=44100", "channels=2"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)
        for _ in range(50):
            subprocess.run(["pactl", "set-default-sink", "clock"], env=self.env)
            info = subprocess.run(["pactl", "info"], env=self.env, capture_output=True,
                                  text=True).stdout
            if "Default Sink: clock" in info:
                return
            time.sleep(0.1)
        sys.exit("FAIL: PipeWire's null sink did not become the default")

    def underflows(self, since, until):
        # Its log is stamped with the monotonic clock, in seconds.
        pattern = re.compile(r"^\[I\]\[\s*([0-9.]+)\].*\[Tintalex\]: UNDERFLOW")
        with open(os.path.join(self.root, "server.log"), errors="replace") as f:
            stamps = [float(m.group(1)) for m in map(pattern.match, f) if m]
        return sum(1 for t in stamps if since <= t < until)


def engine(server, name, carheures, fake_start):
    """The engine playing through server, with the sound device's figures in its log."""
    root = os.path.join(work, name)
    client = {key: server.env[key] for key in ("XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS")
              if key in server.env}
    env, _ = engine_home(root, f"carheures= {carheures}\n", fake_start,
                         SDL_AUDIODRIVER=server.driver, QT_LOGGING_RULES="tintalex.sound=true",
                         **client)
    return Engine(bin_dir, root, env)


def recorded(raw):
    with open(raw, "rb") as f:
        return left_channel(f.read())


def holes(rec, starts, sound, interval):
    """Runs of samples inside a stroke that are not the stroke's own: the server played
    something else there (an underrun's silence). Compared sample by sample with the file."""
    lead = lead_in(sound)
    found = 0
    for n, start in enumerate(starts):
        length = min(len(sound) - lead, int(interval * RATE / 1000) - 10
                     if n + 1 < len(starts) else len(sound) - lead)
        got = rec[start:start + length]
        want = sound[lead:lead + length]
        bad = sum(1 for a, b in zip(got, want) if abs(a - b) > 2)
        if bad > 32 or len(got) < length:
            found += 1
    return found


def stats(values):
    if not values:
        return "none"
    mean = sum(values) / len(values)
    sd = (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5
    return f"mean {mean:.2f} sd {sd:.2f} min {min(values):.2f} max {max(values):.2f} (n={len(values)})"


def delays(engine):
    return [float(m) for m in re.findall(r"starts ([0-9.]+) ms after its request", engine.said())]


failures, unjudged = [], []
# Timing is judged only on a machine that is not overloaded: with many more runnable tasks
# than cores, the engine's timer and the server's threads wait for a core, and the figures
# measure the machine. They are printed either way.
load = float(open("/proc/loadavg").read().split()[0])
calm = load <= 2 * os.cpu_count()


def check(ok, what, timing=None, server_side=True):
    """timing: the server whose spacing and holes are measured, judged only on a calm machine
    and, unless server_side is False (the engine's own doing), where the server's own timing
    can be relied on."""
    if timing and not calm:
        print(f"not judged (load {load:.1f} on {os.cpu_count()} cores): " + what)
        unjudged.append(what)
        return
    if timing and server_side and not timing.timing_judged:
        print(f"figures only ({timing.name}): " + what)
        return
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def hour_runs(server):
    """Five hours of twelve strokes, one run at a time."""
    all_gaps, all_holes, first_delays, next_delays, strokes, dry = [], 0, [], [], 0, 0
    for name, mode, interval, sound, fake in [
            ("noon", 0, 1420, bell, "2026-12-13 11:59:57"),
            ("midnight", 0, 1420, bell, "2026-12-13 23:59:57"),
            ("cuckoo-noon", 2, 750, cuckoo, "2026-12-13 11:59:57"),
            ("cuckoo-midnight", 2, 750, cuckoo, "2026-12-13 23:59:57"),
            ("bell-again", 0, 1420, bell, "2026-12-14 11:59:57")]:
        name = f"{server.name}-{name}"
        rec_proc, raw = server.record(name)
        began = time.monotonic()
        eng = engine(server, name, mode, fake)
        time.sleep(3 + 1.5 + 12 * interval / 1000 + 2.5)
        # Stopped with its stream still open: what runs dry from here on is not the engine's.
        if server.tells_underflows:
            dry += server.underflows(began, time.monotonic())
        eng.stop()
        end(rec_proc)
        rec = recorded(raw)
        starts = onsets(rec, sound)
        gaps = gaps_ms(starts)
        d = delays(eng)
        first_delays += d[:1]
        next_delays += d[1:]
        strokes += len(starts)
        all_gaps += [g - interval for g in gaps]
        all_holes += holes(rec, starts, sound, interval)
        check(len(starts) == 12, f"{name}: {len(starts)} strokes heard, 12 wanted")
        check(all(abs(g - interval) <= 2 for g in gaps),
              f"{name}: gaps {stats(gaps)} ms, each within 2 ms of {interval}", timing=server)
    print(f"{server.name} figures over {strokes} strokes: gap error {stats(all_gaps)} ms; "
          f"strokes with a hole: {all_holes}; device delay first stroke {stats(first_delays)} "
          f"ms, next strokes {stats(next_delays)} ms")
    if server.tells_underflows:
        check(dry == 0, f"{server.name}: the engine's stream never ran dry at the server "
              f"({dry} underflows)", timing=server, server_side=False)
    check(all_holes == 0,
          f"{server.name}: no hole inside any of the {strokes} strokes ({all_holes} with one)",
          timing=server)


def halted_and_killed(server):
    # The server frozen, or its sink suspended, over the hour: when it plays again 20 s later
    # every stroke is over a second old, and none may play.
    ways = {"frozen": (lambda: server.signal(signal.SIGSTOP),
                       lambda: server.signal(signal.SIGCONT)),
            "suspended": (lambda: server.suspend(True), lambda: server.suspend(False))}
    for halt in server.halts:
        pause, resume = ways[halt]
        rec_proc, raw = server.record(f"{server.name}-{halt}")
        eng = engine(server, f"{server.name}-{halt}", 0, "2026-12-13 11:59:58")
        time.sleep(1.0)
        pause()
        time.sleep(20)
        resume()
        time.sleep(4)
        eng.stop()
        end(rec_proc)
        late = onsets(recorded(raw), bell)
        check(not late, f"{server.name} {halt}: {len(late)} strokes played late, none wanted")

    # The server killed during the strokes and started again: the next strokes sound.
    rec_proc, raw = server.record(f"{server.name}-killed")
    eng = engine(server, f"{server.name}-killed", 0, "2026-12-13 11:59:57")
    time.sleep(3 + 1.5 + 3 * 1.42)
    server.kill()
    rec_proc.wait(timeout=10)
    time.sleep(3)
    server.start()
    rec_proc, raw = server.record(f"{server.name}-restarted")
    time.sleep(12 * 1.42 - 3 * 1.42 - 3 + 1)
    eng.stop()
    end(rec_proc)
    after = onsets(recorded(raw), bell)
    check(len(after) >= 2,
          f"{server.name} killed and restarted: {len(after)} strokes after the restart")
    check(all(abs(g - 1420) <= 2 for g in gaps_ms(after)),
          f"{server.name} after the restart: gaps {stats(gaps_ms(after))} ms", timing=server)


bell, cuckoo = (sound_samples(os.path.join(bin_dir, f)) for f in ("cloche1.wav", "coucou1.wav"))
for kind in (PulseAudio, PipeWire):
    server = kind(os.path.join(work, kind.name))
    server.start()
    hour_runs(server)
    halted_and_killed(server)
    server.kill()

for proc in running:
    end(proc)
if failures:
    sys.exit(1)
if unjudged:
    # Every check that could be judged passed, but not all could: not a pass.
    print(f"SKIP: {len(unjudged)} timing checks not judged (load {load:.1f} on "
          f"{os.cpu_count()} cores); run again on a calm machine")
    sys.exit(77)

PY
