# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the strokes of a chime start in what was played, found by the sound file's own
samples, so a stroke is told from an echo, a hole or another sound."""
import array
import wave

RATE = 44100  # the device's stream: 44.1 kHz, 16-bit stereo


def left_channel(data):
    """The left channel of 16-bit stereo bytes (a disk-driver file or a recording)."""
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 4 * 4])
    return samples[0::2]


def sound_samples(path):
    """The samples of a 16-bit mono sound file."""
    with wave.open(path) as w:
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
        return samples


def lead_in(sound):
    """Where the sound becomes audible: the quiet start is lost in any mix."""
    return next(i for i, s in enumerate(sound) if abs(s) > 200)


def onsets(played, sound):
    """The sample at which each stroke of sound starts in played (left channel samples).
    Each stroke starts the same sound from its beginning: where its first samples recur. The
    mixer's format conversion may round a sample one step away, so the first few are matched
    exactly and the following ones within two steps. A stroke whose first moments a server
    lost is still found, by a stretch 50 ms into it, so that a hole is told as a hole and not
    as a stroke never played."""
    lead = lead_in(sound)
    data, found = played.tobytes(), []
    for into in (0, RATE // 20):
        pattern = sound[lead + into:lead + into + 8].tobytes()
        follow = sound[lead + into:lead + into + 256]
        at = 0
        while True:
            at = data.find(pattern, at)
            if at < 0:
                break
            start = at // 2
            if at % 2 == 0 and all(abs(a - b) <= 2
                                   for a, b in zip(played[start:start + 256], follow)):
                found.append(start - into)
                at += 2 * RATE // 4
            else:
                at += 2
    strokes = []
    for start in sorted(found):
        if not strokes or start - strokes[-1] > RATE // 4:
            strokes.append(start)
    return strokes


def gaps_ms(starts):
    """The time between each stroke and the next, in milliseconds."""
    return [(b - a) * 1000 / RATE for a, b in zip(starts, starts[1:])]
