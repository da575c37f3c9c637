# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""A sound server's sink recorded from its monitor, with the wall-clock moment at which each
recorded frame was played: the server's own report of the recording stream's latency, read
after every read, dates the frames (libpulse, through ctypes). The latency of a sink's monitor
is negative while the sink holds frames it has not played yet; libpulse-simple reports that as
none, which would date every frame early by what the sink holds. Run as a script:
    sink_recorder.py <device> <raw file> <timing file>
It records 16-bit stereo at 44.1 kHz until ended by SIGTERM; each line of the timing file holds
the frames read so far and the wall-clock moment (seconds since the epoch) the last of them was
played at the sink."""
import ctypes
import signal
import sys
import time

RATE = 44100
READ_FRAMES = 441  # 10 ms a read


class SampleFormat(ctypes.Structure):
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32),
                ("channels", ctypes.c_uint8)]


class BufferAttr(ctypes.Structure):
    _fields_ = [("maxlength", ctypes.c_uint32), ("tlength", ctypes.c_uint32),
                ("prebuf", ctypes.c_uint32), ("minreq", ctypes.c_uint32),
                ("fragsize", ctypes.c_uint32)]


def frame_moments(timing):
    """The wall-clock moment of frame 0 of the recording, from a timing file's lines: the
    median of what each read tells (a read woken late tells a later moment; the median
    holds)."""
    zeros = []
    with open(timing) as f:
        for line in f:
            frames, moment = line.split()
            zeros.append(float(moment) - int(frames) / RATE)
    if not zeros:
        return None, None
    zeros.sort()
    median = zeros[len(zeros) // 2]
    spread = zeros[len(zeros) * 9 // 10] - zeros[len(zeros) // 10]
    return median, spread


def libpulse_simple():
    """libpulse-simple with the signatures of the calls used here."""
    simple = ctypes.CDLL("libpulse-simple.so.0")
    simple.pa_simple_new.restype = ctypes.c_void_p
    simple.pa_simple_new.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int,
                                     ctypes.c_char_p, ctypes.c_char_p,
                                     ctypes.POINTER(SampleFormat), ctypes.c_void_p,
                                     ctypes.POINTER(BufferAttr), ctypes.POINTER(ctypes.c_int)]
    for call in (simple.pa_simple_read, simple.pa_simple_write):
        call.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                         ctypes.POINTER(ctypes.c_int)]
    simple.pa_simple_drain.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    simple.pa_simple_get_latency.restype = ctypes.c_uint64
    simple.pa_simple_get_latency.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    return simple


def libpulse():
    """libpulse with the signatures of the calls the recorder makes."""
    pa = ctypes.CDLL("libpulse.so.0")
    p, u32, i32 = ctypes.c_void_p, ctypes.c_uint32, ctypes.c_int
    for name, res, args in [
            ("pa_mainloop_new", p, []), ("pa_mainloop_get_api", p, [p]),
            ("pa_mainloop_iterate", i32, [p, i32, p]),
            ("pa_context_new", p, [p, ctypes.c_char_p]),
            ("pa_context_connect", i32, [p, ctypes.c_char_p, u32, p]),
            ("pa_context_get_state", i32, [p]),
            ("pa_stream_new", p, [p, ctypes.c_char_p, ctypes.POINTER(SampleFormat), p]),
            ("pa_stream_connect_record", i32, [p, ctypes.c_char_p, ctypes.POINTER(BufferAttr),
                                               u32]),
            ("pa_stream_get_state", i32, [p]), ("pa_stream_readable_size", ctypes.c_size_t, [p]),
            ("pa_stream_peek", i32, [p, ctypes.POINTER(p), ctypes.POINTER(ctypes.c_size_t)]),
            ("pa_stream_drop", i32, [p]),
            ("pa_stream_get_latency", i32, [p, ctypes.POINTER(ctypes.c_uint64),
                                            ctypes.POINTER(i32)])]:
        call = getattr(pa, name)
        call.restype, call.argtypes = res, args
    return pa


def main(device, raw, timing):
    pa = libpulse()
    loop = pa.pa_mainloop_new()
    context = pa.pa_context_new(pa.pa_mainloop_get_api(loop), b"sink recorder")
    ready, failed = 4, (5, 6)  # PA_CONTEXT_READY, _FAILED and _TERMINATED
    pa.pa_context_connect(context, None, 1, None)  # PA_CONTEXT_NOAUTOSPAWN
    while pa.pa_context_get_state(context) != ready:
        if pa.pa_context_get_state(context) in failed or pa.pa_mainloop_iterate(loop, 1, None) < 0:
            sys.exit(f"cannot record {device}: no sound server")
    sample_format = SampleFormat(3, RATE, 2)  # PA_SAMPLE_S16LE
    nothing = 0xFFFFFFFF
    attr = BufferAttr(nothing, nothing, nothing, nothing, READ_FRAMES * 4)
    stream = pa.pa_stream_new(context, b"record", ctypes.byref(sample_format), None)
    # Interpolated timing, updated by itself; the fragment size as asked.
    flags = 0x0002 | 0x0008 | 0x2000
    pa.pa_stream_connect_record(stream, device.encode(), ctypes.byref(attr), flags)
    while pa.pa_stream_get_state(stream) != 2:  # PA_STREAM_READY
        if pa.pa_stream_get_state(stream) in (3, 4) or pa.pa_mainloop_iterate(loop, 1, None) < 0:
            sys.exit(f"cannot record {device}")
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(True))
    data, size = ctypes.c_void_p(), ctypes.c_size_t()
    latency, negative = ctypes.c_uint64(), ctypes.c_int()
    frames = 0
    with open(raw, "wb") as out, open(timing, "w") as log:
        # Until ended, or until the server goes away.
        while (not stop and pa.pa_mainloop_iterate(loop, 1, None) >= 0
               and pa.pa_stream_get_state(stream) == 2):
            read = False
            while pa.pa_stream_readable_size(stream) not in (0, ctypes.c_size_t(-1).value):
                if pa.pa_stream_peek(stream, ctypes.byref(data), ctypes.byref(size)) < 0:
                    break
                # A hole in what the server kept is written as silence, so frames still count.
                out.write(ctypes.string_at(data, size.value) if data else bytes(size.value))
                frames += size.value // 4
                pa.pa_stream_drop(stream)
                read = True
            if read and pa.pa_stream_get_latency(stream, ctypes.byref(latency),
                                                 ctypes.byref(negative)) == 0:
                held = latency.value / 1e6 * (-1 if negative.value else 1)
                log.write(f"{frames} {time.time() - held:.6f}\n")


if __name__ == "__main__":
    main(*sys.argv[1:4])
