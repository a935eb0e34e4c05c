#!/usr/bin/env python3
"""A display that refuses its first connections and then is a real one.

Listens on display FAKE's socket, closes the first REFUSALS connections at
once (the client's XOpenDisplay fails), then puts a link to display REAL's
socket in its place and exits. Writes "ready" to stdout once it listens, and
the number of connections it refused to COUNT_FILE when it leaves.
Usage: refusing_display.py FAKE REAL REFUSALS COUNT_FILE"""
import os
import socket
import sys

fake, real, refusals, count_file = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
path = f"/tmp/.X11-unix/X{fake}"
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(16)
print("ready", flush=True)
refused = 0
try:
    while refused < refusals:
        conn, _ = server.accept()
        conn.close()
        refused += 1
    # Swap in the real server atomically: no client may find the path missing.
    tmp = f"{path}.link"
    os.symlink(f"/tmp/.X11-unix/X{real}", tmp)
    os.rename(tmp, path)
finally:
    server.close()
    with open(count_file, "w") as f:
        f.write(f"{refused}\n")
