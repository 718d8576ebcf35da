#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 and prints its address.

serve.py DIR [--port N] [--results OUT] [--port-file FILE] [--plain]

Every answer carries the two headers that make the page cross-origin
isolated (what threads in a page need); with --plain it sends none, as a
plain static host, and the page's service worker supplies them. Answers are
revalidated (no-cache), never kept from the browser's cache (no-store would
keep them out of it). With --results, the page's POSTs to /result/NAME are
written to OUT/NAME: that is how the browser test gets the game's report and
screenshot out of a headless browser.
"""
import argparse
import functools
import http.server
import os
import re
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    results = None
    plain = False
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        if not self.plain:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_POST(self):
        m = re.fullmatch(r"/result/([A-Za-z0-9_.-]{1,64})", self.path)
        size = int(self.headers.get("Content-Length", "0"))
        if not self.results or not m or size > 64 * 1024 * 1024:
            self.send_error(404)
            return
        body = self.rfile.read(size)
        name = m.group(1)
        tmp = os.path.join(self.results, name + ".part")
        with open(tmp, "wb") as f:
            f.write(body)
        os.replace(tmp, os.path.join(self.results, name))
        self.send_response(204)
        self.end_headers()

    def log_message(self, fmt, *args):
        pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("dir")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--results")
    p.add_argument("--port-file")
    p.add_argument("--plain", action="store_true", help="no isolation headers")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"serve.py: {a.dir}: no index.html (build with scripts/web.sh first)")
    Handler.results = a.results
    Handler.plain = a.plain
    handler = functools.partial(Handler, directory=a.dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    port = server.server_address[1]
    if a.port_file:
        with open(a.port_file + ".part", "w") as f:
            f.write(str(port))
        os.replace(a.port_file + ".part", a.port_file)
    print(f"serving {a.dir} at http://127.0.0.1:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
