#!/usr/bin/env python3
"""Serves the site on 127.0.0.1 as a static web server would: the right
types (.wasm as application/wasm), gzip where the browser takes it, the page
and its service worker never taken from the browser's cache.

serve.py FOLDER [PORT] [--log FILE]: with --log, a line per response: the
path and the bytes sent (the benchmark counts them). Port 0 picks a free
one; the port is printed on the first line of standard output."""
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".mo": "application/octet-stream",
    ".clips": "application/octet-stream",
    ".tga": "application/octet-stream",
}
COMPRESSED = {}
LOCK = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    log_file = None

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        encoding = None
        if "gzip" in self.headers.get("Accept-Encoding", "") and not path.endswith(".png"):
            key = (path, os.stat(path).st_mtime_ns)
            with LOCK:
                if key not in COMPRESSED:
                    COMPRESSED[key] = gzip.compress(body, 9)
                body = COMPRESSED[key]
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        name = os.path.basename(path)
        self.send_header("Cache-Control", "no-cache" if name in ("index.html", "sw.js") else "max-age=3600")
        self.end_headers()
        self.wfile.write(body)
        if Handler.log_file:
            with LOCK, open(Handler.log_file, "a") as log:
                log.write(f"{self.path} {len(body)}\n")


def main():
    args = sys.argv[1:]
    if "--log" in args:
        i = args.index("--log")
        Handler.log_file = args[i + 1]
        del args[i : i + 2]
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 8047
    os.chdir(folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(server.server_address[1], flush=True)
    print(f"Serving {folder} on http://127.0.0.1:{server.server_address[1]}/", file=sys.stderr, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
