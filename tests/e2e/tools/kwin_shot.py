#!/usr/bin/env python3
"""KWin's screen as a PPM file: kwin_shot.py OUT.ppm

Through KWin's ScreenShot2 D-Bus API on the session bus, which hands the
pixels over a pipe; KWin lets any client take one where it runs with
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1.
"""
import os
import sys

from gi.repository import Gio, GLib

# QImage's formats KWin sends: 32 bits a pixel, B G R A in memory.
FORMATS = {4, 5, 6}


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    readable, writable = os.pipe()
    fds = Gio.UnixFDList.new()
    fds.append(writable)
    os.close(writable)
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
        GLib.Variant("(a{sv}h)", ({}, 0)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 30000, fds, None)
    meta = reply.unpack()[0]
    if meta.get("format") not in FORMATS:
        sys.exit("kwin_shot: a picture in format %s" % meta.get("format"))
    width, height, stride = meta["width"], meta["height"], meta["stride"]
    data = bytearray()
    while len(data) < stride * height:
        chunk = os.read(readable, stride * height - len(data))
        if not chunk:
            sys.exit("kwin_shot: the picture ended early")
        data += chunk
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        out = rgb[y * width * 3:(y + 1) * width * 3]
        out[0::3], out[1::3], out[2::3] = row[2::4], row[1::4], row[0::4]
        rgb[y * width * 3:(y + 1) * width * 3] = out
    with open(sys.argv[1], "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(rgb)


if __name__ == "__main__":
    main()
