#!/usr/bin/env python3
"""Writes the program's icons: data/Icons/.

- Tallador-<size>.png: the program's icon (windows, task bar, about box), a
  blue tile with a log page and three summary bars rising over it;
- TalladorTray-<size>.png: the notification-area icon of a scheduled run,
  the bars alone on the tile, readable at 16 pixels.

Drawn here from a few shapes, each pixel sampled 4 x 4 times, and written
as RGBA PNG files, so that the files are the same on every machine.

Run from the repository root: python3 scripts/make-icons.py
"""

import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Icons")

PROGRAM_SIZES = (16, 24, 32, 48, 64, 128, 256)
TRAY_SIZES = (16, 22, 24, 32, 48)

TILE_TOP = (60, 118, 192)
TILE_BOTTOM = (28, 58, 118)
PAGE = (250, 250, 252)
LINE = (150, 160, 178)
INK = (22, 36, 66)
AMBER = (242, 172, 48)
GREEN = (96, 180, 100)
CORAL = (232, 98, 78)

SAMPLES = 4


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def tile_colour(y):
    return tuple(round(a + (b - a) * y) for a, b in zip(TILE_TOP, TILE_BOTTOM))


def program_shapes(size):
    """(test, colour) in painting order; colour may be a function of y."""
    shapes = [(rounded_rect(0.03, 0.03, 0.97, 0.97, 0.18), tile_colour)]
    shapes.append((rounded_rect(0.15, 0.13, 0.63, 0.75, 0.04), PAGE))
    if size >= 32:
        for y, end in ((0.24, 0.55), (0.34, 0.49), (0.44, 0.55), (0.54, 0.42)):
            shapes.append((rounded_rect(0.23, y, end, y + 0.045, 0.02), LINE))
    small = size <= 24
    shapes += bar_shapes(0.28 if small else 0.40, small)
    return shapes


def bar_shapes(left, small):
    """Three bars rising from the left; at small sizes wider, apart and
    without outlines, which would run together."""
    shapes = []
    width = 0.17 if small else 0.14
    gap = 0.07 if small else 0.035
    for i, (top, colour) in enumerate(((0.50, GREEN), (0.38, AMBER), (0.24, CORAL))):
        x0 = left + i * (width + gap)
        if not small:
            shapes.append((rounded_rect(x0 - 0.025, top - 0.025, x0 + width + 0.025, 0.885, 0.03),
                           INK))
        shapes.append((rounded_rect(x0, top, x0 + width, 0.86, 0.015), colour))
    return shapes


def tray_shapes(size):
    return ([(rounded_rect(0.03, 0.03, 0.97, 0.97, 0.2), tile_colour)] +
            bar_shapes(0.17, size <= 24))


def render(size, shapes):
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                y = (py * SAMPLES + sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    colour = None
                    for inside, paint in shapes:
                        if inside(x, y):
                            colour = paint(y) if callable(paint) else paint
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a),
                              round(255 * a / SAMPLES ** 2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in PROGRAM_SIZES:
        write_png(os.path.join(OUT, "Tallador-%d.png" % size), size,
                  render(size, program_shapes(size)))
    for size in TRAY_SIZES:
        write_png(os.path.join(OUT, "TalladorTray-%d.png" % size), size,
                  render(size, tray_shapes(size)))


if __name__ == "__main__":
    main()
