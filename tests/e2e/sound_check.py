# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real tintalex in engine mode through real sound servers, each with its own runtime
folder, home and session bus, and a sink recorded from its monitor, every frame dated by the
recorder's own stream (sink_recorder.py); a reference player's sound in each recording checks that
dating. The engine's clock is set by libfaketime a fixed offset from the real one. The set-ups:
PulseAudio with a null sink; PipeWire (through pipewire-pulse) at quanta of 1024 and 4096 frames;
PulseAudio whose sink passes the sound on through a loopback of 200 ms to the sink heard. Checks
on each what a listener would hear:
  - hours (bell and cuckoo) struck by engines started at phases spread over the 2-second tick:
    twelve strokes each, the gaps within 0.1 ms of the interval, no hole inside any stroke; a
    half-hour, an alarm and a MIDI alarm sound on second 0 of their minute, and no stream is
    left open between sounds; every stroke, half and alarm heard within 10 ms of its moment (k
    intervals after the hour) as a client can know it: see below; MIDI's moment is printed;
  - on the first set-up of each server, the server frozen (PulseAudio: or its sink suspended)
    over the hour and let go 20 s later: nothing plays late; and the server killed during the
    strokes and started again: the next strokes sound.
Each run's recording holds a reference player's sound, placed by the server's timing of its own
stream, opened as shortly before its sound as the engine's. Where the server tells its clients
all it holds (PulseAudio) the reference checks the dating, within 1 ms, and the sounds are
judged against their moments. Where it tells them less (pipewire-pulse's word of a stream falls
short by about a quantum at first and settles over seconds; a loopback holds its buffer after
the sink), how late a sound is heard is what the engine cannot know: the sounds are judged
against the reference's median, within 10 ms beyond the reference's own spread.
Prints the figures of each set-up (every sound's error against its moment, gaps, holes, the
reference's). Timing is judged only when the machine is not overloaded (load average at most
twice its cores); on an overloaded machine the run ends skipped (status 77) when nothing else
failed. TINTALEX_SOUND_HOURS sets the
hours a set-up (4; more for measuring), TINTALEX_SOUND_SETUPS the set-ups run (all by default:
a comma-separated list of their names).

usage: sound_check.py <bin folder> <work folder>"""
import datetime, os, re, signal, struct, subprocess, sys, time

from engine_home import Engine, end, engine_home
from fake_clock import fake_clock_offset_env
from onsets import RATE, gaps_ms, lead_in, left_channel, onsets, sound_samples
from reference_player import REFERENCE
from sink_recorder import frame_moments

here = os.path.dirname(os.path.realpath(__file__))
# Hours struck on each set-up; a longer run for measuring: TINTALEX_SOUND_HOURS=20.
HOURS = int(os.environ.get("TINTALEX_SOUND_HOURS", "4"))
NOON = datetime.datetime.fromisoformat("2026-12-13 12:00:00").timestamp()

def start(args, **kw):
    proc = subprocess.Popen(args, **kw)
    running.append(proc)
    return proc


class Server:
    """A private sound server with one null sink named clock, found through its own runtime
    folder and recorded through the PulseAudio protocol. `driver` is the SDL audio driver the
    engine plays through; `heard` the sink whose monitor is what a listener hears."""

    # Whether underflows(since, until) tells how often the engine's stream ran dry at the
    # server between two moments of the monotonic clock.
    tells_underflows = False
    heard = "clock"
    # Whether the server's timing tells its clients all it holds before a frame is heard.
    tells_all = True

    def __init__(self, root, full):
        # full: the halts and the kill are tried on this set-up too.
        self.full = full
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
        proc = start([sys.executable, os.path.join(here, "sink_recorder.py"),
                      self.heard + ".monitor", raw, timing], env=self.env)
        time.sleep(0.5)
        return proc, raw, timing

    def play_reference(self, moment):
        """Plays the reference sound so that it is heard at moment (seconds since the epoch),
        by the reference player's own stream."""
        return start([sys.executable, os.path.join(here, "reference_player.py"), f"{moment:.6f}"],
                     env=self.env)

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
    halts = ("frozen", "suspended")

    def options(self):
        return ["-L", "module-null-sink sink_name=clock rate=44100 channels=2"]

    def start(self):
        self.daemon(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--disallow-exit", "--system=false", "--use-pid-file=no",
                     "--log-target=stderr", "-L", "module-native-protocol-unix auth-anonymous=1",
                     *self.options()])
        self.wait_ready()
        subprocess.run(["pactl", "set-default-sink", "clock"], env=self.env, check=True)


