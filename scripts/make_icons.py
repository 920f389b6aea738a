#!/usr/bin/env python3
"""Draws the toolbar pictures: one released ("_d") and one pressed ("_b")
32 x 32 icon per toolbar image, written as .ico files into resources/icons.

Usage: scripts/make_icons.py [output folder]

The pictures are drawn from simple shapes on a 4x finer grid and averaged
down, so edges come out smooth. No third-party packages are needed.
"""

import math
import os
import struct
import sys

SIZE = 32
SS = 4  # samples per pixel along each axis
N = SIZE * SS

FACE = (192, 192, 192)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
BLACK = (0, 0, 0)


class Canvas:
    """An opaque picture on the fine grid; coordinates are in icon pixels."""

    def __init__(self, colour):
        self.px = [[colour] * N for _ in range(N)]

    def shape(self, inside, colour, box=(0, 0, SIZE, SIZE)):
        x0 = max(0, int(box[0] * SS) - 1)
        y0 = max(0, int(box[1] * SS) - 1)
        x1 = min(N, int(math.ceil(box[2] * SS)) + 1)
        y1 = min(N, int(math.ceil(box[3] * SS)) + 1)
        for sy in range(y0, y1):
            y = (sy + 0.5) / SS
            row = self.px[sy]
            for sx in range(x0, x1):
                if inside((sx + 0.5) / SS, y):
                    row[sx] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour, (x0, y0, x1, y1))

    def polygon(self, pts, colour):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c

        self.shape(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, a, b, width, colour):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        r = width / 2.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            qx, qy = ax + t * dx - x, ay + t * dy - y
            return qx * qx + qy * qy <= r * r

        self.shape(inside, colour, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))

    def polyline(self, pts, width, colour):
        for a, b in zip(pts, pts[1:]):
            self.line(a, b, width, colour)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, colour, start=0.0, sweep=360.0):
        lo, hi = (r - width / 2.0) ** 2, (r + width / 2.0) ** 2

        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if not lo <= d <= hi:
                return False
            if sweep >= 360:
                return True
            ang = (math.degrees(math.atan2(y - cy, x - cx)) - start) % 360
            return ang <= sweep

        R = r + width
        self.shape(inside, colour, (cx - R, cy - R, cx + R, cy + R))

    def pixels(self):
        out = []
        for y in range(SIZE):
            row = []
            for x in range(SIZE):
                acc = [0, 0, 0]
                for sy in range(y * SS, y * SS + SS):
                    for sx in range(x * SS, x * SS + SS):
                        c = self.px[sy][sx]
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                row.append(tuple(round(v / (SS * SS)) for v in acc))
            out.append(row)
        return out


# --- the pictures -----------------------------------------------------------
# Each draws onto the button face; (dx, dy) shifts the content when pressed.

def arrow_head(c, tip, direction, size, colour):
    ang = math.atan2(direction[1], direction[0])
    back = (tip[0] - size * math.cos(ang), tip[1] - size * math.sin(ang))
    left = (back[0] + size * 0.6 * math.sin(ang), back[1] - size * 0.6 * math.cos(ang))
    right = (back[0] - size * 0.6 * math.sin(ang), back[1] + size * 0.6 * math.cos(ang))
    c.polygon([tip, left, right], colour)


def draw_open(c, o):
    x, y = o
    c.polygon([(4 + x, 9 + y), (12 + x, 9 + y), (14 + x, 11 + y), (25 + x, 11 + y), (25 + x, 25 + y),
               (4 + x, 25 + y)], (160, 120, 20))
    c.polygon([(8 + x, 15 + y), (29 + x, 15 + y), (25 + x, 25 + y), (4 + x, 25 + y)], (250, 210, 70))
    c.polyline([(8 + x, 15 + y), (29 + x, 15 + y), (25 + x, 25 + y), (4 + x, 25 + y), (8 + x, 15 + y)], 1, (110, 80, 0))
    c.line((19 + x, 3 + y), (19 + x, 10 + y), 1.6, (0, 110, 0))
    arrow_head(c, (24 + x, 5 + y), (1, -0.3), 4, (0, 110, 0))


def draw_save(c, o):
    x, y = o
    c.polygon([(5 + x, 5 + y), (24 + x, 5 + y), (27 + x, 8 + y), (27 + x, 27 + y), (5 + x, 27 + y)], (40, 60, 150))
    c.rect(9 + x, 5 + y, 23 + x, 14 + y, (235, 235, 235))
    c.rect(19 + x, 6 + y, 22 + x, 12 + y, (40, 60, 150))
    c.rect(9 + x, 18 + y, 23 + x, 27 + y, (200, 200, 210))
    for ly in (21, 24):
        c.line((11 + x, ly + y), (21 + x, ly + y), 1, (90, 90, 110))


