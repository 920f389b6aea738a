#!/usr/bin/env python3
"""Draws the background map of the sample airport (run once; the output is
committed):

  samples/demobg.bmp   480 x 336 pixels, 16 colours (4 bits per pixel): the
                       country around the sample airport as a survey map
                       would show it: fields, woods, a river with a lake, the
                       village in the north-west, the main road, the airfield
                       with its paved runway 09/27, the grass runway 03 and the
                       apron.

The picture is made for a resolution of 8 pixels per 100 metres (12.5 m a
pixel) with its centre on the reference point: it covers 6 km from west to
east and 4.2 km from south to north. In the designer: File, Import background
map, choose samples/demobg.bmp, Scale 8.
"""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "samples", "demobg.bmp")

WIDTH, HEIGHT = 480, 336
METRES_PER_PIXEL = 12.5

PALETTE = [
    (170, 200, 120),  # 0 meadow
    (222, 212, 140),  # 1 wheat
    (132, 176, 96),   # 2 pasture
    (62, 112, 62),    # 3 wood
    (150, 196, 112),  # 4 airfield grass
    (78, 78, 84),     # 5 asphalt
    (246, 246, 246),  # 6 markings
    (178, 178, 172),  # 7 concrete
    (92, 142, 204),   # 8 water
    (150, 132, 112),  # 9 road
    (182, 72, 52),    # 10 roofs
    (214, 204, 188),  # 11 village ground
    (188, 218, 142),  # 12 mown grass strip
    (192, 162, 112),  # 13 ploughed field
    (60, 60, 60),     # 14 dark edges
    (0, 0, 0),        # 15 black
]


def to_pixel(x, y):
    """Map metres (east, north of the reference point) to picture pixels."""
    return (x / METRES_PER_PIXEL + WIDTH / 2, HEIGHT / 2 - y / METRES_PER_PIXEL)


def to_metres(px, py):
    """Centre of a picture pixel in metres."""
    return ((px + 0.5 - WIDTH / 2) * METRES_PER_PIXEL, (HEIGHT / 2 - py - 0.5) * METRES_PER_PIXEL)


class Picture:
    def __init__(self):
        self.pixels = [[0] * WIDTH for _ in range(HEIGHT)]

    def fill_where(self, colour, inside):
        for py in range(HEIGHT):
            for px in range(WIDTH):
                x, y = to_metres(px, py)
                if inside(x, y):
                    self.pixels[py][px] = colour


def in_polygon(points):
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                cross = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
                if x < cross:
                    result = not result
        return result
    return inside


def near_polyline(points, half_width):
    def inside(x, y):
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            dx, dy = x2 - x1, y2 - y1
            length2 = dx * dx + dy * dy
            t = 0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
            cx, cy = x1 + t * dx, y1 + t * dy
            if (x - cx) ** 2 + (y - cy) ** 2 <= half_width * half_width:
                return True
        return False
    return inside


def in_strip(cx, cy, heading, length, width):
    """A runway: centre, heading in degrees from north, length and width."""
    a = math.radians(heading)
    ux, uy = math.sin(a), math.cos(a)

    def inside(x, y):
        along = (x - cx) * ux + (y - cy) * uy
        across = (x - cx) * uy - (y - cy) * ux
        return abs(along) <= length / 2 and abs(across) <= width / 2
    return inside


def in_circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def fields(pic):
    """A patchwork of fields in a fixed pseudo-random pattern."""
    seed = 12345

    def rand():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        return seed / 0x7FFFFFFF

    colours = [0, 1, 2, 13, 0, 2]
    y = 0
    while y < HEIGHT:
        h = 18 + int(rand() * 26)
        x = 0
        while x < WIDTH:
            w = 20 + int(rand() * 40)
            c = colours[int(rand() * len(colours))]
            for py in range(y, min(y + h, HEIGHT)):
                for px in range(x, min(x + w, WIDTH)):
                    pic.pixels[py][px] = c
            # Hedges along the field borders.
            for px in range(x, min(x + w, WIDTH)):
                if y < HEIGHT:
                    pic.pixels[y][px] = 2
            for py in range(y, min(y + h, HEIGHT)):
                pic.pixels[py][x] = 2
            x += w
        y += h


def draw():
    pic = Picture()
    fields(pic)
    # Woods.
    for cx, cy, r in [(2100, 900, 420), (2500, 600, 300), (-2200, -1000, 320), (-2450, -1250, 260),
                      (1200, 1900, 200)]:
        pic.fill_where(3, in_circle(cx, cy, r))
    # The river and its lake.
    pic.fill_where(8, near_polyline([(-3100, -2000), (-1500, -1800), (0, -1700), (1500, -1850), (3100, -1650)], 30))
    pic.fill_where(8, in_circle(1900, -1450, 260))
    # The village at the end of the airport road.
    village = in_polygon([(-1900, 1300), (-900, 1250), (-800, 1900), (-1800, 2050)])
    pic.fill_where(11, village)
    for i, (hx, hy) in enumerate([(-1700, 1450), (-1550, 1500), (-1400, 1420), (-1250, 1480), (-1100, 1400),
                                  (-1650, 1700), (-1500, 1750), (-1300, 1700), (-1150, 1650), (-1000, 1750),
                                  (-1550, 1900), (-1350, 1920), (-1150, 1880)]):
        pic.fill_where(10, in_strip(hx, hy, 20 * (i % 3), 70, 45))
    # The main road and the airport road.
    pic.fill_where(9, near_polyline([(-3100, 1400), (-1200, 1400), (1200, 1500), (3100, 1650)], 14))
    pic.fill_where(9, near_polyline([(-300, 300), (-300, 900), (-1200, 1400)], 10))
    # The airfield.
    pic.fill_where(4, in_polygon([(-1250, -820), (1250, -820), (1250, 380), (-1250, 380)]))
    pic.fill_where(12, in_strip(300, -450, 30, 762, 60))
    pic.fill_where(7, in_polygon([(-200, 100), (200, 100), (200, 300), (-200, 300)]))
    pic.fill_where(7, in_strip(0, 60, 0, 80, 24))
    pic.fill_where(5, in_strip(0, 0, 90, 1800, 45))
    # Centre line dashes and threshold bars of runway 09/27.
    for k in range(-8, 9):
        pic.fill_where(6, in_strip(k * 100, 0, 90, 40, 6))
    for end in (-880, 880):
        for side in (-15, 15):
            pic.fill_where(6, in_strip(end, side, 90, 25, 8))
    # Hangars on the apron.
    for hx in (-140, -20, 100):
        pic.fill_where(14, in_strip(hx, 250, 90, 70, 40))
    return pic


def write(pic, path):
    stride = (WIDTH * 4 + 31) // 32 * 4
    data = bytearray()
    for py in range(HEIGHT - 1, -1, -1):
        row = pic.pixels[py]
        line = bytearray()
        for px in range(0, WIDTH, 2):
            hi = row[px]
            lo = row[px + 1] if px + 1 < WIDTH else 0
            line.append((hi << 4) | lo)
        line.extend(b"\0" * (stride - len(line)))
        data.extend(line)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    with open(path + ".tmp", "wb") as f:
        f.write(header + info + palette + bytes(data))
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    write(draw(), OUT)
    print(OUT)
