#!/usr/bin/env python3
"""Serves the browser build (a folder, build/web by default) on 127.0.0.1 and prints its address.

usage: web_serve.py [--port N] [--quiet] [DIR]

Port 0 (the default) takes a free one. The game runs without threads, so the page needs no
cross-origin isolation; every answer says not to be cached by the browser's HTTP cache, since the
service worker keeps the offline copy and a rebuilt game must reach it.
"""
import argparse
import functools
import http.server
import sys
from pathlib import Path


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}
    quiet = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("dir", nargs="?", default=str(Path(__file__).resolve().parent.parent / "build" / "web"))
    args = parser.parse_args()
    if not (Path(args.dir) / "index.html").is_file():
        sys.exit(f"web_serve: no index.html in {args.dir}: build the browser game first (./play --web)")
    Handler.quiet = args.quiet
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), functools.partial(Handler, directory=args.dir))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
