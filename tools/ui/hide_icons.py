#!/usr/bin/env python3
"""Draws the hide button's two pictures, in the style of the touch controls' icons: a closed eye
(hide here) and an open eye (come out).

    python3 tools/ui/hide_icons.py   # writes content/textures/ui/icon_hide.png and icon_unhide.png
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from touch_icons import OUT, circle, cut, icon, png, segment, union  # noqa: E402


def lens(cx, cy, half_width, half_height):
    """The almond of an eye: two circle arcs meeting at the corners."""
    r = (half_width ** 2 + half_height ** 2) / (2 * half_height)
    upper, lower = circle(cx, cy + r - half_height, r), circle(cx, cy - r + half_height, r)
    return lambda x, y: max(upper(x, y), lower(x, y))


def main():
    os.makedirs(OUT, exist_ok=True)
    c = 48
    # Closed: the lower lid's curve with its lashes.
    lid = [segment(16 + i * 8, 46 + 10 * math.sin(i / 8 * math.pi), 24 + i * 8,
                   46 + 10 * math.sin((i + 1) / 8 * math.pi), 6) for i in range(8)]
    lashes = [segment(x, 52 + 8 * math.sin((x - 16) / 64 * math.pi), x + dx, 66 + 8 * math.sin((x - 16) / 64 * math.pi), 5)
              for x, dx in ((26, -5), (40, -2), (56, 2), (70, 5))]
    png("icon_hide.png", icon(union(*lid, *lashes)))
    # Open: the almond with its iris and pupil cut out.
    eye = cut(lens(c, c, 36, 20), circle(c, c, 13))
    png("icon_unhide.png", icon(union(eye, cut(circle(c, c, 10), circle(c, c, 4)))))


if __name__ == "__main__":
    main()