class PulseAudioLoopback(PulseAudio):
    """PulseAudio whose sink the engine plays to is heard 200 ms later, through a loopback into
    a second sink, as a networked or wireless speaker would be."""
    name = "PulseAudio-loopback"
    heard = "speaker"
    # What the loopback holds comes after the sink: no client of the server is told it.
    tells_all = False

    def options(self):
        # At one rate throughout, the trivial resampler passes the loopback's samples on as
        # they are, so the strokes are still told by their own samples.
        return [*super().options(), "--resample-method=trivial",
                "-L", "module-null-sink sink_name=speaker rate=44100 channels=2",
                "-L", "module-loopback source=clock.monitor sink=speaker latency_msec=200 "
                "adjust_time=0 source_dont_move=1 sink_dont_move=1"]


class PipeWire(Server):
    """PipeWire with its session manager on a private session bus, clocked at the stream's
    rate so the recording holds the samples as played. The engine plays through
    pipewire-pulse, as SDL chooses on a PipeWire desktop unless told otherwise."""
    driver = "pulseaudio"
    # pipewire-pulse takes a suspend but keeps a sink that has a stream playing: not a halt.
    halts = ("frozen",)
    tells_underflows = True
    quantum = 1024
    # pipewire-pulse's timing of a stream just opened leaves out about a quantum: a frame is
    # heard later than its clients are told, the reference's stream as any other.
    tells_all = False

    @property
    def name(self):
        return f"PipeWire-{self.quantum}"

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
            q = self.quantum
            f.write("context.properties = { default.clock.rate = 44100 "
                    "default.clock.allowed-rates = [ 44100 ] "
                    f"default.clock.quantum = {q} default.clock.min-quantum = {q} "
                    f"default.clock.max-quantum = {q} }}\n")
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


class PipeWire4096(PipeWire):
    """PipeWire at the quantum that Bluetooth and power saving give."""
    quantum = 4096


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


failures, unjudged = [], []
# Timing is judged only on a machine that is not overloaded: with many more runnable tasks
# than cores, the engine's timer and the server's threads wait for a core, and the figures
# measure the machine. They are printed either way.
load = float(open("/proc/loadavg").read().split()[0])
calm = load <= 2 * os.cpu_count()


def check(ok, what, timing=False):
    """timing: the check measures time, judged only on a calm machine."""
    if timing and not calm:
        print(f"not judged (load {load:.1f} on {os.cpu_count()} cores): " + what)
        unjudged.append(what)
        return
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def heard_at(raw, timing, sound):
    """When each play of sound in a recording was heard (seconds since the epoch), by the
    recording's dated frames."""
    zero, _ = frame_moments(timing)
    lead = lead_in(sound)
    return [zero + (start - lead) / RATE for start in onsets(recorded(raw), sound)]


def moment_errors(raw, timing, sound, moments):
    """How long after its moment (real seconds since the epoch) each sound was heard at the
    sink, in ms: the sounds in order when there are as many as moments, else each against the
    moment nearest to it."""
    heard = heard_at(raw, timing, sound)
    if len(heard) == len(moments):
        return [(at - moment) * 1000 for at, moment in zip(heard, moments)]
    return [(at - min(moments, key=lambda m: abs(m - at))) * 1000 for at in heard]


def figures(values, unit="ms"):
    if not values:
        return "none"
    ordered = sorted(values)
    return (f"min {ordered[0]:+.2f} median {ordered[len(ordered) // 2]:+.2f} "
            f"max {ordered[-1]:+.2f} {unit} (n={len(values)})")


