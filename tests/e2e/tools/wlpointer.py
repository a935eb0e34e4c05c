#!/usr/bin/env python3
"""A pointer for a wlroots compositor that points as well as moves, living
as long as this process, driven by lines on standard input:

  abs X Y                 the pointer to (X, Y) of the screen, one frame
  motion DX DY            relative motion, one frame
  motions N DX DY         N frames of it, sent at once
  button left|right|middle press|release
  sync                    answers "ok" once the compositor has handled all before

Its absolute motion is zwlr_virtual_pointer_v1.motion_absolute, as a
remote desktop's server or a virtual machine's tablet gives it; the screen's
size is taken from SCREEN_W and SCREEN_H. Debian packages no description of
the protocol to generate a client from: its wire is spoken as wlseat.py
speaks it.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wlseat  # noqa: E402

MOTION_ABSOLUTE, FRAME = 1, 4


class Pointer(wlseat.Wayland):
    def absolute(self, x, y, width, height):
        self.send(self.pointer, MOTION_ABSOLUTE, struct.pack("=IIIII", self.now(), x, y, width, height))
        self.send(self.pointer, FRAME)

    def start(self):
        self.registry = self.new_id()
        self.send(1, 1, struct.pack("=I", self.registry))  # wl_display.get_registry
        self.roundtrip()
        self.seat = self.bind("wl_seat", 1)
        self.pointers = self.bind("zwlr_virtual_pointer_manager_v1", 1)


def main():
    width, height = int(os.environ["SCREEN_W"]), int(os.environ["SCREEN_H"])
    wl = Pointer()
    wl.start()
    wl.pointer_on()
    wl.roundtrip()
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        cmd, args = words[0], words[1:]
        if cmd == "abs":
            wl.absolute(int(args[0]), int(args[1]), width, height)
        elif cmd == "motion":
            wl.motion(float(args[0]), float(args[1]))
        elif cmd == "motions":
            for _ in range(int(args[0])):
                wl.motion(float(args[1]), float(args[2]))
        elif cmd == "button":
            wl.button(args[0], args[1] == "press")
        elif cmd == "sync":
            wl.roundtrip()
            print("ok", flush=True)
        else:
            sys.exit("wlpointer: unknown command " + cmd)


if __name__ == "__main__":
    main()
