#!/usr/bin/env python3
"""Writes the report styles the program ships: data/Styles/.

Every report document is opened with these (the publish module's start):
the stylesheet Tallador.css, the logo Tallador.bmp and the nine pictures of
the contents and chart links (expand, collapse, document, pie, horzbar,
vertbar and the three "sel" forms shown for the chart on display). The
pictures are drawn here, pixel by pixel, as 24-bit BMP files, so that the
files are the same on every machine; the report tests check them.

Run from the repository root: python3 scripts/make-styles.py
"""

import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Styles")

WHITE = (255, 255, 255)
INK = (40, 52, 74)
GREY = (128, 128, 128)
BLUE = (51, 102, 170)
GREEN = (70, 150, 80)
AMBER = (230, 160, 40)
RED = (200, 70, 60)
SELECTED = (255, 236, 170)


def write_bmp(name, pixels):
    """pixels: rows top to bottom, each a list of (r, g, b)."""
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        body += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(header + info + body)


def canvas(width, height, colour=WHITE):
    return [[colour] * width for _ in range(height)]


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pixels[y][x] = colour


def frame(pixels, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        pixels[y0][x] = pixels[y1][x] = colour
    for y in range(y0, y1 + 1):
        pixels[y][x0] = pixels[y][x1] = colour


def toggle(minus):
    """The 9 by 9 box of a collapsible contents entry."""
    pixels = canvas(9, 9)
    frame(pixels, 0, 0, 8, 8, GREY)
    rect(pixels, 2, 4, 6, 4, INK)
    if not minus:
        rect(pixels, 4, 2, 4, 6, INK)
    return pixels


def document():
    pixels = canvas(16, 16)
    frame(pixels, 3, 1, 12, 14, INK)
    for y in (4, 6, 8, 10, 12):
        rect(pixels, 5, y, 10, y, GREY)
    return pixels


def pie(background):
    pixels = canvas(16, 16, background)
    cx, cy, radius = 7.5, 7.5, 6.5
    for y in range(16):
        for x in range(16):
            dx, dy = x - cx, y - cy
            if dx * dx + dy * dy > radius * radius:
                continue
            if dx >= 0 and dy < 0:
                pixels[y][x] = AMBER
            elif dy >= 0 and dx > -dy:
                pixels[y][x] = GREEN
            else:
                pixels[y][x] = BLUE
    return pixels


def bars(background, horizontal):
    pixels = canvas(16, 16, background)
    lengths = (6, 12, 9)
    colours = (BLUE, GREEN, AMBER)
    for i, (length, colour) in enumerate(zip(lengths, colours)):
        low, high = 2 + i * 4, 4 + i * 4
        if horizontal:
            rect(pixels, 1, low, length, high, colour)
        else:
            rect(pixels, low, 14 - length + 1, high, 14, colour)
    if horizontal:
        rect(pixels, 0, 0, 0, 15, INK)  # the axis the bars grow from
    else:
        rect(pixels, 0, 15, 15, 15, INK)
    return pixels


def logo():
    """A 120 by 36 mark: rising bars beside a baseline."""
    pixels = canvas(120, 36)
    heights = (10, 16, 13, 22, 28)
    colours = (BLUE, BLUE, GREEN, GREEN, AMBER)
    for i, (height, colour) in enumerate(zip(heights, colours)):
        x = 6 + i * 8
        rect(pixels, x, 31 - height, x + 5, 31, colour)
    rect(pixels, 2, 32, 117, 33, INK)
    for i in range(5):
        rect(pixels, 52 + i * 13, 12, 61 + i * 13, 14 + i * 3, RED if i == 4 else GREY)
    return pixels


STYLESHEET = """/* The reports' stylesheet: one class per style the writers name. */
body { font-family: Verdana, "DejaVu Sans", sans-serif; font-size: 10pt; color: #28344a;
       background: #ffffff; margin: 12px 18px; }
.Logo { margin-bottom: 8px; }
.Title { font-size: 20pt; font-weight: bold; color: #3366aa; margin: 6px 0; }
.Subtitle { font-size: 11pt; color: #505a6e; margin: 2px 0; }
.Heading1 { font-size: 15pt; font-weight: bold; color: #3366aa; margin-top: 18px;
            border-bottom: 2px solid #3366aa; }
.Heading2 { font-size: 13pt; font-weight: bold; color: #28344a; margin-top: 14px; }
.Heading3, .Heading4, .Heading5, .Heading6 { font-size: 11pt; font-weight: bold;
            margin-top: 10px; }
.Description { font-style: italic; color: #505a6e; margin: 4px 0 8px 0; }
.Table, .Overview { border-collapse: collapse; margin: 6px 0 12px 0; }
.Table td, .Overview td { padding: 2px 6px; }
.RowHeader { background: #3366aa; color: #ffffff; font-weight: bold; }
.RowEven { background: #eef2f8; }
.RowOdd { background: #ffffff; }
.RowFooter { background: #d5deec; font-weight: bold; }
.Chart { margin: 6px 0 12px 0; }
.toc { margin-left: 12px; }
a { color: #3366aa; }
"""


def main():
    os.makedirs(OUT, exist_ok=True)
    write_bmp("expand.bmp", toggle(minus=False))
    write_bmp("collapse.bmp", toggle(minus=True))
    write_bmp("document.bmp", document())
    write_bmp("pie.bmp", pie(WHITE))
    write_bmp("piesel.bmp", pie(SELECTED))
    write_bmp("horzbar.bmp", bars(WHITE, horizontal=True))
    write_bmp("horzbarsel.bmp", bars(SELECTED, horizontal=True))
    write_bmp("vertbar.bmp", bars(WHITE, horizontal=False))
    write_bmp("vertbarsel.bmp", bars(SELECTED, horizontal=False))
    write_bmp("Tallador.bmp", logo())
    with open(os.path.join(OUT, "Tallador.css"), "w", newline="\r\n") as out:
        out.write(STYLESHEET)


if __name__ == "__main__":
    main()
