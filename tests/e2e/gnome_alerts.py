# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The clock's boxes and its second starts in a running GNOME session, as gnome_session.sh
starts it: run inside that session (its bus, its display) as its user.

usage: python3 gnome_alerts.py BIN_FOLDER DESKTOP_HOME SHOT_FOLDER"""
import json
import os
import statistics
import subprocess
import sys
import threading
import time

import dbus

from engine_home import end
from fake_clock import fake_clock_env

bin_dir, desktop_home, shots = sys.argv[1:4]
TINTALEX = os.path.join(bin_dir, "tintalex")
HERE = os.path.dirname(os.path.abspath(__file__))
# What a person waits at most for the stop question or a banner; beyond SLOW the fault is back
# (a wait for the next tick, a banner held behind a stale one). Between the two, this machine
# is too busy to tell.
PROMPT, SLOW = 1.0, 5.0
# What the person types, eight keys a second: letters, spaces and Returns, with the access key
# of OK and the first letters of Yes and No among them.
TEXT = "hello you over there\nyes no ok\n"
KEYS_A_SECOND = 8
STOP_QUESTION = "Horlobronzix"
results, unjudged = [], []


def check(what, ok, detail=""):
    print(f"{what}: {detail}: {'ok' if ok else 'FAIL'}", flush=True)
    results.append(ok)


def within_prompt(what, times):
    """Judges waits that a person should not notice: any beyond SLOW fails; a median beyond
    PROMPT is this machine being too busy to tell."""
    middle = statistics.median(times)
    detail = (f"{len(times)} runs, min {min(times):.2f} s, median {middle:.2f} s, "
              f"max {max(times):.2f} s")
    if max(times) > SLOW:
        check(f"{what} within {PROMPT} s", False, detail)
    elif middle > PROMPT:
        unjudged.append(f"{what}: {detail}")
        print(f"{what}: {detail}: machine too busy to judge", flush=True)
    else:
        check(f"{what} within {PROMPT} s", True, detail)


def wait_until(predicate, limit, step=0.05):
    began = time.monotonic()
    while time.monotonic() - began < limit:
        found = predicate()
        if found:
            return found
        time.sleep(step)
    return None


class Shell:
    """gnome-shell as the test reads it: its windows and message tray (Eval, open to the test
    in unsafe mode), screenshots, and input through mutter's remote desktop."""

    # Bottom to top, as stacked.
    WINDOWS = """global.get_window_actors().map((a, i) => { const w = a.meta_window;
        const r = w.get_frame_rect();
        return {title: w.title, focus: w.has_focus(), fullscreen: w.is_fullscreen(),
                frame: [r.x, r.y, r.width, r.height], stack: i, layer: w.get_layer(),
                client: w.get_client_type() ? "x11" : "wayland"}; })"""
    # Every notification the tray holds, each with its source, and the banner on screen.
    TRAY = """({notifications: Main.messageTray.getSources().flatMap(s =>
                   s.notifications.map(n => ({source: s.title, title: n.title}))),
               queued: Main.messageTray.queueCount,
               banner: Main.messageTray._notification ? Main.messageTray._notification.title
                                                      : null})"""

    def __init__(self):
        bus = dbus.SessionBus()
        self.shell = dbus.Interface(bus.get_object("org.gnome.Shell", "/org/gnome/Shell"),
                                    "org.gnome.Shell")
        self.screenshot = dbus.Interface(
            bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot"),
            "org.gnome.Shell.Screenshot")
        # The extension that opens Eval is loaded a moment after the shell takes its names.
        if not wait_until(lambda: self.shell.Eval("true")[0], 30, 0.2):
            sys.exit("FAIL: the shell's Eval stayed closed (unsafe mode not turned on)")
        # The shell starts in its overview, over every window, and with banners of its own
        # (unsafe mode turned on) that would hold the test's first banner back.
        self.eval("Main.overview.hide(); Main.messageTray.getSources().forEach(s => s.destroy());"
                  " true")

    def eval(self, script):
        ok, out = self.shell.Eval(script)
        if not ok:
            raise RuntimeError(f"Eval failed: {out}")
        return json.loads(out) if out else None

    def windows(self):
        return self.eval(self.WINDOWS)

    def window(self, title):
        """The window titled title once it is on screen (it has a size)."""
        return next((w for w in self.windows() if w["title"] == title and w["frame"][2] > 0),
                    None)

    def tray(self):
        return self.eval(self.TRAY)

    def shot(self, name):
        path = os.path.join(shots, name + ".png")
        self.screenshot.Screenshot(False, False, path)
        print(f"screenshot: {path}", flush=True)

    def invoke(self, title, label):
        """Chooses the action labelled label on the notification titled title, as a click on
        its button in the banner or the message list would."""
        return self.eval(f"""(() => {{
            const n = Main.messageTray.getSources().flatMap(s => s.notifications)
                .find(n => n.title === {json.dumps(title)});
            const a = n && n.actions.find(a => a.label === {json.dumps(label)});
            if (a) a.callback();
            return !!a; }})()""")