def plane_shape(c, cx, cy, scale, colour):
    pts = [(0, -11), (1.5, -8), (1.5, -3), (11, 2), (11, 4), (1.5, 1.5), (1.2, 7), (4.5, 9.5), (4.5, 11),
           (0, 10), (-4.5, 11), (-4.5, 9.5), (-1.2, 7), (-1.5, 1.5), (-11, 4), (-11, 2), (-1.5, -3), (-1.5, -8)]
    c.polygon([(cx + px * scale, cy + py * scale) for px, py in pts], colour)


def draw_plane(c, o):
    x, y = o
    c.disc(16 + x, 16 + y, 13, (120, 180, 240))
    plane_shape(c, 16 + x, 16 + y, 1.05, (250, 250, 250))
    c.ring(16 + x, 16 + y, 13, 1, (40, 90, 160))


GLYPHS = {
    "B": ["1110", "1001", "1001", "1110", "1001", "1001", "1110"],
    "G": ["0111", "1000", "1000", "1011", "1001", "1001", "0111"],
    "L": ["1000", "1000", "1000", "1000", "1000", "1000", "1111"],
}


def draw_text(c, text, x, y, cell, colour):
    for i, ch in enumerate(text):
        for r, bits in enumerate(GLYPHS[ch]):
            for k, bit in enumerate(bits):
                if bit == "1":
                    c.rect(x + (i * 5 + k) * cell, y + r * cell, x + (i * 5 + k + 1) * cell, y + (r + 1) * cell, colour)


def draw_bgl(c, o):
    x, y = o
    c.polygon([(6 + x, 3 + y), (21 + x, 3 + y), (26 + x, 8 + y), (26 + x, 29 + y), (6 + x, 29 + y)], (250, 250, 250))
    c.polyline([(6 + x, 3 + y), (21 + x, 3 + y), (26 + x, 8 + y), (26 + x, 29 + y), (6 + x, 29 + y), (6 + x, 3 + y)],
               1, DARK)
    c.polygon([(21 + x, 3 + y), (21 + x, 8 + y), (26 + x, 8 + y)], (200, 200, 200))
    draw_text(c, "BGL", 4.5 + x, 11 + y, 1.6, (170, 0, 0))
    c.line((9 + x, 25 + y), (23 + x, 25 + y), 1, (0, 0, 160))


def draw_center(c, o):
    x, y = o
    c.ring(16 + x, 16 + y, 10, 2, (180, 0, 0))
    c.ring(16 + x, 16 + y, 4, 1.5, (180, 0, 0))
    for a, b in (((16, 2), (16, 11)), ((16, 21), (16, 30)), ((2, 16), (11, 16)), ((21, 16), (30, 16))):
        c.line((a[0] + x, a[1] + y), (b[0] + x, b[1] + y), 1.5, BLACK)


def draw_magnifier(c, o, plus):
    x, y = o
    c.line((19 + x, 19 + y), (28 + x, 28 + y), 4, (110, 70, 30))
    c.disc(13 + x, 13 + y, 9, (220, 240, 255))
    c.ring(13 + x, 13 + y, 9, 2.2, (40, 40, 40))
    c.line((8.5 + x, 13 + y), (17.5 + x, 13 + y), 2.2, BLACK)
    if plus:
        c.line((13 + x, 8.5 + y), (13 + x, 17.5 + y), 2.2, BLACK)


def draw_rotate(c, o, clockwise):
    x, y = o
    colour = (0, 100, 0) if clockwise else (150, 0, 0)
    c.ring(16 + x, 17 + y, 9, 2.5, colour, start=200 if clockwise else -20, sweep=300 if clockwise else 0)
    if not clockwise:
        c.ring(16 + x, 17 + y, 9, 2.5, colour, start=40, sweep=300)
    # Arrow head at the open end of the arc.
    if clockwise:
        ang = math.radians(140)
        tip = (16 + x + 9 * math.cos(ang), 17 + y + 9 * math.sin(ang))
        arrow_head(c, tip, (-math.sin(ang), math.cos(ang)), 6, colour)
    else:
        ang = math.radians(40)
        tip = (16 + x + 9 * math.cos(ang), 17 + y + 9 * math.sin(ang))
        arrow_head(c, tip, (math.sin(ang), -math.cos(ang)), 6, colour)
    c.line((13 + x, 17 + y), (19 + x, 17 + y), 2, BLACK)
    if clockwise:
        c.line((16 + x, 14 + y), (16 + x, 20 + y), 2, BLACK)


def draw_trash(c, o):
    x, y = o
    c.polygon([(8 + x, 10 + y), (24 + x, 10 + y), (22 + x, 29 + y), (10 + x, 29 + y)], (150, 150, 160))
    for lx in (12, 16, 20):
        c.line((lx + x, 13 + y), (lx + x, 26 + y), 1.2, (70, 70, 80))
    c.rect(6 + x, 7 + y, 26 + x, 10 + y, (90, 90, 100))
    c.rect(13 + x, 4 + y, 19 + x, 7 + y, (90, 90, 100))


