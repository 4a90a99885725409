#!/usr/bin/env python3
"""Draws the launcher's icons: a dark rounded square with a light "K".

Run from anywhere; writes icon.png (tray, 50x50) and 128x128.png (window) beside this script.
Only the standard library is used, so the icons can be redrawn on any machine.
"""
import math
import os
import struct
import zlib

BACKGROUND = (0x16, 0x18, 0x1D)
EDGE = (0x2E, 0x33, 0x3D)
MARK = (0xF2, 0xF2, 0xF2)
ACCENT = (0xE8, 0x8A, 0x2E)
SAMPLES = 4  # per axis, for anti-aliasing


def rounded_square_distance(x, y, half, radius):
    """Signed distance from the point to a rounded square centred on the origin."""
    qx, qy = abs(x) - (half - radius), abs(y) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def shade(u, v):
    """Colour and coverage at the point (u, v) in the unit square, origin top left."""
    x, y = u - 0.5, v - 0.5
    body = rounded_square_distance(x, y, 0.5, 0.2)
    if body > 0:
        return None
    stroke = 0.065
    strokes = [
        (0.34, 0.22, 0.34, 0.78),  # stem
        (0.37, 0.52, 0.66, 0.22),  # upper arm
        (0.45, 0.45, 0.68, 0.78),  # lower leg
    ]
    if any(segment_distance(u, v, *s) <= stroke for s in strokes):
        return MARK
    if 0.27 <= u <= 0.73 and 0.85 <= v <= 0.88:
        return ACCENT
    return EDGE if body > -0.035 else BACKGROUND


def render(size):
    rows = []
    for j in range(size):
        row = bytearray([0])  # filter type: none
        for i in range(size):
            r = g = b = a = 0.0
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    colour = shade((i + (si + 0.5) / SAMPLES) / size, (j + (sj + 0.5) / SAMPLES) / size)
                    if colour is not None:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / SAMPLES**2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    pixels = zlib.compress(b"".join(render(size)), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, size in (("icon.png", 50), ("128x128.png", 128)):
        with open(os.path.join(here, name), "wb") as out:
            out.write(png(size))
