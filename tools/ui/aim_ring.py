#!/usr/bin/env python3
"""Draws the aiming ring shown round the centre of the view while something usable is aimed at.

    python3 tools/ui/aim_ring.py   # writes content/textures/ui/aim_ring.png
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "textures", "ui", "aim_ring.png")
SIZE = 64
RADIUS, WIDTH = 26.0, 3.0


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + \
        chunk(b"IEND", b"")


def main():
    rows = []
    c = SIZE / 2
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            d = abs(math.hypot(x + 0.5 - c, y + 0.5 - c) - RADIUS)
            a = max(0.0, min(1.0, WIDTH / 2 + 0.5 - d))  # one pixel of soft edge
            row += bytes([255, 255, 255, int(round(a * 255))])
        rows.append(bytes(row))
    with open(OUT, "wb") as f:
        f.write(png(rows))
    print(f"wrote {OUT}")


if __name__ == "__main__":
    main()