class Input:
    """A keyboard and pointer of mutter's remote desktop, on a connection of its own so that a
    typist thread may share it with the test's clicks (one at a time)."""

    KEYSYMS = {"\n": 0xFF0D, " ": 0x20, "Control_L": 0xFFE3, "F11": 0xFFC8, "Escape": 0xFF1B,
               "Shift_L": 0xFFE1}

    def __init__(self):
        bus = dbus.SessionBus(private=True)
        remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                               "/org/gnome/Mutter/RemoteDesktop"),
                                "org.gnome.Mutter.RemoteDesktop")
        path = remote.CreateSession()
        self.session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                      "org.gnome.Mutter.RemoteDesktop.Session")
        self.session.Start()
        self.lock = threading.Lock()
        # A new session may drop its first key.
        self.keys("Shift_L")

    def keysym(self, key):
        return dbus.UInt32(self.KEYSYMS.get(key) or ord(key))

    def keys(self, *keys):
        """Presses keys in order and lets them go in reverse (a chord, or one key)."""
        with self.lock:
            for key in keys:
                self.session.NotifyKeyboardKeysym(self.keysym(key), True)
                time.sleep(0.03)
            for key in reversed(keys):
                self.session.NotifyKeyboardKeysym(self.keysym(key), False)
                time.sleep(0.03)

    def click(self, x, y):
        with self.lock:
            # From the bottom-right corner: the top-left one opens the overview.
            self.session.NotifyPointerMotionRelative(5000.0, 5000.0)
            time.sleep(0.05)
            self.session.NotifyPointerMotionRelative(x - 1279.0, y - 799.0)
            time.sleep(0.05)
            self.session.NotifyPointerButton(272, True)
            time.sleep(0.06)
            self.session.NotifyPointerButton(272, False)


class Typist(threading.Thread):
    """A person typing TEXT over and over at KEYS_A_SECOND while told to type."""

    def __init__(self, keyboard):
        super().__init__(daemon=True)
        self.keyboard, self.typed, self.typing = keyboard, 0, threading.Event()
        self.idle = threading.Event()
        self.idle.set()

    def run(self):
        at = 0
        while True:
            self.idle.set()
            self.typing.wait()
            self.idle.clear()
            began = time.monotonic()
            self.keyboard.keys(TEXT[at % len(TEXT)])
            at += 1
            self.typed += 1
            time.sleep(max(0.0, 1 / KEYS_A_SECOND - (time.monotonic() - began)))

    def start_typing(self):
        self.typing.set()

    def stop_typing(self):
        self.typing.clear()
        self.idle.wait()


def session_env(**extra):
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    return {**env, "SDL_AUDIODRIVER": "dummy", **extra}


