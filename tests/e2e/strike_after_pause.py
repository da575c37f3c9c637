# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of strike_after_pause.sh, whose opening lines tell what they are."""
import os, re, signal, sys, time

from engine_home import Engine, engine_home

bin_dir, root = sys.argv[1], sys.argv[2]
BELL_MS, STROKES, PAUSE_S = 1420, 7, 8  # the pause outlasts the six strokes still due

env, raw = engine_home(root, "carheures= 0\n", "2026-12-14 06:59:58",
                       QT_LOGGING_RULES="tintalex.engine.debug=true;tintalex.sound.debug=true")


def sounding():
    # The disk driver writes silence until the first stroke's samples arrive.
    if not os.path.exists(raw):
        return False
    with open(raw, "rb") as f:
        return any(f.read())


with Engine(bin_dir, root, env) as engine:
    def wait_for(what, ready, seconds):
        deadline = time.monotonic() + seconds
        while not ready():
            engine.exit_if_ended()
            if time.monotonic() > deadline:
                sys.exit(f"pause: {what} never came")
            time.sleep(0.005)

    wait_for("the first stroke", sounding, 30)
    # Between the first and the second stroke.
    time.sleep(BELL_MS / 2000)
    engine.proc.send_signal(signal.SIGSTOP)
    time.sleep(PAUSE_S)
    engine.proc.send_signal(signal.SIGCONT)
    wait_for("the end of the strike", lambda: "strike ended" in engine.said(), 10)
    # Long enough for any stroke still coming to start and be counted.
    time.sleep(4 * BELL_MS / 1000)
text = engine.said()

started = len(re.findall(r"a sound starts", text))
ended = re.search(r"strike ended after (\d+) of (\d+) strokes: the next one is (\d+) ms late", text)
print(f"pause: {started} stroke(s) sounded of {STROKES}; "
      f"{ended.group(0) if ended else 'the strike never ended early'}")
ok = ended and int(ended.group(2)) == STROKES and int(ended.group(1)) == started and started <= 2
sys.exit(0 if ok else 1)
