# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""A reference sound played through a sound server so that it is heard at a chosen moment, placed
by the server's timing of its own playback stream (libpulse-simple, through ctypes): what a
recording dates must agree with it. Run as a script:
    reference_player.py <moment>
with the moment in seconds since the epoch, at least half a second ahead; it plays REFERENCE
(16-bit stereo at 44.1 kHz) so that its first frame is heard then, and ends once it has
played."""
import array
import ctypes
import sys
import time

from onsets import RATE
from sink_recorder import BufferAttr, SampleFormat, libpulse_simple

CHUNK = 441  # 10 ms a write
# The stream opens this long before its sound, as the engine's does: a server's word of its
# timing may take seconds to settle after a stream opens, and the reference is told what the
# engine is.
OPENS_AHEAD = 0.4


def reference_sound():
    """A tenth of a second of loud noise, the same in every run: no other sound in a run starts
    as it does."""
    samples, state = array.array("h"), 12345
    for _ in range(RATE // 10):
        state = (state * 1103515245 + 12345) % 2 ** 31
        samples.append((state >> 8) % 16000 - 8000 or 1000)
    return samples


REFERENCE = reference_sound()


def main(moment):
    time.sleep(max(0.0, moment - OPENS_AHEAD - time.time()))
    simple = libpulse_simple()
    sample_format = SampleFormat(3, RATE, 2)  # PA_SAMPLE_S16LE
    nothing = 0xFFFFFFFF
    attr = BufferAttr(nothing, CHUNK * 4 * 4, nothing, CHUNK * 4, nothing)
    error = ctypes.c_int(0)
    stream = simple.pa_simple_new(None, b"reference player", 1, None, b"reference",
                                  ctypes.byref(sample_format), None, ctypes.byref(attr),
                                  ctypes.byref(error))
    if not stream:
        sys.exit(f"cannot play: error {error.value}")
    written, start = 0, None
    silence = array.array("h", [0] * CHUNK * 2)
    while start is None or written < start + len(REFERENCE) + RATE // 10:
        chunk = array.array("h", silence)
        # The frame written next is heard after the stream's latency from now, once the stream
        # plays; until the server has told the stream's timing, its latency is not known.
        latency = simple.pa_simple_get_latency(stream, ctypes.byref(error))
        known = latency != ctypes.c_uint64(-1).value
        due = written + round((moment - time.time() - latency / 1e6) * RATE)
        if start is None and known and due < written + CHUNK:
            if due < written:
                sys.exit(f"the reference player could not keep its moment: {due - written} "
                         "frames late")
            start = due
        if start is not None:
            for i in range(CHUNK):
                n = written + i - start
                if 0 <= n < len(REFERENCE):
                    chunk[2 * i] = chunk[2 * i + 1] = REFERENCE[n]
        simple.pa_simple_write(stream, chunk.tobytes(), len(chunk) * 2, ctypes.byref(error))
        written += CHUNK
    simple.pa_simple_drain(stream, ctypes.byref(error))


if __name__ == "__main__":
    main(float(sys.argv[1]))