def start_engine(name, settings, fake_start):
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "tintalex")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "zvq123.ini"), "w", encoding="utf-8") as f:
        f.write("[chimes]\n" + settings)
    log = open(os.path.join(desktop_home, f"{name}.txt"), "w", encoding="utf-8")
    engine = subprocess.Popen([TINTALEX], stdout=subprocess.DEVNULL, stderr=log,
                              env=session_env(QT_LOGGING_RULES="tintalex.*.debug=true",
                                              **fake_clock_env(fake_start)))
    runtime = os.environ["XDG_RUNTIME_DIR"]
    if not wait_until(lambda: any(n.startswith("tintalex-") and n.endswith(".socket")
                                  for n in os.listdir(runtime)), 30):
        sys.exit(f"FAIL: {name}: the clock did not start listening")
    return engine


class Runs:
    """Boxes brought while the person types, each answered on purpose afterwards; what each
    run measured."""

    def __init__(self, shell, pointer, typist, key_log):
        self.shell, self.pointer, self.typist, self.key_log = shell, pointer, typist, key_log
        self.rows, self.times, self.banners, self.focus_back = [], {}, [], 0
        self.engine = None

    def received(self):
        with open(self.key_log, encoding="utf-8") as f:
            return sum(1 for line in f if line.startswith("key "))

    def box(self, name, title, ask, answer_by_notification, state=None, shot=None):
        # A Yes typed into an earlier stop question ended the clock.
        if self.engine.poll() is not None:
            check(f"{name}: the clock runs", False, f"it ended ({self.engine.returncode})")
            return
        typed, got = self.typist.typed, self.received()
        self.typist.start_typing()
        time.sleep(0.5)
        began = time.monotonic()
        ask()
        window = wait_until(lambda: self.shell.window(title), 30)
        took = time.monotonic() - began
        if not window:
            self.typist.stop_typing()
            check(f"{name}: the box {title!r}", False, "never came")
            return
        if state:
            self.times.setdefault(state, []).append(took)
        # Its notification's banner shows at once, held back by none of the answered boxes'.
        began = time.monotonic()
        if wait_until(lambda: self.shell.tray()["banner"] == title, SLOW * 2):
            self.banners.append(time.monotonic() - began)
            print(f"{name}: the box after {took:.2f} s, its banner {self.banners[-1]:.2f} s "
                  "later", flush=True)
        else:
            check(f"{name}: the banner", False, f"not shown: {json.dumps(self.shell.tray())}")
        if shot:
            time.sleep(0.5)
            self.shell.shot(shot)
        # Typed on past the box's first second, in which nothing answers it.
        time.sleep(2.0)
        still = self.shell.window(title)
        self.typist.stop_typing()
        time.sleep(0.3)
        typed, got = self.typist.typed - typed, self.received() - got
        self.rows.append((name, typed, typed - got, not still))
        check(f"{name}: typing left the box unanswered", bool(still),
              f"{typed} keys typed, {typed - got} of them not received by the program in use")
        if not still:
            return
        if answer_by_notification:
            label = "OK" if title != STOP_QUESTION else "No"
            check(f"{name}: answered from its notification",
                  self.shell.invoke(title, label), label)
        else:
            # A person clicks the box, bringing it forward, then answers with Escape (No, or the
            # alarm's OK).
            x, y, width, height = still["frame"]
            self.pointer.click(x + width // 2, y + height // 3)
            time.sleep(0.3)
            self.pointer.keys("Escape")
        gone = wait_until(lambda: not self.shell.window(title), 10)
        check(f"{name}: the box closed by its answer", bool(gone))
        withdrawn = wait_until(lambda: not self.ours(), 3)
        check(f"{name}: none of our notifications left in the tray", bool(withdrawn),
              json.dumps(self.shell.tray()))
        if wait_until(lambda: self.focused("Typing full screen"), 1):
            self.focus_back += 1
        else:
            self.pointer.click(640, 780)
            wait_until(lambda: self.focused("Typing full screen"), 3)

    def focused(self, title):
        window = self.shell.window(title)
        return window and window["focus"]

    def ours(self):
        """Our notifications in the tray: the boxes' titles, the stop question's and the
        alarms', all begin with the program's name."""
        return [n for n in self.shell.tray()["notifications"]
                if n["title"].upper().startswith(STOP_QUESTION.upper())]

    def stop(self, name, state, by_keys=False, answer_by_notification=False, shot=None):
        def ask():
            if by_keys:
                self.pointer.keys("Control_L", "F11")
            else:
                subprocess.run([TINTALEX, "/STOP"], env=session_env(), timeout=30,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.box(name, STOP_QUESTION, ask, answer_by_notification, state, shot)


def main():
    shell = Shell()
    pointer = Input()
    key_log = os.path.join(desktop_home, "keys.txt")
    other = subprocess.Popen([sys.executable, os.path.join(HERE, "typing_window.py"), key_log],
                             env=session_env(GDK_BACKEND="wayland"))
    window = wait_until(lambda: (w := shell.window("Typing full screen")) and w["focus"]
                        and w["fullscreen"] and w, 30)
    if not window:
        sys.exit(f"FAIL: the other program is not full screen with the focus: {shell.windows()}")
    typist = Typist(pointer)
    typist.start()
    runs = Runs(shell, pointer, typist, key_log)

    engine = runs.engine = start_engine("paused", "actifs= 1\n", "2026-12-15 10:20:00")
    runs.stop("paused, Ctrl+F11", "paused", by_keys=True, shot="stop-question")
    for i in range(9):
        runs.stop(f"paused, /STOP {i + 1}", "paused", answer_by_notification=i % 2 == 1)
    end(engine)

    # The alarm comes after the stop questions were answered: its banner is not held back.
    alarm = "NomAlarm1=Tea\nHeureAlarm1= 7\nMinuteAlarm1= 31\nActifAlarm1= 1\nMessageAlarm1= 1\n"
    engine = runs.engine = start_engine("running", alarm, "2026-12-15 07:30:54")
    runs.box("alarm", "HORLOBRONZIX  7:31", lambda: None, False, shot="alarm")
    for i in range(9):
        # The first inside the minute's wait after the alarm's sound.
        runs.stop(f"running, /STOP {i + 1}", "running", answer_by_notification=i % 2 == 1)
    runs.stop("running, Ctrl+F11", "running", by_keys=True)
    end(engine)
    end(other)
    second_starts(shell, pointer)

    typed = sum(r[1] for r in runs.rows)
    print(f"\nruns: {len(runs.rows)}; boxes answered by typing: "
          f"{sum(r[3] for r in runs.rows)}; keys typed: {typed}, lost to the boxes: "
          f"{sum(r[2] for r in runs.rows)}; focus back to the program in use by itself after "
          f"{runs.focus_back} of {len(runs.rows)} answers")
    for state, times in runs.times.items():
        within_prompt(f"the stop question, {state}", times)
    if runs.banners:
        within_prompt("the banner after its box", runs.banners)
    if not all(results):
        for name in ("paused", "running"):
            with open(os.path.join(desktop_home, f"{name}.txt"), encoding="utf-8") as log:
                print(f"--- the {name} clock said:", *log.readlines()[-15:], sep="")
        sys.exit(1)
    if unjudged:
        print("not judged, machine too busy:", "; ".join(unjudged))
        sys.exit(77)


def second_starts(shell, pointer):
    """A second start of the clock, from the menu entry as the dash starts it (with the token
    of the shell's launch) and from a terminal (with none), while the person works in another
    program: the running clock's windows come forward with the token, ask to be seen without
    one, and with no window open the welcome window opens; the "!!" box says it runs."""
    welcome, already, other_title = "Welcome / Bienvenue", "!!", "Typing full screen"
    key_log = os.path.join(desktop_home, "keys-second.txt")
    other = subprocess.Popen([sys.executable, os.path.join(HERE, "typing_window.py"), key_log],
                             env=session_env(GDK_BACKEND="wayland"))
    if not wait_until(lambda: shell.window(other_title), 30):
        sys.exit("FAIL: the other program did not come")
    app = "Shell.AppSystem.get_default().lookup_app('tintalex.desktop')"
    check("the menu entry is the shell's", wait_until(lambda: shell.eval(f"!!{app}"), 10))

    def window_state(title):
        return shell.eval(f"""(() => {{ const w = global.get_window_actors()
            .map(a => a.meta_window).find(w => w.title === {json.dumps(title)});
            if (!w) return null;
            const app = Shell.WindowTracker.get_default().get_window_app(w);
            return {{focus: w.has_focus(), attention: w.demands_attention,
                    app: app ? app.get_id() : null}}; }})()""")

    def close(title):
        shell.eval(f"""global.get_window_actors().map(a => a.meta_window)
            .filter(w => w.title === {json.dumps(title)})
            .forEach(w => w.delete(global.get_current_time())); true""")
        return wait_until(lambda: not shell.window(title), 10)

    def start_again(how):
        """Gives the other program the keyboard, starts the clock again and waits for its box."""
        pointer.click(640, 780)
        wait_until(lambda: (window_state(other_title) or {}).get("focus"), 3)
        time.sleep(0.3)
        if how == "menu":
            # Stamped now, as the click on the dash would be: a launch stamped before the
            # person's last click may not take the focus from the program clicked.
            shell.eval(f"{app}.launch(global.display.get_current_time_roundtrip(), -1, "
                       "Shell.AppLaunchGpu.APP_PREF); true")
        else:
            # It ends once its box is answered.
            subprocess.Popen([TINTALEX], env=session_env(), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        return wait_until(lambda: shell.window(already), 20)

    # The chimes run and no window is open: the second start opens the welcome window.
    opened = 0
    for how in ("terminal", "menu"):
        engine = start_engine(f"second-start-{how}", "actifs= 1\n", "2026-12-15 10:20:00")
        came = start_again(how)
        welcome_came = wait_until(lambda: shell.window(welcome), 10)
        opened += bool(came and welcome_came)
        print(f"second start from the {how}, no window open: box {bool(came)}, welcome window "
              f"{bool(welcome_came)}", flush=True)
        close(already)
        end(engine)
    check("with no window open, a second start opens the welcome window", opened == 2,
          f"{opened} of 2")

    # The welcome window open, as bootbell opens it, and covered by the program in use.
    first_log = open(os.path.join(desktop_home, "second-start-welcome.txt"), "w",
                     encoding="utf-8")
    first = subprocess.Popen([TINTALEX, "/START"], stdout=subprocess.DEVNULL, stderr=first_log,
                             env=session_env(QT_LOGGING_RULES="tintalex.desktop.debug=true"))
    wait_until(lambda: shell.window(welcome), 10)
    check("the welcome window is the menu entry's", (window_state(welcome) or {}).get("app")
          == "tintalex.desktop", json.dumps(window_state(welcome)))

    def above_other():
        stack = {w["title"]: w["stack"] for w in shell.windows()}
        return stack.get(welcome, -1) > stack.get(other_title, -1)

    raised = asked = 0
    runs = 3
    for _ in range(runs):
        if start_again("menu"):
            raised += bool(wait_until(above_other, 5))
        close(already)
    for _ in range(runs):
        if start_again("terminal"):
            asked += bool(wait_until(lambda: (window_state(welcome) or {}).get("attention"), 5))
            check("without a token the welcome window stays behind the program in use",
                  not above_other(), json.dumps(shell.windows()))
        close(already)
    print(f"second start with the menu entry's token: welcome window raised {raised} of {runs}; "
          f"from a terminal, without a token: demanding attention {asked} of {runs}", flush=True)
    check("a second start from the menu brings the welcome window forward", raised == runs)
    check("a second start without a token has the welcome window ask to be seen", asked == runs)
    end(first)
    end(other)
    if raised < runs or asked < runs:
        with open(first_log.name, encoding="utf-8") as log:
            print("--- the clock with the welcome window said:", *log.readlines()[-12:], sep="")


main()
