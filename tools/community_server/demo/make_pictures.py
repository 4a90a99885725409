#!/usr/bin/env python3
"""Draws the demo data's pictures: the item pictures under public/img/icons/rune-icons/ (PNG, layered
by the launcher) and the catalogue's mod pictures under public/img/mods/ (SVG). Run it again after a
change; it writes the same files for the same code. Needs nothing but Python 3."""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
RUNES = HERE / "public" / "img" / "icons" / "rune-icons"
MODS = HERE / "public" / "img" / "mods"

SIZE = 128   # item layers, drawn on one square so that they stack
ROW = 48     # the builder's row pictures
SAMPLES = 3  # per pixel and axis, for smooth edges


# --- a tiny rasteriser: shapes are predicates over the unit square, y pointing down ---------------

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry, turn=0.0):
    c, s = math.cos(turn), math.sin(turn)
    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1
    return inside


def polygon(*points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and qx * qx + qy * qy <= r * r
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


def heart(cx, cy, r):
    def inside(x, y):
        u, v = (x - cx) / r, -(y - cy) / r + 0.25
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return inside


def scaled(shape, cx, cy, k):
    """The shape drawn for the unit square, shrunk by k about (cx, cy)."""
    return lambda x, y: shape((x - cx) / k + 0.5, (y - cy) / k + 0.5)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill(self, shape, colour, shade=None):
        """Paints the shape in colour (r, g, b, a 0-255); shade(x, y) scales the colour's light."""
        n, step = self.size, 1.0 / (self.size * SAMPLES)
        for py in range(n):
            for px in range(n):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape((px * SAMPLES + sx + 0.5) * step, (py * SAMPLES + sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                x, y = (px + 0.5) / n, (py + 0.5) / n
                light = shade(x, y) if shade else 1.0
                a = colour[3] / 255 * hits / SAMPLES ** 2
                r, g, b = (min(255.0, c * light) for c in colour[:3])
                p = self.pixels[py * n + px]
                out = a + p[3] * (1 - a)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * a + p[i] * p[3] * (1 - a)) / out
                p[3] = out

    def save(self, path):
        n = self.size
        raw = bytearray()
        for py in range(n):
            raw.append(0)
            for px in range(n):
                r, g, b, a = self.pixels[py * n + px]
                raw += bytes((round(r), round(g), round(b), round(a * 255)))
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png)


def top_light(x, y):
    return 1.25 - 0.5 * y


def glow(cx, cy):
    return lambda x, y: 1.3 - 1.2 * math.hypot(x - cx, y - cy)


# --- the parts ---------------------------------------------------------------------------------------

GOLD = (232, 184, 72, 255)
SILVER = (206, 214, 226, 255)
STONE = (128, 120, 108, 255)

TYPES = {
    "object_ring": [(minus(circle(.5, .55, .24), circle(.5, .55, .16)), GOLD), (polygon((.44, .31), (.5, .22), (.56, .31), (.5, .36)), (120, 220, 255, 255))],
    "object_amulet": [(polygon((.3, .14), (.5, .42), (.7, .14), (.66, .14), (.5, .37), (.34, .14)), GOLD), (circle(.5, .58, .2), GOLD), (circle(.5, .58, .12), (190, 60, 70, 255))],
    "object_jewel": [(polygon((.5, .2), (.76, .45), (.5, .82), (.24, .45)), (110, 200, 240, 255)), (polygon((.5, .2), (.62, .45), (.5, .82), (.38, .45)), (190, 240, 255, 255))],
    "object_rune": [(rounded_rect(.3, .2, .7, .82, .08), STONE), (union(polygon((.47, .3), (.53, .3), (.53, .72), (.47, .72)), polygon((.38, .42), (.62, .56), (.62, .62), (.38, .48))), (120, 230, 255, 255))],
}

COLOURS = {"bg_red": (220, 60, 50, 200), "bg_blue": (60, 120, 230, 200), "bg_white": (235, 235, 245, 200)}

# Symbols on the unit square; drawn small in a corner of an item, whole in a row picture.
PASSIVES = {
    "dolphin": (union(ellipse(.5, .55, .34, .15, -0.3), polygon((.45, .42), (.58, .22), (.6, .45))), (90, 170, 230, 255)),
    "beaver": (union(ellipse(.5, .5, .3, .26), ellipse(.5, .82, .16, .1)), (150, 100, 60, 255)),
    "armadillo": (minus(union(*[ellipse(.5, .6, .38 - i * .06, .3 - i * .05) for i in range(1)]), union(*[polygon((.3 + i * .13, .3), (.32 + i * .13, .3), (.32 + i * .13, .9), (.3 + i * .13, .9)) for i in range(4)])), (170, 150, 120, 255)),
    "bear": (union(circle(.5, .56, .3), circle(.26, .3, .12), circle(.74, .3, .12)), (120, 80, 50, 255)),
    "rabbit": (union(circle(.5, .66, .24), ellipse(.38, .3, .08, .22, -0.2), ellipse(.62, .3, .08, .22, 0.2)), (230, 230, 235, 255)),
}
ACTIVES = {
    "lungs": (union(ellipse(.34, .56, .15, .28), ellipse(.66, .56, .15, .28), polygon((.47, .12), (.53, .12), (.53, .4), (.47, .4))), (240, 140, 150, 255)),
    "heart": (heart(.5, .5, .36), (225, 50, 70, 255)),
    "shield": (polygon((.2, .18), (.8, .18), (.78, .55), (.5, .88), (.22, .55)), (120, 150, 200, 255)),
    "feet": (union(ellipse(.34, .58, .12, .26, -0.2), ellipse(.66, .42, .12, .26, 0.2)), (220, 190, 150, 255)),
    "brain": (union(circle(.38, .48, .24), circle(.62, .48, .24), circle(.5, .64, .22)), (235, 160, 200, 255)),
    "dagger": (union(polygon((.47, .12), (.53, .12), (.56, .6), (.44, .6)), polygon((.3, .6), (.7, .6), (.7, .66), (.3, .66)), polygon((.46, .66), (.54, .66), (.54, .88), (.46, .88))), (210, 215, 225, 255)),
}


def draw_item_pictures():
    base = Canvas(SIZE)
    base.fill(rounded_rect(.04, .04, .96, .96, .14), (40, 36, 44, 255), top_light)
    base.fill(minus(rounded_rect(.04, .04, .96, .96, .14), rounded_rect(.09, .09, .91, .91, .1)), (90, 80, 70, 255), top_light)
    base.save(RUNES / "vault_empty.png")

    empty = Canvas(SIZE)
    empty.fill(rounded_rect(.04, .04, .96, .96, .14), (30, 30, 34, 160))
    empty.fill(minus(rounded_rect(.04, .04, .96, .96, .14), rounded_rect(.08, .08, .92, .92, .11)), (110, 110, 120, 200))
    empty.save(RUNES / "empty.png")

    for name, colour in COLOURS.items():
        layer = Canvas(SIZE)
        layer.fill(circle(.5, .52, .38), colour, glow(.5, .45))
        layer.save(RUNES / "regen" / f"{name}.png")

    for name, parts in TYPES.items():
        layer = Canvas(SIZE)
        for shape, colour in parts:
            layer.fill(shape, colour, top_light)
        layer.save(RUNES / "types" / f"{name}.png")

    for folder, prefix, symbols, corner in (("passives", "animal", PASSIVES, (.24, .24)), ("actives", "effected", ACTIVES, (.76, .76))):
        for name, (shape, colour) in symbols.items():
            layer = Canvas(SIZE)
            layer.fill(circle(*corner, .2), (24, 22, 28, 230))
            layer.fill(scaled(shape, *corner, .34), colour, top_light)
            layer.save(RUNES / folder / f"{prefix}_{name}.png")
            row = Canvas(ROW)
            row.fill(shape, colour, top_light)
            row.save(RUNES / f"{name}.png")


# --- mod pictures: landscapes in SVG ------------------------------------------------------------------

MOD_PICTURES = {
    # name: (title, sky top, sky bottom, ground, accent, views)
    "ashen-valley": ("Ashen Valley", "#2b1a2e", "#c9643a", "#3a2a25", "#ffb347", 3),
    "frostmarch": ("Frostmarch", "#0e2a47", "#8fc7e8", "#e8f1f7", "#ffffff", 2),
    "sunken-temple": ("Sunken Temple", "#06303a", "#2f8f83", "#1d4a3f", "#9ff5d8", 2),
    "ember-hud": ("Ember HUD", "#1b1b1f", "#4b2a1a", "#26262b", "#ffc014", 2),
    "clear-waters": ("Clear Waters", "#0b3d6b", "#5ab0e0", "#1f6b8f", "#dff6ff", 1),
    "war-drums": ("War Drums", "#2a0f0f", "#8c2f1f", "#3b1f14", "#ff8c42", 1),
    "swift-mounts": ("Swift Mounts", "#203a1a", "#9cc46a", "#4a6b2a", "#f2e394", 2),
    "quiet-forest": ("Quiet Forest", "#0f2418", "#3f7a4f", "#183d26", "#c8f2b0", 1),
    "lantern-light": ("Lantern Light", "#120d24", "#3b2d6b", "#1d1733", "#ffd36e", 1),
    "duel-arena": ("Duel Arena", "#30210f", "#d8a253", "#6b4a22", "#fff0c2", 2),
    "marsh-crossing": ("Marsh Crossing", "#1c2a22", "#6b8a5c", "#2e3f2a", "#d6e8a8", 1),
    "cinder-steppe": ("Cinder Steppe", "#2a1208", "#e0703a", "#5a3a1a", "#ffd27a", 3),
}


def hills(width, height, seed, count, colour, base):
    paths = []
    for i in range(count):
        y = base + i * 28
        points = [f"M0 {height}", f"L0 {y}"]
        for x in range(0, width + 80, 80):
            wave = math.sin((x + seed * 37 + i * 53) / 90) * 22 + math.sin((x * 2 + seed * 11) / 47) * 9
            points.append(f"L{x} {y + wave:.1f}")
        points.append(f"L{width} {height}Z")
        paths.append(f'<path d="{" ".join(points)}" fill="{colour}" opacity="{0.55 + 0.45 * (i + 1) / count:.2f}"/>')
    return "\n  ".join(paths)


def mod_svg(title, sky_top, sky_bottom, ground, accent, view):
    width, height = 640, 360
    sun_x = 140 + view * 170
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{sky_top}"/>
      <stop offset="1" stop-color="{sky_bottom}"/>
    </linearGradient>
    <radialGradient id="sun">
      <stop offset="0" stop-color="{accent}" stop-opacity="0.95"/>
      <stop offset="1" stop-color="{accent}" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect width="{width}" height="{height}" fill="url(#sky)"/>
  <circle cx="{sun_x}" cy="{120 - view * 10}" r="90" fill="url(#sun)"/>
  <circle cx="{sun_x}" cy="{120 - view * 10}" r="26" fill="{accent}"/>
  {hills(width, height, len(title) + view * 5, 3, ground, 210 - view * 12)}
  <text x="32" y="{height - 30}" font-family="sans-serif" font-size="34" font-weight="700" fill="#ffffff" opacity="0.92">{title}</text>
</svg>
"""


def draw_mod_pictures():
    MODS.mkdir(parents=True, exist_ok=True)
    for slug, (title, top, bottom, ground, accent, views) in MOD_PICTURES.items():
        for view in range(1, views + 1):
            (MODS / f"{slug}-{view}.svg").write_text(mod_svg(title, top, bottom, ground, accent, view))


if __name__ == "__main__":
    draw_item_pictures()
    draw_mod_pictures()