def midi_file(path):
    """A tune of one loud piano note from its very first tick, so its sound starts where the
    music does."""
    track = bytes([0x00, 0xC0, 0x00, 0x00, 0x90, 72, 127, 0x83, 0x60, 0x80, 72, 0,
                   0x00, 0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk"
                + struct.pack(">I", len(track)) + track)


def music_onset(raw, timing, after):
    """When music was first heard in a recording (its first sample above a hundredth of full
    scale) past the moment after; None without any."""
    zero, _ = frame_moments(timing)
    rec = recorded(raw)
    first = max(0, int((after - zero) * RATE))
    loud = next((i for i in range(first, len(rec)) if abs(rec[i]) > 328), None)
    return None if loud is None else zero + loud / RATE


def streams_open(server):
    """The engine's streams the server holds now."""
    out = subprocess.run(["pactl", "list", "sink-inputs"], env=server.env, capture_output=True,
                         text=True).stdout
    return out.count('application.name = "Tintalex"')


class Figures:
    """What one set-up measured, over all its runs."""

    def __init__(self):
        self.errors, self.gaps, self.references, self.midi = [], [], [], []
        self.holes = self.strokes = self.dry = 0


def hour_runs(server, got):
    """Hours struck by engines started at phases spread over the 2-second tick, each stroke
    dated at the sink against its moment on the engine's clock, the reference sound in the same
    recording before the engine's first stroke; then a half-hour, an alarm and a MIDI alarm,
    which belong on second 0 of their minute; after the half, the stream closes."""
    for n in range(HOURS):
        mode, interval, sound = ((0, 1420, bell), (2, 750, cuckoo))[n % 2]
        hour = ("12:00:00", "00:00:00")[n // 2 % 2]
        day = "2026-12-13" if hour == "12:00:00" else "2026-12-14"
        phase = (0.05 + 0.73 * n) % 2  # seconds into the tick's 2 s at the engine's start
        name = f"{server.name}-hour{n}"
        rec_proc, raw, timing = server.record(name)
        # Heard before the engine's first stroke, at least 2 s after the engine starts.
        reference_at = time.time() + 2.0
        reference = server.play_reference(reference_at)
        time.sleep(0.5)
        began = time.monotonic()
        hour_at = datetime.datetime.fromisoformat(f"{day} {hour}").timestamp()
        eng, offset = engine(server, name, f"carheures= {mode}\n", hour_at - 4 + phase)
        # Until the last stroke has rung out: a stroke cut off by the end of the recording
        # would count as one with a hole.
        time.sleep(4 - phase + 12 * interval / 1000 + len(sound) / RATE + 0.5)
        # Stopped with its stream still open: what runs dry from here on is not the engine's.
        if server.tells_underflows:
            got.dry += server.underflows(began, time.monotonic())
        eng.stop()
        end(rec_proc)
        end(reference)
        got.references += moment_errors(raw, timing, REFERENCE, [reference_at])
        moments = [hour_at - offset + k * interval / 1000 for k in range(1, 13)]
        run = moment_errors(raw, timing, sound, moments)
        rec = recorded(raw)
        starts = onsets(rec, sound)
        got.strokes += len(starts)
        got.errors += run
        got.gaps += [g - interval for g in gaps_ms(starts)]
        run_holes = holes(rec, starts, sound, interval)
        got.holes += run_holes
        check(len(starts) == 12, f"{name} (started {phase:.2f} s into a tick): "
              f"{len(starts)} strokes heard, 12 wanted")
        print(f"{name}: strokes against their moments {figures(run)}; strokes with a hole: "
              f"{run_holes}")
    tune = os.path.join(work, "tune.mid")
    midi_file(tune)
    for name, settings, minute, sound, closes in [
            ("half", "cardemis= 1\nsondemis= cloche1.wav\n", "12:30", bell, True),
            ("alarm", "NomAlarm1=tea\nHeureAlarm1= 12\nMinuteAlarm1= 45\nActifAlarm1= 1\n"
             "MessageAlarm1= 0\nSonAlarm1=coucou1.wav\n", "12:45", cuckoo, False),
            ("midi", "NomAlarm1=tune\nHeureAlarm1= 12\nMinuteAlarm1= 50\nActifAlarm1= 1\n"
             f"MessageAlarm1= 0\nSonAlarm1={tune}\n", "12:50", None, False)]:
        name = f"{server.name}-{name}"
        rec_proc, raw, timing = server.record(name)
        # Heard over a second before the engine's sound.
        reference_at = time.time() + 2.0
        reference = server.play_reference(reference_at)
        at = datetime.datetime.fromisoformat(f"2026-12-13 {minute}:00").timestamp()
        eng, offset = engine(server, name, "carheures= 3\n" + settings, at - 3.37)
        time.sleep(3.37 + 1.5)
        end(rec_proc)
        end(reference)
        got.references += moment_errors(raw, timing, REFERENCE, [reference_at])
        if closes:
            # The stream closes a few quiet seconds after the sound has ended.
            closing = time.monotonic() + 8
            while streams_open(server) and time.monotonic() < closing:
                time.sleep(0.25)
            left_open = streams_open(server)
            check(left_open == 0, f"{name}: {left_open} streams left open 8 s after the "
                  "sound, none wanted")
        eng.stop()
        if sound is None:
            onset = music_onset(raw, timing, at - offset - 0.5)
            run = [] if onset is None else [(onset - (at - offset)) * 1000]
            got.midi += run
        else:
            run = moment_errors(raw, timing, sound, [at - offset])
            got.errors += run
        check(len(run) == 1, f"{name}: {len(run)} sounds heard, 1 wanted")
        print(f"{name}: against its moment {figures(run)}")


def judge(server, got):
    print(f"{server.name} figures: against their moments {figures(got.errors)}; gaps' error "
          f"{figures(got.gaps)}; MIDI {figures(got.midi)}; the reference against its moment "
          f"{figures(got.references)}; strokes with a hole: {got.holes}")
    refs = got.references
    check(len(refs) == HOURS + 3, f"{server.name}: the reference heard in each of the "
          f"{HOURS + 3} runs ({len(refs)} heard)")
    if server.tells_all:
        # The recording's dating is what every other figure stands on: where the server tells
        # its clients all it holds, a client's sound placed by that is heard on its moment.
        check(all(abs(e) <= 1 for e in refs), f"{server.name}: the reference heard within 1 ms "
              f"of its moment ({figures(refs)})", timing=True)
        centre, tolerance = 0.0, 10.0
    else:
        # What the server holds beyond what it tells is what no client can know: the sounds are
        # judged against the reference, a client placing its sound by the server's word, heard
        # in the same runs. How far the reference's own placings spread is how far any
        # client's may stray; within 10 ms beyond that of the reference's median.
        ordered = sorted(refs) or [0.0]
        centre = ordered[len(ordered) // 2]
        tolerance = 10 + ordered[-1] - ordered[0]
        print(f"{server.name}: heard {centre:+.1f} ms after where the server's word places "
              f"a sound, spread over {ordered[-1] - ordered[0]:.1f} ms; the sounds are judged "
              f"against the reference, within {tolerance:.1f} ms")
    errors = [e - centre for e in got.errors]
    check(all(abs(e) <= tolerance for e in errors),
          f"{server.name}: every sound within {tolerance:.1f} ms of its moment as the reference "
          f"is heard ({figures(errors)})", timing=True)
    check(all(abs(g) <= 0.1 for g in got.gaps),
          f"{server.name}: every gap within 0.1 ms of its interval ({figures(got.gaps)})",
          timing=True)
    if server.tells_underflows:
        check(got.dry == 0, f"{server.name}: the engine's stream never ran dry at the server "
              f"({got.dry} underflows)", timing=True)
    check(got.holes == 0,
          f"{server.name}: no hole inside any of the {got.strokes} strokes ({got.holes} with "
          "one)", timing=True)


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
    after = gaps_ms(onsets(recorded(raw), bell))
    check(len(after) >= 1,
          f"{server.name} killed and restarted: {len(after) + 1} strokes after the restart")
    check(all(abs(g - 1420) <= 0.1 for g in after),
          f"{server.name} after the restart: gaps {figures(after)}", timing=True)


bin_dir, work = sys.argv[1], sys.argv[2]
running = []  # everything started here, ended whatever happens
bell, cuckoo = (sound_samples(os.path.join(bin_dir, f)) for f in ("cloche1.wav", "coucou1.wav"))
setups = [(PulseAudio, True), (PipeWire, True), (PipeWire4096, False),
          (PulseAudioLoopback, False)]
chosen = os.environ.get("TINTALEX_SOUND_SETUPS")
try:
    for kind, full in setups:
        server = kind(os.path.join(work, kind.__name__), full)
        if chosen and server.name not in chosen.split(","):
            continue
        server.start()
        got = Figures()
        hour_runs(server, got)
        judge(server, got)
        if full:
            halted_and_killed(server)
        server.kill()
finally:
    for proc in running:
        end(proc)
if failures:
    sys.exit(1)
if unjudged:
    # Every check that could be judged passed, but not all could: not a pass.
    print(f"SKIP: {len(unjudged)} timing checks not judged (load {load:.1f} on "
          f"{os.cpu_count()} cores); run again on a calm machine")
    sys.exit(77)
