#!/usr/bin/env python3
"""Draws the pictures that the building and 3D object dialogs show beside
their type lists, written as 8-bit run-length encoded BMP files (128 x 96)
into resources/pictures:

  bat0.bmp .. bat7.bmp   the eight building textures
  _HATEAU1.bmp ...       the eight built-in shapes ("_" + the last seven
                         characters of the shape's key)
  <macro>.bmp            one picture per catalogue macro (its macro file name
                         without ".api"), drawn after the family it belongs
                         to (hangars, bridges, trees, flags ...), with the
                         variant number in a corner where a family has several
  no_pic.bmp             shown for a type without a picture

The catalogue macros are read from resources/data/objects.dat, so a new
catalogue row gets its picture by running the script again. Every name keeps
the 8.3 rule. No third-party packages are needed.

Usage: scripts/make_pictures.py [output folder]
"""

import math
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 128, 96
SS = 3  # samples per pixel along each axis
GROUND = 76  # picture row of the horizon

# --- colours -----------------------------------------------------------------

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
OUTLINE = (40, 40, 48)
GREY = (150, 150, 156)
LIGHT_GREY = (200, 200, 204)
DARK_GREY = (96, 96, 104)
CONCRETE = (176, 172, 164)
CONCRETE_SIDE = (138, 134, 128)
CONCRETE_TOP = (206, 202, 194)
RED = (200, 32, 32)
DARK_RED = (140, 20, 20)
BRICK = (168, 72, 48)
BRICK_SIDE = (128, 52, 36)
ROOF_RED = (176, 64, 40)
ROOF_DARK = (124, 44, 28)
BLUE = (32, 64, 176)
NAVY = (20, 36, 100)
SKY_BLUE = (120, 168, 224)
GLASS = (96, 150, 200)
GLASS_DARK = (56, 96, 140)
YELLOW = (240, 200, 32)
ORANGE = (232, 128, 24)
GREEN = (40, 128, 48)
DARK_GREEN = (24, 88, 32)
LEAF = (56, 150, 56)
LEAF_DARK = (32, 104, 40)
TRUNK = (112, 72, 36)
WOOD = (150, 104, 60)
WOOD_DARK = (110, 74, 40)
SAND = (214, 190, 140)
STONE = (210, 196, 160)
STONE_SIDE = (168, 154, 120)
METAL = (168, 176, 184)
METAL_SIDE = (120, 128, 138)
WATER = (56, 112, 168)
WATER_DARK = (40, 88, 140)
TARMAC = (104, 104, 108)
TARMAC_FAR = (124, 124, 128)
GRASS = (92, 156, 72)
GRASS_FAR = (120, 172, 92)


class Picture:
    """A picture on a fine grid of SS x SS samples per pixel; coordinates are
    picture pixels (x to the right, y down), fills are even-odd scanlines."""

    def __init__(self, ground="grass"):
        self.s = [[WHITE] * (W * SS) for _ in range(H * SS)]
        for sy in range(H * SS):
            y = (sy + 0.5) / SS
            if y < GROUND:
                t = y / GROUND
                c = mix((150, 192, 236), (214, 230, 246), t)
            elif ground == "water":
                c = WATER if y > GROUND + 4 else WATER_DARK
            elif ground == "tarmac":
                c = TARMAC if y > GROUND + 4 else TARMAC_FAR
            else:
                c = GRASS if y > GROUND + 4 else GRASS_FAR
            self.s[sy] = [c] * (W * SS)

    # -- primitives --
    def poly(self, pts, colour):
        if len(pts) < 3:
            return
        ys = [p[1] for p in pts]
        sy0 = max(0, int(math.floor(min(ys) * SS)))
        sy1 = min(H * SS, int(math.ceil(max(ys) * SS)) + 1)
        n = len(pts)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / SS
            xs = []
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 > y) != (y1 > y):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            row = self.s[sy]
            for a, b in zip(xs[0::2], xs[1::2]):
                sx0 = max(0, int(math.ceil(a * SS - 0.5)))
                sx1 = min(W * SS, int(math.ceil(b * SS - 0.5)))
                for sx in range(sx0, sx1):
                    row[sx] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def ellipse(self, cx, cy, rx, ry, colour, start=0.0, end=360.0):
        steps = 48
        pts = []
        if end - start < 360:
            pts.append((cx, cy))
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
        self.poly(pts, colour)

    def disc(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def line(self, a, b, width, colour):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy) or 1e-9
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.poly([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)], colour)

    def polyline(self, pts, width, colour, closed=False):
        seq = list(pts) + ([pts[0]] if closed else [])
        for a, b in zip(seq, seq[1:]):
            self.line(a, b, width, colour)

    def outlined(self, pts, colour, edge=OUTLINE, width=0.8):
        self.poly(pts, colour)
        self.polyline(pts, width, edge, closed=True)

    def ring(self, cx, cy, r, width, colour):
        steps = 40
        pts = [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
               for i in range(steps)]
        self.polyline(pts, width, colour, closed=True)

    def text(self, text, x, y, colour, cell=1.0):
        for i, ch in enumerate(text):
            glyph = FONT.get(ch.upper())
            if glyph is None:
                continue
            for r, bits in enumerate(glyph):
                for k, bit in enumerate(bits):
                    if bit == "1":
                        px = x + (i * 4 + k) * cell
                        self.rect(px, y + r * cell, px + cell, y + (r + 1) * cell, colour)

    def badge(self, label):
        """The variant number in the bottom right corner."""
        if not label:
            return
        w = len(label) * 4 + 3
        self.rect(W - w - 3, H - 11, W - 3, H - 3, WHITE)
        self.polyline([(W - w - 3, H - 11), (W - 3, H - 11), (W - 3, H - 3), (W - w - 3, H - 3)], 0.7, OUTLINE,
                      closed=True)
        self.text(label, W - w - 1, H - 9.5, OUTLINE)

    # -- output --
    def pixels(self):
        out = []
        n = SS * SS
        for y in range(H):
            row = []
            rows = self.s[y * SS:(y + 1) * SS]
            for x in range(W):
                r = g = b = 0
                for sr in rows:
                    for c in sr[x * SS:(x + 1) * SS]:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                row.append((round(r / n), round(g / n), round(b / n)))
            out.append(row)
        return out


FONT = {
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
    "A": ["010", "101", "111", "101", "101"],
    "B": ["110", "101", "110", "101", "110"],
    "C": ["111", "100", "100", "100", "111"],
    "D": ["110", "101", "101", "101", "110"],
    "E": ["111", "100", "110", "100", "111"],
    "I": ["111", "010", "010", "010", "111"],
    "L": ["100", "100", "100", "100", "111"],
    "N": ["101", "111", "111", "111", "101"],
    "O": ["111", "101", "101", "101", "111"],
    "P": ["111", "101", "111", "100", "100"],
    "R": ["110", "101", "110", "101", "101"],
    "S": ["111", "100", "111", "001", "111"],
    "T": ["111", "010", "010", "010", "010"],
    "?": ["111", "001", "011", "000", "010"],
    "-": ["000", "000", "111", "000", "000"],
}


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def shade(c, f):
    return tuple(max(0, min(255, round(v * f))) for v in c)


# --- building blocks -----------------------------------------------------------

DEPTH = (0.55, -0.38)  # screen offset of one unit of depth


