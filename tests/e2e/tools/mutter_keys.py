#!/usr/bin/python3
"""Keys through GNOME's compositor, as a real keyboard's reach it: a
RemoteDesktop session on mutter's session bus (DBUS_SESSION_BUS_ADDRESS),
driven by lines on standard input.

  key NAME[+NAME...]   presses the chord in order, releases it backwards
  motion DX DY         relative pointer motion (the pointer appears at the first)
  sync                 answers "ok" (every call before it has returned)

The session, and its keyboard, last as long as this process.
"""
import sys

from gi.repository import Gio, GLib

KEYSYMS = {"Super_L": 0xFFEB, "Alt_L": 0xFFE9, "Control_L": 0xFFE3, "Shift_L": 0xFFE1,
           "Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "F4": 0xFFC1}


def keysym(name):
    return KEYSYMS[name] if name in KEYSYMS else ord(name)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, args=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method, args,
                             GLib.VariantType(reply) if reply else None,
                             Gio.DBusCallFlags.NONE, -1, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                   "CreateSession", None, "(o)").unpack()[0]
    iface = "org.gnome.Mutter.RemoteDesktop.Session"
    call(session, iface, "Start")
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "key":
            chord = words[1].split("+")
            for k in chord:
                call(session, iface, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym(k), True)))
            for k in reversed(chord):
                call(session, iface, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym(k), False)))
        elif words[0] == "motion":
            call(session, iface, "NotifyPointerMotionRelative",
                 GLib.Variant("(dd)", (float(words[1]), float(words[2]))))
        elif words[0] == "sync":
            print("ok", flush=True)
        else:
            sys.exit("mutter_keys: unknown command " + words[0])


if __name__ == "__main__":
    main()
