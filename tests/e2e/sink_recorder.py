"""A sound server's sink recorded from its monitor, with the wall-clock moment at which each
recorded frame was played: the server's own report of the recording stream's latency, read
after every read, dates the frames (libpulse-simple, through ctypes). Run as a script:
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


def main(device, raw, timing):
    simple = ctypes.CDLL("libpulse-simple.so.0")
    simple.pa_simple_new.restype = ctypes.c_void_p
    simple.pa_simple_new.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int,
                                     ctypes.c_char_p, ctypes.c_char_p,
                                     ctypes.POINTER(SampleFormat), ctypes.c_void_p,
                                     ctypes.POINTER(BufferAttr), ctypes.POINTER(ctypes.c_int)]
    simple.pa_simple_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                      ctypes.POINTER(ctypes.c_int)]
    simple.pa_simple_get_latency.restype = ctypes.c_uint64
    simple.pa_simple_get_latency.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    sample_format = SampleFormat(3, RATE, 2)  # PA_SAMPLE_S16LE
    nothing = 0xFFFFFFFF
    attr = BufferAttr(nothing, nothing, nothing, nothing, READ_FRAMES * 4)
    error = ctypes.c_int(0)
    stream = simple.pa_simple_new(None, b"sink recorder", 2, device.encode(), b"record",
                                  ctypes.byref(sample_format), None, ctypes.byref(attr),
                                  ctypes.byref(error))
    if not stream:
        sys.exit(f"cannot record {device}: error {error.value}")
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(True))
    buffer = ctypes.create_string_buffer(READ_FRAMES * 4)
    frames = 0
    with open(raw, "wb") as out, open(timing, "w") as log:
        while not stop:
            if simple.pa_simple_read(stream, buffer, len(buffer), ctypes.byref(error)) < 0:
                break
            now = time.time()
            latency = simple.pa_simple_get_latency(stream, ctypes.byref(error))
            frames += READ_FRAMES
            out.write(buffer.raw)
            log.write(f"{frames} {now - latency / 1e6:.6f}\n")


if __name__ == "__main__":
    main(*sys.argv[1:4])