def box(p, x, yg, w, h, d, front, side=None, top=None, edge=OUTLINE):
    """A block standing on the ground line yg: front face w x h, depth d."""
    side = side or shade(front, 0.75)
    top = top or shade(front, 1.15)
    dx, dy = DEPTH[0] * d, DEPTH[1] * d
    p.outlined([(x + w, yg), (x + w + dx, yg + dy), (x + w + dx, yg - h + dy), (x + w, yg - h)], side, edge)
    p.outlined([(x, yg - h), (x + dx, yg - h + dy), (x + w + dx, yg - h + dy), (x + w, yg - h)], top, edge)
    p.outlined([(x, yg), (x + w, yg), (x + w, yg - h), (x, yg - h)], front, edge)


def gable(p, x, yg, w, h, ridge, d, wall, roof):
    """A house with its gable end in front: walls of height h, ridge above."""
    dx, dy = DEPTH[0] * d, DEPTH[1] * d
    side = shade(wall, 0.75)
    p.outlined([(x + w, yg), (x + w + dx, yg + dy), (x + w + dx, yg - h + dy), (x + w, yg - h)], side)
    p.outlined([(x + w / 2, yg - h - ridge), (x + w / 2 + dx, yg - h - ridge + dy), (x + w + dx, yg - h + dy),
                (x + w, yg - h)], roof)
    p.outlined([(x, yg), (x + w, yg), (x + w, yg - h), (x + w / 2, yg - h - ridge), (x, yg - h)], wall)


def windows(p, x0, y0, x1, y1, cols, rows, colour, frame=None):
    cw = (x1 - x0) / cols
    rh = (y1 - y0) / rows
    for i in range(cols):
        for j in range(rows):
            wx, wy = x0 + i * cw + cw * 0.22, y0 + j * rh + rh * 0.2
            p.rect(wx, wy, wx + cw * 0.56, wy + rh * 0.55, colour)
            if frame:
                p.polyline([(wx, wy), (wx + cw * 0.56, wy), (wx + cw * 0.56, wy + rh * 0.55), (wx, wy + rh * 0.55)],
                           0.5, frame, closed=True)


def cylinder(p, cx, yg, r, h, colour, top=None):
    ry = r * 0.3
    p.rect(cx - r, yg - h, cx + r, yg, colour)
    p.ellipse(cx, yg, r, ry, colour)
    p.rect(cx - r, yg - h, cx - r * 0.55, yg, shade(colour, 1.12))
    p.rect(cx + r * 0.45, yg - h, cx + r, yg, shade(colour, 0.8))
    p.ellipse(cx, yg - h, r, ry, top or shade(colour, 1.2))
    p.polyline([(cx - r, yg - h), (cx - r, yg)], 0.8, OUTLINE)
    p.polyline([(cx + r, yg - h), (cx + r, yg)], 0.8, OUTLINE)


def lattice(p, x, yg, w_base, w_top, h, colour, width=1.0, step=8):
    lx0, rx0 = x - w_base / 2, x + w_base / 2
    lx1, rx1 = x - w_top / 2, x + w_top / 2
    p.line((lx0, yg), (lx1, yg - h), width, colour)
    p.line((rx0, yg), (rx1, yg - h), width, colour)
    n = max(2, int(h / step))
    prev = None
    for i in range(n + 1):
        t = i / n
        y = yg - h * t
        lx, rx = lx0 + (lx1 - lx0) * t, rx0 + (rx1 - rx0) * t
        p.line((lx, y), (rx, y), width * 0.7, colour)
        if prev:
            p.line(prev[0], (rx, y), width * 0.6, colour)
            p.line(prev[1], (lx, y), width * 0.6, colour)
        prev = ((lx, y), (rx, y))


# --- building textures -------------------------------------------------------

BUILDING_STYLES = [
    # front, window, frame, roof colour for the sloped-roof look
    (CONCRETE, (70, 80, 96), None),
    (BRICK, (236, 232, 210), WHITE),
    ((236, 236, 232), GLASS_DARK, None),
    (GLASS, (200, 226, 246), GLASS_DARK),
    ((226, 196, 110), (90, 70, 50), None),
    (WOOD, (250, 236, 190), WOOD_DARK),
    ((88, 94, 104), (230, 200, 80), None),
    ((232, 214, 180), (60, 110, 60), WHITE),
]


def draw_building(p, n):
    front, win, frame = BUILDING_STYLES[n]
    box(p, 22, 84, 62, 50, 36, front)
    windows(p, 25, 38, 81, 80, 6, 5, win, frame)
    # the side wall gets the same pattern, foreshortened
    dx, dy = DEPTH[0] * 36, DEPTH[1] * 36
    for j in range(5):
        for i in range(4):
            t0, t1 = (i + 0.25) / 4, (i + 0.7) / 4
            y0 = 38 + j * 8.4 + 1.7
            y1 = y0 + 4.6
            p.poly([(84 + dx * t0, y0 + dy * t0), (84 + dx * t1, y0 + dy * t1), (84 + dx * t1, y1 + dy * t1),
                    (84 + dx * t0, y1 + dy * t0)], shade(win, 0.8))
    p.rect(48, 70, 58, 84, shade(front, 0.55))


# --- built-in shapes -------------------------------------------------------------

def draw_water_tower(p, variant=1):
    if variant == 3:
        cylinder(p, 64, 84, 26, 46, CONCRETE)
        p.ellipse(64, 38, 26, 8, CONCRETE_TOP)
        return
    p.poly([(56, 84), (72, 84), (68, 44), (60, 44)], CONCRETE)
    p.polyline([(56, 84), (60, 44), (68, 44), (72, 84)], 0.8, OUTLINE)
    p.ellipse(64, 36, 30, 12, CONCRETE_SIDE)
    p.ellipse(64, 30, 30, 12, CONCRETE)
    p.rect(34, 24, 94, 32, CONCRETE)
    p.ellipse(64, 24, 30, 8, CONCRETE_TOP)
    p.ring(64, 24, 0.1, 0.1, OUTLINE)
    p.rect(40, 26, 88, 29, (90, 120, 160))


def draw_church(p, variant=1):
    gable(p, 44, 84, 30, 26, 14, 56, STONE, ROOF_DARK)
    # steeple in front on the left
    box(p, 22, 86, 18, 46, 12, STONE, STONE_SIDE)
    p.outlined([(20, 40), (42, 40), (31, 8)], ROOF_DARK)
    p.line((31, 8), (31, 2), 1.0, OUTLINE)
    p.line((28, 4.5), (34, 4.5), 1.0, OUTLINE)
    p.ellipse(31, 56, 4, 5, (60, 60, 70), 0, 180)
    p.rect(27, 56, 35, 64, (60, 60, 70))
    p.ellipse(59, 62, 4, 6, WOOD_DARK, 0, 180)
    p.rect(55, 62, 63, 84, WOOD_DARK)
    p.disc(59, 50, 3, GLASS)


def draw_hangar_box(p, variant=1):
    box(p, 16, 86, 70, 34, 34, METAL, METAL_SIDE, (190, 196, 202))
    for i in range(8):
        x = 20 + i * 8
        p.line((x, 54), (x, 86), 0.5, METAL_SIDE)
    p.rect(28, 62, 74, 86, (80, 86, 96))
    p.line((51, 62), (51, 86), 0.8, METAL)


def draw_hangar_gable(p, variant=2):
    gable(p, 20, 86, 66, 26, 18, 36, (196, 176, 120), ROOF_RED)
    p.rect(32, 64, 74, 86, WOOD_DARK)
    p.line((53, 64), (53, 86), 0.8, WOOD)


