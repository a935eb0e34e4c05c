#!/usr/bin/env python3
"""Keeps an X server busy: clients that connect, complete the handshake and
leave, on several threads, until killed. Usage: busy_x.py DISPLAY_NUMBER [THREADS]"""
import socket
import struct
import sys
import threading
import time

path = f"/tmp/.X11-unix/X{sys.argv[1]}"
threads = int(sys.argv[2]) if len(sys.argv) > 2 else 8
# Little-endian, protocol 11.0, no authorisation.
setup = struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0)


def churn():
    while True:
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
                s.connect(path)
                s.sendall(setup)
                s.recv(8)
        except OSError:
            time.sleep(0.001)


for _ in range(threads):
    threading.Thread(target=churn, daemon=True).start()
while True:
    time.sleep(1)
