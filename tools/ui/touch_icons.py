#!/usr/bin/env python3
"""Draws the touch controls' pictures: the stick's ring and knob, the translucent disc every button sits on,
and the white icons drawn on the discs (pause, take, drop, lay a plank, spray, remote, fire, shoot an arrow,
open a door).

    python3 tools/ui/touch_icons.py   # writes content/textures/ui/*.png

Shapes are signed distances (negative inside), filled with one pixel of soft edge, so the pictures stay
smooth when the interface scales them up on a large phone."""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "textures", "ui")


# ---------------------------------------------------------------- shapes (distance functions, y down)

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def segment(ax, ay, bx, by, width):
    def d(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) - width / 2
    return d


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def triangle(p0, p1, p2):
    def d(x, y):
        edges = [segment(*p0, *p1, 0), segment(*p1, *p2, 0), segment(*p2, *p0, 0)]
        dist = min(e(x, y) for e in edges)
        def side(a, b):
            return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])
        s = [side(p0, p1), side(p1, p2), side(p2, p0)]
        inside = all(v >= 0 for v in s) or all(v <= 0 for v in s)
        return -dist if inside else dist
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


# ---------------------------------------------------------------- painting

def paint(size, layers):
    """layers: (shape, (r, g, b, a)) painted in order, each over the last."""
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0
            for shape, (cr, cg, cb, ca) in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x, y))) * ca
                if cover <= 0:
                    continue
                out = cover + a * (1 - cover)
                r = (cr * cover + r * a * (1 - cover)) / out
                g = (cg * cover + g * a * (1 - cover)) / out
                b = (cb * cover + b * a * (1 - cover)) / out
                a = out
            row += bytes([int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), int(round(a * 255))])
        rows.append(bytes(row))
    return size, b"".join(rows)


def png(name, image):
    size, pixels = image

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
                chunk(b"IEND", b""))


WHITE = (0.94, 0.93, 0.9, 1.0)


def icon(shape, size=96):
    return paint(size, [(shape, WHITE)])


def main():
    os.makedirs(OUT, exist_ok=True)
    # The stick: a thin light ring over a faint dark well, and a knob of frosted glass.
    png("stick_ring.png", paint(256, [(circle(128, 128, 122), (0.05, 0.05, 0.06, 0.22)),
                                      (ring(128, 128, 120, 5), (0.95, 0.95, 0.95, 0.55)),
                                      (ring(128, 128, 92, 1.5), (0.95, 0.95, 0.95, 0.18))]))
    png("stick_knob.png", paint(128, [(circle(64, 64, 60), (0.92, 0.92, 0.92, 0.36)),
                                      (ring(64, 64, 58, 4), (1.0, 1.0, 1.0, 0.65)),
                                      (circle(58, 56, 22), (1.0, 1.0, 1.0, 0.12))]))
    # Every button's disc: dark glass with a light rim.
    png("button_disc.png", paint(128, [(circle(64, 64, 61), (0.06, 0.05, 0.05, 0.42)),
                                       (ring(64, 64, 59, 3.5), (0.95, 0.94, 0.9, 0.55))]))
    c = 48
    png("icon_pause.png", icon(union(box(30, 24, 42, 72, 3), box(54, 24, 66, 72, 3))))
    # An open hand reaching down: palm and four fingers, the thumb aside.
    hand = union(box(30, 44, 66, 76, 8), *[segment(34 + i * 9.5, 26, 34 + i * 9.5, 52, 8) for i in range(4)],
                 segment(64, 58, 76, 44, 8))
    png("icon_take.png", icon(hand))
    # Dropping: an arrow down onto the floor line.
    png("icon_drop.png", icon(union(segment(c, 18, c, 56, 9), triangle((30, 52), (66, 52), (48, 72)),
                                    box(22, 78, 74, 84, 2))))
    # A plank across a gap.
    png("icon_plank.png", icon(union(box(14, 40, 82, 52, 3), box(10, 60, 30, 80, 2), box(66, 60, 86, 80, 2))))
    # A spray can with its mist.
    png("icon_spray.png", icon(union(box(30, 38, 54, 82, 5), box(34, 26, 50, 36, 2), circle(64, 30, 3.5),
                                     circle(72, 24, 3.5), circle(72, 36, 3.5), circle(80, 30, 3.5))))
    # A remote: a slim body with two buttons cut out.
    png("icon_remote.png", icon(cut(box(34, 14, 62, 84, 7), union(circle(48, 30, 6), box(40, 46, 56, 52, 1),
                                                                   box(40, 58, 56, 64, 1)))))
    # Firing: a ring with its cross.
    png("icon_fire.png", icon(union(ring(c, c, 26, 6), segment(c, 10, c, 30, 6), segment(c, 66, c, 86, 6),
                                    segment(10, c, 30, c, 6), segment(66, c, 86, c, 6), circle(c, c, 5))))
    # An arrow in flight.
    png("icon_arrow.png", icon(union(segment(20, 76, 70, 26, 6), triangle((78, 18), (58, 26), (70, 38)),
                                     segment(20, 76, 16, 62, 5), segment(20, 76, 34, 80, 5))))
    # An open door: the frame and the leaf swung towards the viewer.
    png("icon_door.png", icon(union(cut(box(24, 14, 72, 84, 2), box(30, 20, 66, 84)),
                                    triangle((30, 20), (56, 28), (30, 84)), box(30, 20, 34, 84),
                                    triangle((34, 20), (58, 28), (58, 78)), triangle((34, 20), (58, 78), (34, 84)))))
    # A crank: the wheel's hub, the arm and the handle, with an arrow round it.
    png("icon_crank.png", icon(union(circle(c, c, 9), segment(c, c, 70, 30, 8), box(64, 16, 80, 36, 4),
                                     ring(c, c, 34, 5), triangle((14, 40), (28, 56), (6, 60)))))
    print("wrote", OUT)


if __name__ == "__main__":
    main()