def arch(p, x, yg, w, base, h, d, colour):
    dx, dy = DEPTH[0] * d, DEPTH[1] * d
    cx, cy = x + w / 2, yg - base
    back = [(cx + dx + w / 2 * math.cos(math.radians(a)), cy + dy - h * math.sin(math.radians(a)))
            for a in range(0, 181, 10)]
    front = [(cx + w / 2 * math.cos(math.radians(a)), cy - h * math.sin(math.radians(a))) for a in range(0, 181, 10)]
    p.outlined(back[:10] + front[9::-1], shade(colour, 0.8))
    p.outlined(back[9:] + front[:8:-1], shade(colour, 1.1))
    if base > 0:
        p.outlined([(x + w, yg), (x + w + dx, yg + dy), (x + w + dx, cy + dy), (x + w, cy)], shade(colour, 0.75))
        p.outlined([(x, yg), (x + w, yg), (x + w, cy), (x, cy)], colour)
    p.outlined(front + [(x, cy)], colour)
    for i in range(1, 6):
        a = math.radians(180 * i / 6)
        p.line((cx + w / 2 * math.cos(a), cy - h * math.sin(a)), (cx + dx + w / 2 * math.cos(a),
                                                                   cy + dy - h * math.sin(a)), 0.5,
               shade(colour, 0.65))


def draw_hangar_arch(p, variant=3):
    arch(p, 16, 86, 70, 0, 40, 36, (178, 186, 170))
    p.ellipse(51, 86, 24, 28, (80, 86, 96), 0, 180)


def draw_hangar_box_arch(p, variant=4):
    arch(p, 16, 86, 70, 26, 22, 36, METAL)
    p.rect(28, 66, 74, 86, (80, 86, 96))


def draw_hex_tower(p, variant=1):
    p.outlined([(56, 86), (72, 86), (70, 40), (58, 40)], CONCRETE)
    p.line((64, 40), (64, 86), 0.5, CONCRETE_SIDE)
    p.outlined([(46, 40), (82, 40), (86, 30), (82, 20), (46, 20), (42, 30)], CONCRETE_SIDE)
    p.outlined([(44, 30), (84, 30), (80, 22), (48, 22)], GLASS)
    p.outlined([(48, 20), (80, 20), (74, 14), (54, 14)], DARK_GREY)
    p.line((64, 14), (64, 6), 0.9, OUTLINE)
    for x in (52, 60, 68, 76):
        p.line((x, 22), (x, 30), 0.6, GLASS_DARK)


def draw_square_tower(p, variant=2):
    box(p, 54, 86, 16, 46, 10, CONCRETE)
    p.outlined([(44, 40), (86, 40), (92, 22), (38, 22)], GLASS)
    p.outlined([(38, 22), (92, 22), (84, 16), (46, 16)], DARK_GREY)
    for x in (50, 58, 66, 74, 82):
        p.line((x, 23), (x - 1 if x < 64 else x + 1, 39), 0.6, GLASS_DARK)
    p.line((64, 16), (64, 6), 0.9, OUTLINE)


SHAPES = {
    "CHATEAU1": draw_water_tower,
    "EGLISE1": draw_church,
    "HANGAR1": draw_hangar_box,
    "HANGAR2": draw_hangar_gable,
    "HANGAR3": draw_hangar_arch,
    "HANGAR4": draw_hangar_box_arch,
    "TOURCT1": draw_hex_tower,
    "TOURCT2": draw_square_tower,
}


# --- catalogue families ---------------------------------------------------------

def draw_signal_area(p, v):
    p.outlined([(20, 88), (108, 88), (92, 66), (36, 66)], (236, 236, 236))
    p.outlined([(28, 85), (100, 85), (88, 69), (40, 69)], (40, 40, 40))
    p.poly([(60, 84), (68, 84), (66, 70), (62, 70)], WHITE)
    p.poly([(40, 78), (88, 78), (86, 75), (42, 75)], WHITE)


def draw_antenna(p, v):
    h = 62 if v in ("3", "6") else 54
    top = 86 - h
    p.line((64, 86), (64, top), 2.4, WHITE)
    for i in range(0, 8, 2):
        y0 = 86 - h * i / 8
        p.line((64, y0), (64, y0 - h / 8), 2.4, RED)
    p.line((64, top + 10), (46, 86), 0.5, DARK_GREY)
    p.line((64, top + 10), (84, 86), 0.5, DARK_GREY)
    p.disc(64, top - 1, 2, RED)
    if v in ("4", "5", "6"):
        p.rect(58, top + 8, 62, top + 18, LIGHT_GREY)
        p.rect(66, top + 14, 70, top + 24, LIGHT_GREY)


def draw_bridge(p, v):
    deck = 54
    p.outlined([(4, deck), (124, deck), (124, deck + 6), (4, deck + 6)], CONCRETE)
    p.poly([(4, deck - 3), (124, deck - 3), (124, deck), (4, deck)], TARMAC)
    p.line((4, deck - 3), (124, deck - 3), 0.6, OUTLINE)
    piles = (24, 64, 104) if v not in ("7",) else (14, 44, 74, 104)
    for x in piles:
        p.outlined([(x - 4, deck + 6), (x + 4, deck + 6), (x + 5, 92), (x - 5, 92)], CONCRETE_SIDE)
    for x in range(8, 124, 6):
        p.line((x, deck - 3), (x, deck - 7), 0.5, DARK_GREY)
    p.line((4, deck - 7), (124, deck - 7), 0.7, DARK_GREY)


def draw_tower_block(p, v):
    box(p, 40, 88, 36, 74 if v == "2" else 60, 26, (214, 206, 190))
    top = 88 - (74 if v == "2" else 60)
    windows(p, 42, top + 3, 74, 86, 4, 9 if v == "2" else 7, GLASS_DARK)


def draw_car(p, v):
    body = {"1": RED, "2": BLUE, "3": (240, 200, 40)}.get(v, RED)
    p.outlined([(22, 80), (106, 80), (106, 68), (92, 64), (80, 52), (46, 52), (34, 64), (22, 66)], body)
    p.outlined([(48, 55), (62, 55), (62, 64), (38, 64)], GLASS)
    p.outlined([(66, 55), (78, 55), (88, 64), (66, 64)], GLASS)
    for x in (40, 88):
        p.disc(x, 80, 8, (30, 30, 30))
        p.disc(x, 80, 3.5, LIGHT_GREY)


def draw_chimney(p, v):
    if v == "2":
        p.outlined([(44, 88), (84, 88), (74, 14), (54, 14)], CONCRETE)
        p.outlined([(54, 14), (74, 14), (74, 8), (54, 8)], DARK_GREY)
    else:
        p.outlined([(56, 88), (72, 88), (69, 14), (59, 14)], BRICK)
        for y in (24, 30):
            p.rect(58.5, y, 69.5, y + 3, WHITE)
            p.rect(58.5, y + 3, 69.5, y + 6, RED)
    p.ellipse(68, 6, 10, 4, LIGHT_GREY)
    p.ellipse(80, 3, 8, 3, (226, 226, 230))


def draw_hill(p, v):
    h = 54 if v == "2" else 40
    pts = [(0, 88)]
    for i in range(33):
        x = i * 4
        y = 86 - h * math.exp(-((x - 64) / 34.0) ** 2) - 3 * math.sin(x / 7.0)
        pts.append((x, y))
    pts.append((128, 88))
    p.poly(pts, (110, 150, 80))
    p.polyline(pts[1:-1], 0.9, DARK_GREEN)
    for x, y in ((50, 60), (70, 56), (60, 70), (84, 68)):
        p.disc(x, y - (h - 40), 3, LEAF_DARK)


