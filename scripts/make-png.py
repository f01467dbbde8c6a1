#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renders the copy tool's icon as a PNG of the given size.

Usage: scripts/make-png.py SIZE OUT.png

The shapes are those of ferrow/res/icons/ferrow.svg (a 48-unit square), drawn with 4x4
supersampling so the edges stay smooth at 48 px. Standard library only, so no image package
is needed to refresh the checked-in PNGs.
"""
import struct
import sys
import zlib

# (fill RGB, shape) in the 48-unit space of the SVG; keep in step with the SVG.
BACKGROUND = ((0x2F, 0x7D, 0x5B), ("rrect", 4.0, 4.0, 44.0, 44.0, 8.0))
ARROWS = [
    ((0xFF, 0xFF, 0xFF), ("poly", [(10, 13.5), (27, 13.5), (27, 9), (36, 16), (27, 23), (27, 18.5), (10, 18.5)])),
    ((0xD8, 0xEF, 0xE3), ("poly", [(38, 29.5), (21, 29.5), (21, 25), (12, 32), (21, 39), (21, 34.5), (38, 34.5)])),
]
SAMPLES = 4


def inside_rrect(x, y, shape):
    _, x0, y0, x1, y1, r = shape
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_poly(x, y, shape):
    points = shape[1]
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def inside(x, y, shape):
    return inside_rrect(x, y, shape) if shape[0] == "rrect" else inside_poly(x, y, shape)


def pixel(px, py, scale):
    """Premultiplied average of the subsamples, returned as straight RGBA."""
    r = g = b = a = 0.0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / scale
            y = (py + (sy + 0.5) / SAMPLES) / scale
            colour = None
            for fill, shape in [BACKGROUND] + ARROWS:
                if inside(x, y, shape):
                    colour = fill
            if colour:
                r += colour[0]
                g += colour[1]
                b += colour[2]
                a += 1.0
    if a == 0:
        return (0, 0, 0, 0)
    return (round(r / a), round(g / a), round(b / a), round(255 * a / SAMPLES ** 2))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def render(size):
    scale = size / 48.0
    rows = bytearray()
    for py in range(size):
        rows.append(0)  # filter: none
        for px in range(size):
            rows.extend(pixel(px, py, scale))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 3 or not argv[1].isdigit() or not 16 <= int(argv[1]) <= 1024:
        sys.stderr.write("usage: make-png.py SIZE OUT.png  (SIZE 16..1024)\n")
        return 2
    with open(argv[2], "wb") as out:
        out.write(render(int(argv[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
