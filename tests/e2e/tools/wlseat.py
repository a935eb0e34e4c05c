#!/usr/bin/env python3
"""A keyboard and a mouse for a wlroots compositor, living as long as this
process: a virtual keyboard (US layout, real evdev key codes) and a virtual
pointer, driven by lines on standard input.

  motion DX DY            relative motion, one frame
  button left|right|middle press|release
  key NAME[+NAME...]      presses the chord in order, releases it backwards
  down NAME / up NAME     one key held or let go
  pointer off|on          the pointer device removed or added again
  keyboard off|on         the same for the keyboard
  sync                    answers "ok" once the compositor has handled all before

With --no-keyboard or --no-pointer that device is left out at the start.

It speaks the Wayland wire protocol itself: the two protocols are small and
no Python binding for them is packaged.
"""
import os
import socket
import struct
import sys
import time

KEYS = {"Escape": 1, "minus": 12, "equal": 13, "BackSpace": 14, "Tab": 15, "Return": 28,
        "Control_L": 29, "semicolon": 39, "Shift_L": 42, "Alt_L": 56, "space": 57, "Super_L": 125,
        "KP_0": 82, "KP_1": 79, "KP_2": 80, "KP_3": 81, "KP_4": 75, "KP_5": 76, "KP_6": 77,
        "KP_7": 71, "KP_8": 72, "KP_9": 73}
for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44), ("1234567890", 2)):
    for i, c in enumerate(row):
        KEYS[c] = first + i
for i in range(10):
    KEYS["F%d" % (i + 1)] = 59 + i
KEYS.update({"F11": 87, "F12": 88})
# The modifier each modifier key sets in the keymap below.
MODS = {"Shift_L": 1, "Control_L": 4, "Alt_L": 8, "Super_L": 64}
BUTTONS = {"left": 0x110, "right": 0x111, "middle": 0x112}
KEYMAP = (b'xkb_keymap { xkb_keycodes { include "evdev+aliases(qwerty)" };'
          b' xkb_types { include "complete" }; xkb_compat { include "complete" };'
          b' xkb_symbols { include "pc+us+inet(evdev)" }; };\0')


class Wayland:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buf = b""
        self.globals = {}
        self.done = set()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, args=b"", fds=()):
        msg = struct.pack("=II", obj, ((8 + len(args)) << 16) | opcode) + args
        anc = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack("=%di" % len(fds), *fds))] if fds else []
        self.sock.sendmsg([msg], anc)

    @staticmethod
    def string(s):
        b = s.encode() + b"\0"
        return struct.pack("=I", len(b)) + b + b"\0" * (-len(b) % 4)

    def read_events(self):
        data = self.sock.recv(65536)
        if not data:
            sys.exit("wlseat: the compositor closed the connection")
        self.buf += data
        while len(self.buf) >= 8:
            obj, word = struct.unpack_from("=II", self.buf)
            size, opcode = word >> 16, word & 0xFFFF
            if len(self.buf) < size:
                break
            body, self.buf = self.buf[8:size], self.buf[size:]
            self.event(obj, opcode, body)

    def event(self, obj, opcode, body):
        if obj == 1 and opcode == 0:  # wl_display.error
            _, code, length = struct.unpack_from("=III", body)
            sys.exit("wlseat: protocol error %d: %s" % (code, body[12:12 + length - 1].decode()))
        if obj == self.registry and opcode == 0:  # wl_registry.global
            name, length = struct.unpack_from("=II", body)
            interface = body[8:8 + length - 1].decode()
            version = struct.unpack_from("=I", body, 8 + length + (-length % 4))[0]
            self.globals.setdefault(interface, (name, version))
        elif opcode == 0:  # wl_callback.done on a sync's callback
            self.done.add(obj)

    def roundtrip(self):
        callback = self.new_id()
        self.send(1, 0, struct.pack("=I", callback))  # wl_display.sync
        while callback not in self.done:
            self.read_events()

    def bind(self, interface, version):
        if interface not in self.globals:
            sys.exit("wlseat: the compositor has no " + interface)
        name, offered = self.globals[interface]
        obj = self.new_id()
        self.send(self.registry, 0, struct.pack("=I", name) + self.string(interface) +
                  struct.pack("=II", min(version, offered), obj))
        return obj

    def start(self):
        self.registry = self.new_id()
        self.send(1, 1, struct.pack("=I", self.registry))  # wl_display.get_registry
        self.roundtrip()
        self.seat = self.bind("wl_seat", 1)
        self.pointers = self.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.keyboards = self.bind("zwp_virtual_keyboard_manager_v1", 1)
        self.pointer = self.keyboard = None
        self.mods = 0

    def pointer_on(self):
        self.pointer = self.new_id()
        self.send(self.pointers, 0, struct.pack("=II", self.seat, self.pointer))

    def pointer_off(self):
        self.send(self.pointer, 8)  # destroy
        self.pointer = None

    def keyboard_on(self):
        self.keyboard = self.new_id()
        self.send(self.keyboards, 0, struct.pack("=II", self.seat, self.keyboard))
        fd = os.memfd_create("keymap")
        os.write(fd, KEYMAP)
        self.send(self.keyboard, 0, struct.pack("=II", 1, len(KEYMAP)), [fd])  # XKB_V1
        os.close(fd)

    def keyboard_off(self):
        self.send(self.keyboard, 3)
        self.keyboard = None

    @staticmethod
    def now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def motion(self, dx, dy):
        self.send(self.pointer, 0, struct.pack("=Iii", self.now(), int(dx * 256), int(dy * 256)))
        self.send(self.pointer, 4)  # frame

    def button(self, which, pressed):
        self.send(self.pointer, 2, struct.pack("=III", self.now(), BUTTONS[which], int(pressed)))
        self.send(self.pointer, 4)

    def key(self, name, pressed):
        self.send(self.keyboard, 1, struct.pack("=III", self.now(), KEYS[name], int(pressed)))
        # A virtual keyboard's modifiers are the client's to tell.
        if name in MODS:
            self.mods = self.mods | MODS[name] if pressed else self.mods & ~MODS[name]
            self.send(self.keyboard, 2, struct.pack("=IIII", self.mods, 0, 0, 0))


def main():
    wl = Wayland()
    wl.start()
    if "--no-keyboard" not in sys.argv:
        wl.keyboard_on()
    if "--no-pointer" not in sys.argv:
        wl.pointer_on()
    wl.roundtrip()
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        cmd, args = words[0], words[1:]
        if cmd == "motion":
            wl.motion(float(args[0]), float(args[1]))
        elif cmd == "button":
            wl.button(args[0], args[1] == "press")
        elif cmd == "key":
            chord = args[0].split("+")
            for k in chord:
                wl.key(k, True)
            for k in reversed(chord):
                wl.key(k, False)
        elif cmd in ("down", "up"):
            wl.key(args[0], cmd == "down")
        elif cmd in ("pointer", "keyboard"):
            getattr(wl, cmd + "_" + args[0])()
        elif cmd == "sync":
            wl.roundtrip()
            print("ok", flush=True)
        else:
            sys.exit("wlseat: unknown command " + cmd)


if __name__ == "__main__":
    main()