def draw_flag(p, key):
    p.line((30, 88), (30, 12), 1.8, LIGHT_GREY)
    p.disc(30, 11, 1.8, YELLOW)
    x0, y0, x1, y1 = 31, 14, 96, 56
    country = key[4:]
    wv = lambda x: 2.5 * math.sin((x - x0) / 10.0)
    def band(a, b, colour, vertical):
        steps = 12
        if vertical:
            xa, xb = x0 + (x1 - x0) * a, x0 + (x1 - x0) * b
            pts = [(xa, y0 + wv(xa)), (xb, y0 + wv(xb)), (xb, y1 + wv(xb)), (xa, y1 + wv(xa))]
        else:
            ya, yb = y0 + (y1 - y0) * a, y0 + (y1 - y0) * b
            top = [(x0 + (x1 - x0) * i / steps, ya + wv(x0 + (x1 - x0) * i / steps)) for i in range(steps + 1)]
            bottom = [(x0 + (x1 - x0) * i / steps, yb + wv(x0 + (x1 - x0) * i / steps)) for i in range(steps, -1, -1)]
            pts = top + bottom
        p.poly(pts, colour)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2 + wv((x0 + x1) / 2)
    if country == "FR":
        for i, c in enumerate((BLUE, WHITE, RED)):
            band(i / 3, (i + 1) / 3, c, True)
    elif country == "BEL":
        for i, c in enumerate((BLACK, YELLOW, RED)):
            band(i / 3, (i + 1) / 3, c, True)
    elif country == "ITA":
        for i, c in enumerate((GREEN, WHITE, RED)):
            band(i / 3, (i + 1) / 3, c, True)
    elif country == "GER":
        for i, c in enumerate((BLACK, RED, YELLOW)):
            band(i / 3, (i + 1) / 3, c, False)
    elif country == "JAP":
        band(0, 1, WHITE, False)
        p.disc(cx, cy, 10, RED)
    elif country == "CAN":
        band(0, 1, WHITE, False)
        band(0, 0.25, RED, True)
        band(0.75, 1, RED, True)
        p.poly([(cx, cy - 10), (cx + 7, cy + 2), (cx + 2, cy + 1), (cx + 2, cy + 9), (cx - 2, cy + 9),
                (cx - 2, cy + 1), (cx - 7, cy + 2)], RED)
    elif country == "EUR":
        band(0, 1, BLUE, False)
        for i in range(12):
            a = 2 * math.pi * i / 12
            p.disc(cx + 12 * math.cos(a), cy + 12 * math.sin(a), 1.4, YELLOW)
    elif country == "USA":
        for i in range(7):
            band(i / 7, (i + 0.5) / 7, RED, False)
            band((i + 0.5) / 7, (i + 1) / 7, WHITE, False)
        p.poly([(x0, y0 + wv(x0)), (x0 + 28, y0 + wv(x0 + 28)), (x0 + 28, y0 + 22 + wv(x0 + 28)),
                (x0, y0 + 22 + wv(x0))], NAVY)
    elif country == "UK":
        band(0, 1, NAVY, False)
        p.line((x0, y0), (x1, y1), 5, WHITE)
        p.line((x0, y1), (x1, y0), 5, WHITE)
        band(0.42, 0.58, WHITE, True)
        band(0.36, 0.64, WHITE, False)
        band(0.46, 0.54, RED, True)
        band(0.42, 0.58, RED, False)
    elif country == "AUS":
        band(0, 1, NAVY, False)
        p.rect(x0, y0, x0 + 26, y0 + 18, (60, 60, 150))
        p.line((x0, y0 + 9), (x0 + 26, y0 + 9), 3, RED)
        p.line((x0 + 13, y0), (x0 + 13, y0 + 18), 3, RED)
        for sx, sy in ((70, 24), (84, 32), (74, 44), (62, 36), (52, 48)):
            p.disc(sx, sy + wv(sx), 1.8, WHITE)
    elif country == "RSA":
        band(0, 0.5, RED, False)
        band(0.5, 1, BLUE, False)
        band(0.36, 0.64, WHITE, False)
        band(0.42, 0.58, GREEN, False)
        p.poly([(x0, y0 + 6), (x0 + 24, cy), (x0, y1 - 6)], BLACK)
    else:
        band(0, 1, WHITE, False)


def draw_crane(p, v):
    lattice(p, 40, 88, 10, 8, 66, YELLOW, 1.2, 9)
    p.line((20, 22), (120, 22), 3, YELLOW)
    p.line((40, 22), (40, 12), 1.2, YELLOW)
    p.line((40, 12), (20, 22), 0.7, OUTLINE)
    p.line((40, 12), (110, 22), 0.7, OUTLINE)
    p.rect(22, 24, 32, 34, CONCRETE_SIDE)
    p.rect(42, 26, 50, 32, GLASS)
    p.line((96, 22), (96, 60), 0.6, OUTLINE)
    p.rect(92, 60, 100, 66, ORANGE)


def draw_helicopter(p, v):
    p.outlined([(28, 58), (48, 46), (72, 46), (82, 52), (82, 66), (40, 68)], RED)
    p.outlined([(30, 57), (46, 49), (50, 58)], GLASS)
    p.line((80, 56), (118, 52), 3, RED)
    p.outlined([(114, 44), (120, 44), (121, 56), (117, 56)], RED)
    p.line((60, 46), (60, 40), 1.5, DARK_GREY)
    p.line((18, 39), (104, 39), 1.4, OUTLINE)
    p.line((40, 68), (36, 76), 1.0, DARK_GREY)
    p.line((74, 66), (78, 76), 1.0, DARK_GREY)
    p.line((28, 76), (88, 76), 1.4, DARK_GREY)


def draw_ils_glide(p, v):
    p.rect(70, 72, 92, 88, (230, 230, 224))
    p.polyline([(70, 72), (92, 72), (92, 88), (70, 88)], 0.8, OUTLINE, closed=True)
    lattice(p, 56, 88, 6, 4, 64, RED, 1.0, 8)
    for y in (30, 44):
        p.rect(52, y, 60, y + 6, WHITE)


def draw_ils_loc(p, v):
    p.line((10, 70), (118, 70), 1.4, DARK_GREY)
    for i in range(12):
        x = 14 + i * 9
        p.line((x, 88), (x, 64), 1.0, DARK_GREY)
        p.poly([(x - 3, 64), (x + 3, 64), (x, 58)], RED if i % 2 else WHITE)
    p.rect(54, 78, 74, 88, (230, 230, 224))


def draw_lamp_post(p, v):
    p.line((60, 88), (60, 26), 2.2, DARK_GREY)
    p.line((60, 26), (76, 22), 1.6, DARK_GREY)
    p.outlined([(70, 20), (84, 20), (81, 26), (73, 26)], DARK_GREY)
    p.ellipse(77, 27, 4, 1.6, (255, 236, 140))
    p.poly([(72, 28), (82, 28), (100, 88), (54, 88)], (250, 240, 180))
    p.line((60, 88), (60, 26), 2.2, DARK_GREY)


def draw_lights(p, v):
    for row, y in enumerate((86, 80, 76)):
        for i in range(7):
            x = 16 + i * 16 + row * 4
            r = 3 - row * 0.6
            p.disc(x, y, r + 1.5, (255, 240, 170))
            p.disc(x, y, r, (255, 210, 60))


def draw_balloon(p, v):
    p.ellipse(64, 34, 26, 28, RED)
    for i, c in enumerate((YELLOW, BLUE, YELLOW)):
        x = 50 + i * 14
        p.ellipse(x, 34, 4, 27, c)
    p.poly([(44, 50), (84, 50), (70, 68), (58, 68)], RED)
    p.line((58, 68), (60, 78), 0.6, OUTLINE)
    p.line((70, 68), (68, 78), 0.6, OUTLINE)
    p.outlined([(58, 78), (70, 78), (69, 86), (59, 86)], WOOD)


