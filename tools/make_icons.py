#!/usr/bin/env python3
"""The browser build's home-screen icons: a road running to the horizon under a dusk sky, with a
car's tail lights, drawn here pixel by pixel and written as PNGs (icon-192.png, icon-512.png).

usage: make_icons.py OUT_DIR
"""
import struct
import sys
import zlib
from pathlib import Path


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(u, v):
    """The colour at (u, v), each 0..1 from the top left."""
    horizon = 0.52
    if v < horizon:
        return mix((28, 36, 64), (236, 140, 76), (v / horizon) ** 1.6)
    depth = (v - horizon) / (1 - horizon)  # 0 at the horizon, 1 at the bottom
    half = 0.04 + 0.46 * depth  # the road's half width
    off = abs(u - 0.5)
    if off > half:
        return mix((40, 58, 40), (58, 92, 52), depth)
    if off > half * 0.9:
        return (230, 230, 220)
    body = 0.62 < v < 0.8 and abs(u - 0.5) < 0.17 and not (0.62 < v < 0.68 and abs(u - 0.5) > 0.12)
    if body:
        if 0.7 < v < 0.75 and abs(u - 0.5) > 0.1:
            return (255, 40, 40)  # tail lights
        return (200, 40, 46) if v > 0.68 else (120, 170, 210)  # body and rear window
    if 0.8 <= v < 0.83 and 0.09 < abs(u - 0.5) < 0.15:
        return (20, 20, 20)  # tyres
    # Dashes down the middle, longer nearer.
    if off < 0.012 + 0.02 * depth and int((1 / (depth + 0.08)) * 3) % 2 == 0:
        return (240, 200, 60)
    return mix((70, 72, 80), (52, 54, 60), depth)


def icon(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            row.extend(pixel((x + 0.5) / size, (y + 0.5) / size))
        rows.append(row)
    return png(size, size, rows)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size in (192, 512):
        path = out / f"icon-{size}.png"
        data = icon(size)
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)


if __name__ == "__main__":
    main()
