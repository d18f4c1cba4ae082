#!/usr/bin/env python3
"""Writes the browser build's service worker (OUT_DIR/sw.js) from web/sw.js: the list of the
build's files to keep offline, and a version made from their contents, so that a new build
replaces the cached one.

usage: web_version.py OUT_DIR
"""
import hashlib
import json
import sys
from pathlib import Path

FILES = ["index.html", "page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png",
         "drivesim.js", "drivesim.wasm", "drivesim.data"]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    template = (Path(__file__).resolve().parent.parent / "web" / "sw.js").read_text()
    digest = hashlib.sha256()
    for name in FILES:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    files = ["./"] + [f"./{name}" for name in FILES]
    text = template.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    (out / "sw.js").write_text(text)


if __name__ == "__main__":
    main()