def draw_windmill(p, v):
    p.outlined([(48, 88), (80, 88), (74, 40), (54, 40)], (238, 232, 218))
    p.outlined([(50, 40), (78, 40), (64, 24)], ROOF_DARK)
    p.rect(60, 74, 68, 88, WOOD_DARK)
    cx, cy = 64, 38
    for a in (20, 110, 200, 290):
        r = math.radians(a)
        tip = (cx + 34 * math.cos(r), cy + 34 * math.sin(r))
        p.line((cx, cy), tip, 1.5, WOOD_DARK)
        n = (-math.sin(r) * 6, math.cos(r) * 6)
        mid = (cx + 10 * math.cos(r), cy + 10 * math.sin(r))
        p.outlined([mid, tip, (tip[0] + n[0], tip[1] + n[1]), (mid[0] + n[0], mid[1] + n[1])], (240, 236, 220))
    p.disc(cx, cy, 2.5, OUTLINE)


def draw_lighthouse(p, v):
    p.outlined([(50, 88), (78, 88), (72, 26), (56, 26)], WHITE)
    for y0 in (36, 56, 76):
        p.poly([(50 + (88 - y0) * 6 / 62 - 0.0, y0), (78 - (88 - y0) * 6 / 62, y0),
                (78 - (88 - y0 - 8) * 6 / 62, y0 + 8), (50 + (88 - y0 - 8) * 6 / 62, y0 + 8)], RED)
    p.rect(54, 16, 74, 26, GLASS)
    p.outlined([(52, 16), (76, 16), (64, 6)], RED)
    p.poly([(74, 19), (126, 8), (126, 30)], (255, 246, 180))
    p.rect(52, 25, 76, 27, OUTLINE)


def draw_marker(p, v):
    if v == "2":
        for x in (30, 64, 98):
            p.outlined([(x - 6, 86), (x + 6, 86), (x + 6, 74), (x - 6, 74)], ORANGE)
            p.rect(x - 6, 78, x + 6, 81, WHITE)
    else:
        for x in (24, 64, 104):
            p.outlined([(x - 9, 88), (x + 9, 88), (x, 70)], WHITE)
            p.poly([(x - 5, 81), (x + 5, 81), (x + 3, 77), (x - 3, 77)], RED)


def draw_pumps(p, v):
    p.outlined([(10, 34), (118, 34), (118, 40), (10, 40)], RED)
    for x in (20, 108):
        p.rect(x - 2, 40, x + 2, 88, LIGHT_GREY)
    for x in (44, 84):
        p.outlined([(x - 7, 88), (x + 7, 88), (x + 7, 60), (x - 7, 60)], (236, 236, 236))
        p.rect(x - 5, 64, x + 5, 70, (40, 40, 60))
        p.line((x + 7, 72), (x + 11, 84), 0.8, OUTLINE)
    p.rect(30, 86, 98, 88, CONCRETE_SIDE)


def draw_pylon(p, v):
    if v == "4":
        lattice(p, 40, 88, 18, 4, 62, METAL_SIDE, 1.1, 10)
        lattice(p, 96, 88, 18, 4, 62, METAL_SIDE, 1.1, 10)
        p.line((22, 34), (118, 34), 1.2, METAL_SIDE)
        p.polyline([(0, 40), (40, 34), (96, 34), (128, 40)], 0.5, OUTLINE)
        return
    lattice(p, 64, 88, 26, 6, 70, METAL_SIDE, 1.2, 9)
    for y, w in ((26, 44), (38, 34)):
        p.line((64 - w / 2, y), (64 + w / 2, y), 1.4, METAL_SIDE)
        for x in (64 - w / 2, 64 + w / 2):
            p.line((x, y), (x, y + 5), 0.8, OUTLINE)
    p.polyline([(0, 36), (44, 31), (84, 31), (128, 36)], 0.5, OUTLINE)
    if v in ("1", "3"):
        p.disc(64, 17, 2, RED)


def draw_radar(p, v):
    if v == "1":
        lattice(p, 64, 88, 20, 10, 48, METAL_SIDE, 1.2, 8)
    else:
        box(p, 46, 88, 28, 20, 16, (236, 236, 230))
    top = 40 if v == "1" else 66
    p.outlined([(38, top - 24), (90, top - 24), (84, top - 12), (44, top - 12)], LIGHT_GREY)
    p.line((64, top - 12), (64, top), 2, DARK_GREY)
    for x in range(42, 88, 6):
        p.line((x, top - 23), (x + (1 if x > 64 else -1), top - 13), 0.4, GREY)


def draw_ship(p, v):
    hull = {"1": (60, 60, 70), "2": WHITE, "3": RED, "4": NAVY}.get(v, DARK_GREY)
    p.outlined([(8, 68), (120, 68), (112, 84), (18, 84)], hull)
    p.rect(14, 72, 116, 74, WHITE if hull != WHITE else BLUE)
    box(p, 46, 68, 34, 14, 8, WHITE)
    windows(p, 48, 56, 78, 66, 5, 1, GLASS_DARK)
    p.outlined([(84, 62), (92, 62), (91, 46), (85, 46)], RED)
    p.rect(85, 46, 91, 50, BLACK)


def draw_stadium(p, v):
    p.ellipse(64, 78, 60, 14, CONCRETE_SIDE)
    p.ellipse(64, 74, 60, 14, CONCRETE)
    p.ellipse(64, 76, 46, 9, GREEN)
    p.rect(34, 75.5, 94, 76.5, WHITE)
    p.ellipse(64, 76, 8, 2.5, WHITE)
    p.ellipse(64, 76, 7, 2, GREEN)
    for x in (14, 114):
        p.line((x, 70), (x, 30), 1.2, DARK_GREY)
        p.rect(x - 5, 26, x + 5, 32, (250, 246, 200))


def draw_stop(p, v):
    p.line((64, 88), (64, 50), 2, LIGHT_GREY)
    pts = [(64 + 22 * math.cos(math.radians(22.5 + 45 * i)), 34 + 22 * math.sin(math.radians(22.5 + 45 * i)))
           for i in range(8)]
    p.outlined(pts, RED, WHITE, 1.6)
    p.text("STOP", 47, 29, WHITE, 2.2)


def draw_landing_t(p, v):
    colour = WHITE if v != "TETRA" else ORANGE
    if v == "TETRA":
        p.outlined([(20, 84), (104, 84), (90, 72)], shade(ORANGE, 0.8))
        p.outlined([(20, 84), (90, 72), (60, 40)], ORANGE)
        p.outlined([(90, 72), (104, 84), (60, 40)], shade(ORANGE, 0.65))
        return
    p.outlined([(14, 72), (114, 72), (120, 82), (8, 82)], colour)
    p.outlined([(55, 82), (73, 82), (80, 95), (48, 95)], colour)
    if v == "WIND":
        p.line((64, 78), (64, 62), 1.2, DARK_GREY)


def draw_tank(p, v):
    cylinder(p, 64, 86, 34, 34, (226, 226, 220), (236, 236, 232))
    p.polyline([(32, 70), (96, 70)], 0.6, GREY)
    p.line((94, 52), (98, 86), 0.8, OUTLINE)