def draw_twy(c, o):
    x, y = o
    c.polygon([(3 + x, 26 + y), (12 + x, 5 + y), (29 + x, 9 + y), (24 + x, 28 + y)], (110, 110, 110))
    c.line((3 + x, 26 + y), (12 + x, 5 + y), 2.5, (0, 0, 255))
    c.line((12 + x, 5 + y), (29 + x, 9 + y), 1.2, (185, 185, 255))
    c.line((29 + x, 9 + y), (24 + x, 28 + y), 1.2, (185, 185, 255))
    c.line((24 + x, 28 + y), (3 + x, 26 + y), 1.2, (185, 185, 255))
    c.polyline([(9 + x, 22 + y), (16 + x, 17 + y), (24 + x, 18 + y)], 1.4, (255, 230, 0))


def point_line(c, o, highlight):
    x, y = o
    pts = [(4 + x, 24 + y), (11 + x, 10 + y), (20 + x, 22 + y), (28 + x, 8 + y)]
    c.polyline(pts, 1.5, (0, 0, 200))
    for i, (px, py) in enumerate(pts):
        c.disc(px, py, 2, (200, 0, 0) if i == highlight else (255, 255, 255))
        c.ring(px, py, 2, 0.8, BLACK)
    return pts


def draw_ins(c, o):
    x, y = o
    point_line(c, o, -1)
    c.disc(15.5 + x, 16 + y, 3, (200, 0, 0))
    c.line((22 + x, 27 + y), (30 + x, 27 + y), 2, (0, 120, 0))
    c.line((26 + x, 23 + y), (26 + x, 31 + y), 2, (0, 120, 0))


def draw_ptnext(c, o):
    x, y = o
    point_line(c, o, 2)
    c.line((6 + x, 29 + y), (22 + x, 29 + y), 2, (0, 120, 0))
    arrow_head(c, (29 + x, 29 + y), (1, 0), 6, (0, 120, 0))


def draw_ptprev(c, o):
    x, y = o
    point_line(c, o, 1)
    c.line((10 + x, 29 + y), (26 + x, 29 + y), 2, (0, 120, 0))
    arrow_head(c, (3 + x, 29 + y), (-1, 0), 6, (0, 120, 0))


ICONS = [
    ("note04", draw_open),
    ("disk04", draw_save),
    ("plane", draw_plane),
    ("bgl", draw_bgl),
    ("center", draw_center),
    ("misc18", lambda c, o: draw_magnifier(c, o, True)),
    ("misc19", lambda c, o: draw_magnifier(c, o, False)),
    ("rotplu", lambda c, o: draw_rotate(c, o, True)),
    ("rotmoi", lambda c, o: draw_rotate(c, o, False)),
    ("trash0", draw_trash),
    ("twy", draw_twy),
    ("ins", draw_ins),
    ("ptnext", draw_ptnext),
    ("ptprev", draw_ptprev),
]


def bevel(pixels, pressed):
    """A raised (released) or sunken (pressed) two-pixel button border."""
    tl_outer, tl_inner, br_inner, br_outer = (
        (DARK, SHADOW, FACE, LIGHT) if pressed else (LIGHT, FACE, SHADOW, DARK))
    if not pressed:
        tl_inner = (223, 223, 223)
    for i in range(SIZE):
        pixels[0][i] = pixels[i][0] = tl_outer
        pixels[SIZE - 1][i] = pixels[i][SIZE - 1] = br_outer
    for i in range(1, SIZE - 1):
        pixels[1][i] = pixels[i][1] = tl_inner
        pixels[SIZE - 2][i] = pixels[i][SIZE - 2] = br_inner
    pixels[SIZE - 1][0] = pixels[0][SIZE - 1] = br_outer if pressed else tl_outer


def icon_bytes(pixels):
    """A one-image .ico file: 32 x 32, 32 bits per pixel, opaque."""
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b in row:
            xor += bytes((b, g, r, 255))
    mask = bytes(SIZE * 4)  # 32 rows of 32 bits, padded to 4 bytes: all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return icondir + entry + image


def render(draw, pressed):
    c = Canvas(FACE)
    draw(c, (1, 1) if pressed else (0, 0))
    pixels = c.pixels()
    bevel(pixels, pressed)
    return pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "icons")
    os.makedirs(out, exist_ok=True)
    for base, draw in ICONS:
        for suffix, pressed in (("_d", False), ("_b", True)):
            path = os.path.join(out, base + suffix + ".ico")
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(icon_bytes(render(draw, pressed)))
            os.replace(tmp, path)
    print("wrote %d icons to %s" % (2 * len(ICONS), os.path.normpath(out)))


if __name__ == "__main__":
    main()
