#!/usr/bin/env python3
"""Draws the crouch button's two pictures: a standing and a crouching figure.

    python3 tools/ui/crouch_icons.py   # writes content/textures/ui/crouch_stand.png and crouch_down.png
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "textures", "ui")
SIZE = 64


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw(head, limbs, width=3.2):
    """A white figure on a clear ground: `head` (x, y, r) and limbs as point pairs, y down."""
    rows = []
    for y in range(SIZE):
        row = bytearray([0])  # PNG filter: none
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - head[0], py - head[1]) - head[2]
            for (ax, ay), (bx, by) in limbs:
                d = min(d, segment_distance(px, py, ax, ay, bx, by) - width / 2)
            a = max(0.0, min(1.0, 0.5 - d))  # one pixel of soft edge
            row += bytes([235, 235, 235, int(round(a * 255))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(path, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
                chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    standing = draw((32, 10, 6), [((32, 17), (32, 38)), ((32, 22), (22, 32)), ((32, 22), (42, 32)),
                                  ((32, 38), (25, 57)), ((32, 38), (39, 57))])
    crouching = draw((38, 24, 6), [((35, 30), (26, 42)), ((33, 33), (42, 42)), ((26, 42), (38, 48)),
                                   ((38, 48), (30, 57)), ((26, 42), (20, 57))])
    png(os.path.join(OUT, "crouch_stand.png"), standing)
    png(os.path.join(OUT, "crouch_down.png"), crouching)
    print("wrote", OUT)


if __name__ == "__main__":
    main()