def draw_tennis(p, v):
    court = (70, 130, 180) if v == "3" else (190, 96, 60) if v == "2" else (60, 140, 80)
    p.outlined([(22, 90), (106, 90), (92, 62), (36, 62)], court)
    p.polyline([(26, 88), (102, 88), (89, 64), (39, 64)], 0.7, WHITE, closed=True)
    p.line((64, 88), (64, 64), 0.6, WHITE)
    p.line((32, 75), (96, 75), 1.6, WHITE)
    p.line((31, 75), (31, 70), 0.8, DARK_GREY)
    p.line((97, 75), (97, 70), 0.8, DARK_GREY)
    if v in ("2", "3"):
        p.polyline([(18, 90), (36, 56), (92, 56), (110, 90)], 0.6, DARK_GREY)


def draw_aircraft(p, kind, v):
    if kind == "airliner":
        p.outlined([(8, 56), (20, 50), (112, 50), (122, 54), (112, 60), (20, 60)], WHITE)
        p.outlined([(12, 51), (18, 32), (28, 32), (30, 51)], NAVY)
        p.outlined([(50, 58), (84, 58), (64, 74), (54, 74)], LIGHT_GREY)
        p.rect(58, 68, 70, 72, DARK_GREY)
        for x in range(30, 104, 5):
            p.rect(x, 53, x + 2, 55, GLASS_DARK)
        p.line((20, 57), (112, 57), 1.2, BLUE)
        p.line((60, 74), (60, 86), 1, DARK_GREY)
        p.disc(60, 86, 2, BLACK)
        p.disc(108, 86, 2, BLACK)
        p.line((108, 60), (108, 86), 1, DARK_GREY)
    elif kind == "transall":
        p.outlined([(10, 56), (24, 46), (104, 46), (118, 54), (112, 66), (30, 64)], (140, 150, 120))
        p.outlined([(12, 48), (16, 22), (30, 22), (34, 48)], (140, 150, 120))
        p.outlined([(40, 44), (90, 44), (88, 40), (42, 40)], (120, 130, 100))
        p.rect(50, 44, 58, 52, DARK_GREY)
        p.rect(76, 44, 84, 52, DARK_GREY)
        p.outlined([(104, 48), (114, 50), (110, 52)], GLASS)
        for x in (40, 90):
            p.disc(x, 74, 4, BLACK)
            p.line((x, 64), (x, 72), 1, DARK_GREY)
    else:
        body = {"1": WHITE, "2": (240, 220, 60), "3": RED, "4": (120, 170, 230), "5": WHITE, "6": ORANGE,
                "7": (200, 200, 210)}.get(v, WHITE)
        p.outlined([(16, 58), (26, 52), (92, 50), (104, 56), (92, 62), (26, 62)], body)
        p.outlined([(16, 56), (20, 38), (30, 38), (32, 54)], body)
        p.outlined([(60, 48), (72, 38), (84, 50)], GLASS)
        p.outlined([(46, 56), (100, 56), (98, 60), (48, 60)], shade(body, 0.85))
        p.line((104, 48), (104, 64), 1.2, OUTLINE)
        p.line((60, 62), (58, 76), 1, DARK_GREY)
        p.line((86, 62), (88, 76), 1, DARK_GREY)
        p.disc(58, 78, 3, BLACK)
        p.disc(88, 78, 3, BLACK)


def draw_transformer(p, v):
    box(p, 36, 88, 48, 22, 16, (200, 204, 196))
    for x in (44, 58, 72):
        p.rect(x, 54, x + 4, 66, (150, 110, 70))
        for y in (56, 60, 64):
            p.rect(x - 1, y, x + 5, y + 1.5, (180, 140, 90))
    p.polyline([(46, 54), (46, 40), (128, 30)], 0.6, OUTLINE)
    p.polyline([(60, 54), (60, 40), (128, 34)], 0.6, OUTLINE)


def draw_grandstand(p, v):
    rows = 5 if v != "3" else 7
    for i in range(rows):
        y = 88 - i * 6
        x0 = 14 + i * 4
        p.outlined([(x0, y), (114, y), (114, y - 6), (x0, y - 6)], CONCRETE if i % 2 else CONCRETE_SIDE)
        for x in range(int(x0) + 3, 112, 5):
            p.disc(x, y - 6, 1.3, (RED, BLUE, YELLOW, WHITE)[(x + i) % 4])
    top = 88 - rows * 6
    p.outlined([(10, top - 14), (118, top - 14), (118, top - 10), (10, top - 10)], ROOF_RED)
    for x in (20, 112):
        p.line((x, top - 10), (x, 88), 1.2, DARK_GREY)


def draw_vor(p, v):
    p.ellipse(64, 82, 54, 8, (236, 236, 236))
    p.ellipse(64, 80, 50, 7, (250, 250, 250))
    for i in range(12):
        a = 2 * math.pi * i / 12
        x = 64 + 44 * math.cos(a)
        y = 80 + 6 * math.sin(a)
        p.line((x, y), (x, y - 10), 0.8, DARK_GREY)
    p.outlined([(52, 80), (76, 80), (72, 56), (56, 56)], WHITE)
    p.outlined([(52, 56), (76, 56), (64, 40)], (240, 240, 240))
    p.line((64, 40), (64, 30), 1.2, DARK_GREY)


def draw_house(p, v):
    wall = {"1": (240, 226, 196), "2": (230, 200, 170), "3": WHITE, "4": (206, 214, 190)}.get(v, WHITE)
    roof = ROOF_RED if v in ("1", "3") else (90, 90, 100)
    w = 56 if v in ("1", "2") else 44
    gable(p, 30, 88, w, 26, 20, 44, wall, roof)
    p.rect(38, 70, 46, 88, WOOD_DARK)
    windows(p, 50, 66, 30 + w, 80, 2, 1, GLASS, WHITE)


def draw_windsock(p, v):
    p.line((36, 88), (36, 22), 1.8, LIGHT_GREY)
    pts = [(36, 22), (36, 36)]
    sock = []
    for i in range(5):
        x0 = 36 + i * 12
        x1 = x0 + 12
        top0, top1 = 22 + i * 1.2, 22 + (i + 1) * 1.2
        bot0, bot1 = 36 - i * 1.2, 36 - (i + 1) * 1.2
        p.outlined([(x0, top0), (x1, top1), (x1, bot1), (x0, bot0)], ORANGE if i % 2 == 0 else WHITE)
    if v == "2":
        p.outlined([(26, 88), (46, 88), (40, 80), (32, 80)], CONCRETE)


def draw_ferris(p, v):
    cx, cy, r = 64, 46, 34
    p.ring(cx, cy, r, 1.4, DARK_GREY)
    for i in range(12):
        a = 2 * math.pi * i / 12
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        p.line((cx, cy), (x, y), 0.6, DARK_GREY)
        p.rect(x - 3, y, x + 3, y + 5, (RED, BLUE, YELLOW)[i % 3])
    p.line((cx, cy), (44, 88), 1.6, DARK_GREY)
    p.line((cx, cy), (84, 88), 1.6, DARK_GREY)
    p.disc(cx, cy, 3, DARK_GREY)


def draw_roller(p, v):
    track = [(0, 70), (14, 30), (30, 64), (46, 40), (62, 70), (80, 20), (100, 64), (116, 50), (128, 60)]
    for x, y in track[1:-1]:
        p.line((x, y), (x, 88), 1.0, WOOD)
        p.line((x - 4, 88), (x, y + 10), 0.6, WOOD)
        p.line((x + 4, 88), (x, y + 10), 0.6, WOOD)
    smooth = []
    for i in range(len(track) - 1):
        (x0, y0), (x1, y1) = track[i], track[i + 1]
        for t in range(8):
            f = t / 8
            s = (1 - math.cos(math.pi * f)) / 2
            smooth.append((x0 + (x1 - x0) * f, y0 + (y1 - y0) * s))
    smooth.append(track[-1])
    p.polyline(smooth, 2.2, RED)
    p.rect(76, 14, 86, 20, YELLOW)


