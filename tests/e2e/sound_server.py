"""The checks of sound_server.sh, whose opening lines tell what they are."""
import datetime, os, re, signal, subprocess, sys, time

from engine_home import Engine, end, engine_home
from fake_clock import fake_clock_offset_env
from onsets import RATE, gaps_ms, lead_in, left_channel, onsets, sound_samples
from sink_recorder import frame_moments

here = os.environ["PYTHONPATH"]
# Hours struck on each server; a longer run for measuring: TINTALEX_SOUND_HOURS=20.
HOURS = int(os.environ.get("TINTALEX_SOUND_HOURS", "5"))
NOON = datetime.datetime.fromisoformat("2026-12-13 12:00:00").timestamp()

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
        """Starts recording the sink's monitor: stereo 16-bit at the sink's rate (a server's
        own mix down to mono may scale the samples), each frame dated; returns the recorder,
        the recording and its dates."""
        raw = os.path.join(self.root, name + ".raw")
        timing = os.path.join(self.root, name + ".timing")
        proc = start([sys.executable, os.path.join(here, "sink_recorder.py"), "clock.monitor",
                      raw, timing], env=self.env)
        time.sleep(0.5)
        return proc, raw, timing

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


def engine(server, name, settings, fake_start):
    """The engine playing through server, with the sound device's figures in its log, its
    clock at fake_start (seconds since the epoch) from now on; returns it and its clock's
    offset from the real one in seconds."""
    root = os.path.join(work, name)
    client = {key: server.env[key] for key in ("XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS")
              if key in server.env}
    start = datetime.datetime.fromtimestamp(fake_start).isoformat(sep=" ")
    clock, offset = fake_clock_offset_env(start)
    env, _ = engine_home(root, settings, start, SDL_AUDIODRIVER=server.driver,
                         QT_LOGGING_RULES="tintalex.sound=true", **client, **clock)
    return Engine(bin_dir, root, env), offset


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


def moment_errors(name, raw, timing, sound, moments):
    """How long after its moment (real seconds since the epoch) each sound was heard at the
    sink, in ms: the sounds in order when there are as many as moments, else each against the
    moment nearest to it."""
    zero, spread = frame_moments(timing)
    lead = lead_in(sound)
    heard = [zero + (start - lead) / RATE for start in onsets(recorded(raw), sound)]
    if spread is not None and spread > 0.002:
        print(f"{name}: the recording's clock is uncertain by {spread * 1000:.1f} ms")
    if len(heard) == len(moments):
        return [(at - moment) * 1000 for at, moment in zip(heard, moments)]
    return [(at - min(moments, key=lambda m: abs(m - at))) * 1000 for at in heard]


def figures(values):
    if not values:
        return "none"
    ordered = sorted(values)
    return (f"min {ordered[0]:+.2f} median {ordered[len(ordered) // 2]:+.2f} "
            f"max {ordered[-1]:+.2f} ms (n={len(values)})")


def hour_runs(server):
    """Hours struck by engines started at phases spread over the 2-second tick, each stroke
    dated at the sink against its moment on the engine's clock; then a half-hour and an alarm
    sound, which belong on second 0 of their minute."""
    errors, all_gaps, all_holes, strokes, dry = [], [], 0, 0, 0
    for n in range(HOURS):
        mode, interval, sound = ((0, 1420, bell), (2, 750, cuckoo))[n % 2]
        hour = ("12:00:00", "00:00:00")[n // 2 % 2]
        day = "2026-12-13" if hour == "12:00:00" else "2026-12-14"
        phase = (0.05 + 0.73 * n) % 2  # seconds into the tick's 2 s at the engine's start
        name = f"{server.name}-hour{n}"
        rec_proc, raw, timing = server.record(name)
        began = time.monotonic()
        hour_at = datetime.datetime.fromisoformat(f"{day} {hour}").timestamp()
        eng, offset = engine(server, name, f"carheures= {mode}\n", hour_at - 4 + phase)
        # Until the last stroke has rung out: a stroke cut off by the end of the recording
        # would count as one with a hole.
        time.sleep(4 - phase + 12 * interval / 1000 + len(sound) / RATE + 0.5)
        # Stopped with its stream still open: what runs dry from here on is not the engine's.
        if server.tells_underflows:
            dry += server.underflows(began, time.monotonic())
        eng.stop()
        end(rec_proc)
        moments = [hour_at - offset + k * interval / 1000 for k in range(1, 13)]
        run = moment_errors(name, raw, timing, sound, moments)
        rec = recorded(raw)
        starts = onsets(rec, sound)
        strokes += len(starts)
        errors += run
        all_gaps += [g - interval for g in gaps_ms(starts)]
        run_holes = holes(rec, starts, sound, interval)
        all_holes += run_holes
        check(len(starts) == 12, f"{name} (started {phase:.2f} s into a tick): "
              f"{len(starts)} strokes heard, 12 wanted")
        print(f"{name}: strokes against their moments {figures(run)}; strokes with a hole: "
              f"{run_holes}")
    for name, settings, minute, sound in [
            ("half", "cardemis= 1\nsondemis= cloche1.wav\n", "12:30", bell),
            ("alarm", "NomAlarm1=tea\nHeureAlarm1= 12\nMinuteAlarm1= 45\nActifAlarm1= 1\n"
             "MessageAlarm1= 0\nSonAlarm1=coucou1.wav\n", "12:45", cuckoo)]:
        name = f"{server.name}-{name}"
        rec_proc, raw, timing = server.record(name)
        at = datetime.datetime.fromisoformat(f"2026-12-13 {minute}:00").timestamp()
        eng, offset = engine(server, name, "carheures= 3\n" + settings, at - 3.37)
        time.sleep(3.37 + 1.5)
        eng.stop()
        end(rec_proc)
        run = moment_errors(name, raw, timing, sound, [at - offset])
        errors += run
        check(len(run) == 1, f"{name}: {len(run)} sounds heard, 1 wanted")
        print(f"{name}: against its moment {figures(run)}")
    print(f"{server.name} figures: against their moments {figures(errors)}; gaps' error "
          f"{figures(all_gaps)}; strokes with a hole: {all_holes}")
    # Through PipeWire printed only: a quantum its graph loses moves what follows in the
    # recording too.
    check(all(abs(e) <= 10 for e in errors),
          f"{server.name}: every sound within 10 ms of its moment ({figures(errors)})",
          timing=server)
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
        rec_proc, raw, _ = server.record(f"{server.name}-{halt}")
        eng, _ = engine(server, f"{server.name}-{halt}", "carheures= 0\n", NOON - 2)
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
    rec_proc, raw, _ = server.record(f"{server.name}-killed")
    eng, _ = engine(server, f"{server.name}-killed", "carheures= 0\n", NOON - 3)
    time.sleep(3 + 1.5 + 3 * 1.42)
    server.kill()
    rec_proc.wait(timeout=10)
    time.sleep(3)
    server.start()
    rec_proc, raw, _ = server.record(f"{server.name}-restarted")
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

