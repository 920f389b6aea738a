#!/usr/bin/env python3
"""Generates the designer's start-up resources (run once; the outputs are
committed):

  resources/r8bmp.dat   1078 bytes: a bitmap file header, an info header and a
                        256-colour palette for 256 x 256 textures of one byte
                        per pixel; the texture viewers put it in front of the
                        65,536 texture bytes to get a complete BMP file.
  resources/start1.bmp  the splash picture: an evening sky over a runway seen
                        from its approach, 24 bits per pixel.
"""
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources")


def palette():
    """216 colours of a 6 x 6 x 6 cube, then 40 greys from black to white."""
    colours = []
    for r in range(6):
        for g in range(6):
            for b in range(6):
                colours.append((r * 51, g * 51, b * 51))
    for i in range(40):
        v = round(i * 255 / 39)
        colours.append((v, v, v))
    assert len(colours) == 256
    return colours


def texture_header():
    width = height = 256
    pixels = width * height
    offset = 14 + 40 + 256 * 4
    file_header = struct.pack("<2sIHHI", b"BM", offset + pixels, 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, pixels, 2835, 2835, 256, 256)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette())
    data = file_header + info_header + table
    assert len(data) == 1078
    return data


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def splash(width=480, height=300):
    horizon = 156
    vx = width / 2
    sun = (352.0, 112.0)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if y < horizon:
                t = y / horizon
                c = mix((14, 30, 84), (88, 120, 190), t * 1.2)
                c = mix(c, (250, 180, 120), (t - 0.55) / 0.45)
                d = math.hypot(x - sun[0], y - sun[1])
                glow = math.exp(-d / 70.0)
                c = mix(c, (255, 214, 150), glow * 0.8)
                if d < 13:
                    c = (255, 240, 200)
                ridge = horizon - 10 - 7 * math.sin(x / 37.0) - 4 * math.sin(x / 13.0 + 1.3)
                if y > ridge:
                    c = mix((62, 70, 96), c, 0.25)
            else:
                depth = (y - horizon) / (height - horizon)
                c = mix((84, 104, 70), (38, 96, 40), depth)
                if int(((x - vx) / max(1.0, y - horizon)) * 6) % 2 == 0:
                    c = mix(c, (52, 110, 46), 0.35)
                half = 118 * (y - horizon) / (height - horizon)
                dx = abs(x - vx)
                if y > horizon + 3 and dx <= half:
                    c = (70, 72, 78)
                    rel = dx / max(half, 0.001)
                    if rel > 0.93:
                        c = (235, 235, 235)
                    distance = 400.0 / (y - horizon + 0.5)
                    if dx <= max(0.6, half * 0.025) and (distance % 4.0) < 2.0:
                        c = (245, 245, 245)
                    if y > height - 26 and 0.15 < rel < 0.85 and int(rel * 16) % 2 == 0:
                        c = (240, 240, 240)
                elif y > horizon + 3 and dx <= half * 1.2 and int(math.log(y - horizon + 1) * 9) % 3 == 0:
                    if abs(dx - half * 1.1) < 1.2:
                        c = (255, 226, 120)
            row.append(tuple(int(round(v)) for v in c))
        rows.append(row)
    pad = (4 - (width * 3) % 4) % 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        for (r, g, b) in rows[y]:
            pixels += bytes((b, g, r))
        pixels += b"\0" * pad
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "r8bmp.dat"), "wb") as f:
        f.write(texture_header())
    with open(os.path.join(OUT, "start1.bmp"), "wb") as f:
        f.write(splash())
    print("wrote resources/r8bmp.dat and resources/start1.bmp")
    return 0


if __name__ == "__main__":
    sys.exit(main())