def draw_tree(p, kind, v=None):
    if kind == "fir":
        p.rect(61, 78, 67, 88, TRUNK)
        for i, (w, y) in enumerate(((30, 80), (24, 62), (17, 44))):
            p.outlined([(64 - w, y), (64 + w, y), (64, y - 28)], LEAF_DARK if i % 2 else DARK_GREEN)
    elif kind == "cypress":
        p.rect(62, 80, 66, 88, TRUNK)
        p.ellipse(64, 50, 11, 32, DARK_GREEN)
        p.ellipse(61, 48, 5, 26, LEAF_DARK)
    elif kind == "palm":
        p.polyline([(62, 88), (60, 64), (62, 42), (66, 28)], 3.2, TRUNK)
        for a in (-160, -130, -95, -60, -25, 10):
            r = math.radians(a)
            tip = (66 + 32 * math.cos(r), 28 + 32 * math.sin(r) + 14)
            mid = (66 + 16 * math.cos(r), 28 + 16 * math.sin(r) - 2)
            p.polyline([(66, 28), mid, tip], 2.6, LEAF)
    elif kind == "poplar":
        p.rect(62, 74, 66, 88, TRUNK)
        p.ellipse(64, 42, 14, 36, LEAF)
        p.ellipse(60, 38, 6, 26, LEAF_DARK)
    else:
        colour = {"birch": (110, 176, 80), "alder": (60, 140, 60), "oak": (50, 120, 44),
                  "lime": (90, 160, 60), "plane": (80, 150, 56), "beech": (70, 136, 52),
                  "hornbeam": (66, 150, 70)}.get(kind, LEAF)
        trunk = WHITE if kind == "birch" else TRUNK
        p.outlined([(60, 88), (68, 88), (67, 52), (61, 52)], trunk)
        if kind == "birch":
            for y in (60, 68, 78):
                p.rect(61, y, 66, y + 1.5, OUTLINE)
        for dx, dy, r in ((-14, 44, 16), (14, 44, 16), (0, 30, 20), (0, 50, 18)):
            p.disc(64 + dx, dy, r, colour)
        for dx, dy, r in ((-12, 38, 6), (8, 28, 7), (12, 48, 6)):
            p.disc(64 + dx, dy, r, shade(colour, 0.8))


def draw_tree_edge(p, key):
    kind = key[4:8] if key else ""
    if kind.startswith("SAPI"):
        for i in range(7):
            x = 10 + i * 18
            p.outlined([(x - 10, 86 - (i % 2) * 2), (x + 10, 86 - (i % 2) * 2), (x, 44 + (i % 3) * 4)],
                       DARK_GREEN if i % 2 else LEAF_DARK)
    elif kind.startswith("BUIS"):
        for i in range(8):
            x = 8 + i * 16
            p.ellipse(x, 76, 13, 11, LEAF if i % 2 else LEAF_DARK)
    else:
        colour = (110, 176, 80) if kind.startswith("BOUL") else LEAF
        for i in range(6):
            x = 12 + i * 21
            p.rect(x - 2, 72, x + 2, 88, WHITE if kind.startswith("BOUL") else TRUNK)
            p.disc(x, 56 - (i % 2) * 6, 14, colour if i % 2 else shade(colour, 0.85))


def draw_runway_sign(p, key):
    yellow = key in ("&RWYSIGN", "&RAMP", "&RAMPL", "&RAMPR")
    face = YELLOW if yellow else RED
    ink = BLACK if yellow else WHITE
    p.outlined([(16, 48), (112, 48), (112, 74), (16, 74)], face)
    for x in (24, 104):
        p.rect(x - 2, 74, x + 2, 88, DARK_GREY)
    text = {"&RWYSIGN": "09-27", "&CATS": "09 CAT", "&RWYS": "27", "&RAMP": "A12", "&RAMPL": "-B3",
            "&RAMPR": "C4-"}.get(key, "09")
    w = len(text) * 4 * 2.4
    p.text(text, 64 - w / 2, 55, ink, 2.4)


def draw_silo(p, v):
    for x in (42, 86):
        cylinder(p, x, 86, 20, 52, CONCRETE)
        p.ellipse(x, 34, 20, 6, CONCRETE_TOP)
        p.poly([(x - 20, 34), (x + 20, 34), (x, 22)], CONCRETE_SIDE)


def draw_control_tower_3(p, v):
    cylinder(p, 64, 88, 10, 50, CONCRETE)
    p.outlined([(40, 40), (88, 40), (94, 28), (34, 28)], CONCRETE_SIDE)
    p.outlined([(36, 28), (92, 28), (88, 16), (40, 16)], GLASS)
    p.outlined([(40, 16), (88, 16), (64, 8)], DARK_GREY)


