# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole output of a KWin session as PNG, through KWin's ScreenShot2 service (which answers
any caller when KWin runs with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1).

usage: kwin_screenshot.py OUT.png"""
import os
import struct
import sys
import threading
import zlib

import dbus

WIDTH, HEIGHT = 1280, 800
service = dbus.Interface(dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                         "org.kde.KWin.ScreenShot2")
readable, writable = os.pipe()
received = []
reader = threading.Thread(target=lambda: received.append(os.fdopen(readable, "rb").read()))
reader.start()
answer = service.CaptureArea(0, 0, WIDTH, HEIGHT, {"native-resolution": True},
                             dbus.types.UnixFd(writable))
os.close(writable)
reader.join()
data = received[0]
width, height, stride = int(answer["width"]), int(answer["height"]), int(answer["stride"])
# QImage's 32-bit formats: blue, green, red, alpha in memory.
rows = bytearray()
for y in range(height):
    row = data[y * stride:y * stride + width * 4]
    pixels = bytearray(width * 3)
    pixels[0::3], pixels[1::3], pixels[2::3] = row[2::4], row[1::4], row[0::4]
    rows += b"\0" + pixels


def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body
            + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