def family_of(key):
    """The drawing of a catalogue key (upper case, with its "&") and the
    variant label shown in its corner."""
    k = key.upper()
    digits = re.search(r"(\d+)$", k)
    v = digits.group(1) if digits else ""
    def starts(*prefixes):
        return any(k.startswith(x) for x in prefixes)
    trees = {"&AULNE": "alder", "&BOULEAU": "birch", "&CHARME": "hornbeam", "&CHENE": "oak", "&CYPRES": "cypress",
             "&HETRE": "beech", "&PALM": "palm", "&PEUPLIER": "poplar", "&PLATANE": "plane", "&SAPIN": "fir",
             "&TILLEUL": "lime"}
    if k in trees:
        return (lambda p: draw_tree(p, trees[k])), ""
    if starts("&ARBRE"):
        kind = {"3": "poplar", "5": "cypress"}.get(v, "oak" if v == "1" else "lime")
        return (lambda p: draw_tree(p, kind)), v
    if starts("&LIS"):
        return (lambda p: draw_tree_edge(p, k)), v
    if starts("&AIRESIGN"):
        return (lambda p: draw_signal_area(p, v)), ""
    if starts("&ANTEN"):
        return (lambda p: draw_antenna(p, v)), v
    if starts("&BRIDGE"):
        return (lambda p: draw_bridge(p, v)), v
    if starts("&BUILDNG"):
        return (lambda p: draw_tower_block(p, v)), v
    if starts("&CAR"):
        return (lambda p: draw_car(p, v)), v
    if starts("&CHATEAU"):
        return (lambda p: draw_water_tower(p, int(v or 1))), v
    if starts("&CHEMINEE"):
        return (lambda p: draw_chimney(p, v)), v
    if starts("&COLLINE"):
        return (lambda p: draw_hill(p, v)), v
    if starts("&EGLISE"):
        return (lambda p: draw_church(p)), v
    if starts("&FLAG"):
        return (lambda p: draw_flag(p, k[1:])), ""
    if starts("&GRUE"):
        return (lambda p: draw_crane(p, v)), ""
    if starts("&HANGAR"):
        n = int(v or 1)
        drawing = {1: draw_hangar_box, 2: draw_hangar_gable, 3: draw_hangar_arch, 4: draw_hangar_box_arch,
                   5: draw_hangar_box, 6: draw_hangar_gable, 7: draw_hangar_box, 8: draw_hangar_gable,
                   10: draw_hangar_arch, 20: draw_hangar_box_arch}.get(n, draw_hangar_box)
        return (lambda p: drawing(p)), v
    if starts("&HELICO"):
        return (lambda p: draw_helicopter(p, v)), ""
    if starts("&ILSGLI"):
        return (lambda p: draw_ils_glide(p, v)), v
    if starts("&ILSLOC"):
        return (lambda p: draw_ils_loc(p, v)), v
    if starts("&LAMPAD"):
        return (lambda p: draw_lamp_post(p, v)), v
    if starts("&LIGHTS"):
        return (lambda p: draw_lights(p, v)), ""
    if starts("&MONTGOLF"):
        return (lambda p: draw_balloon(p, v)), ""
    if starts("&MOULIN"):
        return (lambda p: draw_windmill(p, v)), ""
    if starts("&PHARE"):
        return (lambda p: draw_lighthouse(p, v)), ""
    if starts("&PLOT"):
        return (lambda p: draw_marker(p, v)), v
    if starts("&POMPES"):
        return (lambda p: draw_pumps(p, v)), ""
    if starts("&PYLONE"):
        return (lambda p: draw_pylon(p, v)), v
    if starts("&RADAR"):
        return (lambda p: draw_radar(p, v)), v
    if starts("&SHIP"):
        return (lambda p: draw_ship(p, v)), v
    if starts("&STADE"):
        return (lambda p: draw_stadium(p, v)), ""
    if starts("&STOP"):
        return (lambda p: draw_stop(p, v)), ""
    if k == "&T":
        return (lambda p: draw_landing_t(p, "T")), ""
    if starts("&WINDTEE"):
        return (lambda p: draw_landing_t(p, "WIND")), ""
    if starts("&TETRA"):
        return (lambda p: draw_landing_t(p, "TETRA")), ""
    if starts("&TANK"):
        return (lambda p: draw_tank(p, v)), ""
    if starts("&TENNIS"):
        return (lambda p: draw_tennis(p, v or "1")), v or "1"
    if starts("&TRANSALL"):
        return (lambda p: draw_aircraft(p, "transall", v)), ""
    if starts("&TRANSFO"):
        return (lambda p: draw_transformer(p, v)), ""
    if starts("&TRIBUNE"):
        return (lambda p: draw_grandstand(p, v)), v
    if starts("&VOR"):
        return (lambda p: draw_vor(p, v)), v
    if starts("&VILLA"):
        return (lambda p: draw_house(p, v)), v
    if starts("&WINDSAI"):
        return (lambda p: draw_windsock(p, "2" if k.endswith("2") else "1")), "2" if k.endswith("2") else "1"
    if starts("&FERRIS"):
        return (lambda p: draw_ferris(p, v)), ""
    if starts("&ROLLER"):
        return (lambda p: draw_roller(p, v)), ""
    if starts("&TOURTLCM"):
        return (lambda p: draw_control_tower_3(p, v)), ""
    if starts("&RWYSIGN", "&CATS", "&RWYS", "&RAMP"):
        return (lambda p: draw_runway_sign(p, k)), ""
    if starts("&SILO"):
        return (lambda p: draw_silo(p, v)), ""
    if starts("&PLANE"):
        return (lambda p: draw_aircraft(p, "plane", v)), v
    return (lambda p: draw_aircraft(p, "airliner", v)), ""


def ground_of(key):
    k = key.upper()
    if k.startswith(("&SHIP", "&BRIDGE")):
        return "water"
    if k.startswith(("&AIRESIGN", "&T", "&WINDTEE", "&TETRA", "&RWYS", "&CATS", "&RAMP", "&PLOT", "&HANGAR",
                     "&PLANE", "&TRANSALL", "&HELICO", "&POMPES", "&LIGHTS", "&STOP", "&CAR")) \
            or k in AIRLINERS:
        return "tarmac"
    return "grass"


AIRLINERS = ("&CO7572", "&DAL7272", "&UA7372", "&AA7673", "&MCDMD90", "&MEMD88", "&USADC93")


def draw_no_picture(p):
    p.rect(0, 0, W, H, (212, 212, 216))
    p.outlined([(34, 20), (94, 20), (94, 70), (34, 70)], (236, 236, 240), DARK_GREY, 1.4)
    p.poly([(38, 66), (56, 44), (68, 58), (76, 50), (90, 66)], (170, 170, 178))
    p.disc(80, 32, 5, (190, 190, 196))
    p.line((30, 16), (98, 74), 2.2, (180, 60, 60))
    p.line((30, 74), (98, 16), 2.2, (180, 60, 60))


# --- BMP writer ----------------------------------------------------------------------

def quantise(pixels):
    """A palette of at most 256 colours and the index of every pixel: the
    colours are rounded to a grid that gets coarser until they fit."""
    step = 1
    while True:
        def q(c):
            return tuple(min(255, int(round(v / step)) * step) for v in c) if step > 1 else c
        colours = {}
        for row in pixels:
            for c in row:
                colours.setdefault(q(c), None)
        if len(colours) <= 256:
            palette = list(colours)
            index = {c: i for i, c in enumerate(palette)}
            return palette, [[index[q(c)] for c in row] for row in pixels]
        step *= 2


def rle8_row(row):
    out = bytearray()
    i = 0
    n = len(row)
    while i < n:
        # a run of one colour
        j = i
        while j < n and j - i < 255 and row[j] == row[i]:
            j += 1
        if j - i >= 3 or j == n:
            out += bytes((j - i, row[i]))
            i = j
            continue
        # a stretch of varied pixels in absolute mode
        k = i
        while k < n and k - i < 255:
            if k + 2 < n and row[k] == row[k + 1] == row[k + 2]:
                break
            k += 1
        count = k - i
        if count < 3:
            for x in row[i:k]:
                out += bytes((1, x))
        else:
            out += bytes((0, count)) + bytes(row[i:k])
            if count % 2:
                out += b"\x00"
        i = k
    out += b"\x00\x00"
    return out


def write_bmp(path, pixels):
    palette, indices = quantise(pixels)
    data = bytearray()
    for row in reversed(indices):
        data += rle8_row(row)
    data[-2:] = b"\x00\x01"  # the last end of line becomes the end of the bitmap
    colours = len(palette)
    offset = 14 + 40 + 4 * colours
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 1, len(data), 2835, 2835, colours, colours)
    pal = b"".join(struct.pack("<BBBB", c[2], c[1], c[0], 0) for c in palette)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(file_header + info_header + pal + bytes(data))
    os.replace(tmp, path)


def catalogue_macros():
    """(key, macro file) of every catalogue macro row of objects.dat."""
    rows = []
    with open(os.path.join(ROOT, "resources", "data", "objects.dat"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#") or line.startswith("texture|"):
                continue
            fields = line.split("|")
            if fields[0] == "2":
                rows.append((fields[1], fields[2]))
    return rows


def check_name(name):
    stem = name.split(".")[0]
    if len(stem) > 8:
        raise SystemExit("picture name longer than 8.3: " + name)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    made = []

    def save(name, picture):
        check_name(name)
        write_bmp(os.path.join(out, name), picture.pixels())
        made.append(name)

    p = Picture()
    draw_no_picture(p)
    save("no_pic.bmp", p)
    for n in range(8):
        p = Picture("tarmac" if n in (3, 6) else "grass")
        draw_building(p, n)
        save("bat%d.bmp" % n, p)
    for key, drawing in SHAPES.items():
        p = Picture("tarmac" if key.startswith("HANGAR") else "grass")
        drawing(p)
        save("_" + key[-7:] + ".bmp", p)
    for key, macro in catalogue_macros():
        p = Picture(ground_of(key))
        drawing, label = family_of(key)
        drawing(p)
        p.badge(label)
        save(macro[:-4] + ".bmp", p)
    print("%d pictures written to %s" % (len(made), out))


if __name__ == "__main__":
    main()
