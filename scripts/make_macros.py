#!/usr/bin/env python3
"""Writes the macro files of the program's api/ folder (resources/api) and
the two user macros of the sample airport (samples/lamp1.api and
samples/windsk.api).

One file per catalogue macro (the rows of kind 2 of
resources/data/objects.dat), named after the row's macro file column, plus
the station, PAPI and T-VASI models that the runway and navaid sections
call. &LIGHTS1 gets two files: "lights.api" (the catalogue's name) and
"lights1.api" (the name the generated source writes, its key without "&").

Every model is a simple, recognisable shape of the row's base width (x,
across), length (z, along the heading) and height (y, up) in metres:
boxes with a roof for hangars and buildings, cones and cylinders for trees
and towers, a body with wings for aircraft, a mast with a sleeve for the
windsocks, a pole with the national colours for the flags, and so on.

The files use the command language of the generated source and the
parameters the designer passes on a catalogue macro's line:

  Macro( FILE  LAT LON  RADIUS  SCALE  HEADING  P1 P2 P3 P4  RANGE  ALT
         DENSITY  V2= V2RANGE  [SEASON] [RUNWAY TEXT] )

In a macro file, "%n" stands for the n-th parameter after the file name
(all the digits after "%" make n). A model is drawn in its own units: the
designer's scale for a catalogue macro is the user's size times the macro's
scale factor, so one metre of the object is 1 / factor units of the model.

The first line of each file is the size header (";API_SIZE length width",
whole metres) that the designer reads for its map outline.

Usage: scripts/make_macros.py [api folder [samples folder]]
"""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# --- the object catalogue ------------------------------------------------------


class Row:
    def __init__(self, fields):
        self.key = fields[1]
        self.file = fields[2]
        self.fr = fields[3]
        self.en = fields[4]
        self.labels = fields[5:9]
        self.textures = fields[13]
        self.width = float(fields[14] or 0)
        self.length = float(fields[15] or 0)
        self.height = float(fields[16] or 0)


def read_catalogue(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#") or line.startswith("texture|"):
                continue
            fields = line.split("|")
            if len(fields) != 17:
                raise SystemExit("objects.dat: a row of %d fields: %s" % (len(fields), line))
            if fields[0] == "2":
                rows.append(Row(fields))
    return rows


# Scale factors of the catalogue macros: the designer multiplies the user's
# size by these, so the models are drawn in units of 1 / factor metres.
# Each entry: the factor, the keys it names and the beginnings of keys it
# names; the first entry that names a key gives its factor (1 for none).
SCALE_FACTORS = [
    (0.5, ("&CHEMINEE1",), ()),
    (0.1, ("&CHATEAU2", "&CHATEAU3", "&TOURTLCM", "&GRUE1", "&HANGAR1", "&HANGAR2", "&HANGAR3", "&HANGAR4",
           "&HANGAR5", "&HANGAR6", "&PYLONE3", "&TRANSFO1", "&POMPES1", "&TRIBUNE1", "&TRIBUNE2", "&TRIBUNE3",
           "&SHIP2", "&SHIP4"), ()),
    (0.2, ("&VILLA1", "&VILLA2"), ()),
    (0.25, ("&PYLONE4", "&PYLONE5", "&ARBRE3", "&MOULIN1", "&PHARE1", "&T"), ("&PLOT",)),
    (0.4, ("&LAMPAD1", "&LAMPAD2", "&ANTEN1", "&ANTEN2"), ()),
    (0.23, ("&ARBRE1",), ()),
    (0.45, ("&ARBRE2",), ()),
    (0.35, ("&ARBRE5",), ()),
    (0.02, ("&WINDSAIL", "&WINDSAI2"), ("&FLAG",)),
    (0.1, (), ("&ILSGLI",)),
    (0.2, ("&RADAR2", "&RADAR3", "&AULNE", "&BOULEAU", "&CHARME", "&CHENE", "&CYPRES", "&HETRE", "&PALM",
           "&PEUPLIER", "&PLATANE", "&SAPIN", "&TILLEUL"), ("&ILSLOC", "&TENNIS")),
    (0.5, ("&VOR1", "&VOR2", "&CATS", "&RWYSIGN", "&RWYS", "&RAMP", "&RAMPR", "&RAMPL"), ()),
    (2.0, ("&HELICO",), ()),
    (0.082, ("&TRANSALL",), ()),
    (0.15, ("&TANK1",), ()),
    (0.06, (), ("&CAR",)),
]


def scale_factor(key):
    k = key.upper()
    for factor, keys, prefixes in SCALE_FACTORS:
        if k in keys or any(k.startswith(p) for p in prefixes):
            return factor
    return 1.0


# The designer turns some macros before passing the heading (their models
# lie along another axis): the long axis of these models is +x, -x, or the
# front of the model faces -z.
def long_axis(key):
    k = key.upper()
    if k in ("&TRANSALL", "&BRIDGE0", "&BRIDGE1", "&BRIDGE2", "&BRIDGE3", "&ILSGLI1"):
        return "+x"
    if k in ("&ILSGLI2", "&ILSGLI3"):
        return "-x"
    if k.startswith("&CAR"):
        return "-z"
    return "+z"


# --- colour codes ----------------------------------------------------------------

BLACK = "35"
DARK = "01"
GREY = "02"
LIGHT = "03"
WHITE = "04"
RED = "05"
GREEN = "06"
SKY = "07"
ORANGE = "08"
YELLOW = "09"
BROWN = "0A"
TAN = "0B"
NAVY = "0E"
BLUE = "2B"
GOLD = "2D"
LIT_RED = "0F"
LIT_YELLOW = "14"
LIT_WHITE = "15"
TRUNK = "1A"
WOOD = "23"
GLASS = "19"
CONCRETE = "33"
GRASS = "3D"
CLAY = "30"

# --- a parameter used as a coordinate ----------------------------------------------


class Param:
    """A coordinate given by a parameter: its text ("%8", "-%8") and the value
    used to orient the faces (the parameters used so are positive)."""

    def __init__(self, n, sign=1, sample=10.0):
        self.n, self.sign, self.sample = n, sign, sample

    def __neg__(self):
        return Param(self.n, -self.sign, self.sample)

    def value(self):
        return self.sign * self.sample

    def text(self):
        return ("-" if self.sign < 0 else "") + "%" + str(self.n)


def coord_value(c):
    return c.value() if isinstance(c, Param) else c


# --- models ------------------------------------------------------------------------


class Model:
    """Points and the faces and lines drawn through them, in metres; written
    out in model units (metres / factor)."""

    def __init__(self, factor):
        self.factor = factor
        self.points = []
        self.index = {}
        self.items = []  # ("poly", colour, [point numbers]) or ("line", colour, [...])

    def fmt(self, c):
        if isinstance(c, Param):
            return c.text()
        v = round(c / self.factor, 3)
        t = ("%.3f" % v).rstrip("0").rstrip(".")
        return t if t not in ("", "-0") else "0"

    def pt(self, x, y, z):
        key = (self.fmt(x), self.fmt(y), self.fmt(z))
        if key not in self.index:
            self.points.append((key, (coord_value(x), coord_value(y), coord_value(z))))
            self.index[key] = len(self.points)
        return self.index[key]

    def face(self, colour, verts, out):
        """A convex planar face through `verts` (x, y, z), seen from the side
        `out` points to ("both": from either side)."""
        nums = [self.pt(*v) for v in verts]
        nums = [n for i, n in enumerate(nums) if n != nums[i - 1]]
        if len(set(nums)) < 3:
            return
        if out == "both":
            self.items.append(("poly", colour, self.oriented(nums, None)))
            self.items.append(("poly", colour, list(reversed(self.oriented(nums, None)))))
            return
        self.items.append(("poly", colour, self.oriented(nums, out)))

    def oriented(self, nums, out):
        vals = [self.points[n - 1][1] for n in nums]
        nx = ny = nz = 0.0
        for i, a in enumerate(vals):
            b = vals[(i + 1) % len(vals)]
            nx += (a[1] - b[1]) * (a[2] + b[2])
            ny += (a[2] - b[2]) * (a[0] + b[0])
            nz += (a[0] - b[0]) * (a[1] + b[1])
        if out is None:
            return nums
        # Faces are drawn with their vertices clockwise as seen from outside
        # (their Newell normal then points outwards).
        if nx * out[0] + ny * out[1] + nz * out[2] < 0:
            return list(reversed(nums))
        return nums

    def line(self, colour, verts):
        self.items.append(("line", colour, [self.pt(*v) for v in verts]))

    # --- solids ---

    def box(self, x0, x1, y0, y1, z0, z1, side, top=None, bottom=False):
        """A box; top=False leaves its top open (a roof covers it)."""
        top = side if top is None else top
        cx, cy, cz = (coord_value(x0) + coord_value(x1)) / 2, (y0 + y1) / 2, (coord_value(z0) + coord_value(z1)) / 2
        faces = [
            ([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], side),
            ([(x0, y0, z1), (x0, y1, z1), (x1, y1, z1), (x1, y0, z1)], side),
            ([(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)], side),
            ([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], side),
        ]
        if top is not False:
            faces.append(([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], top))
        if bottom:
            faces.append(([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], side))
        for verts, colour in faces:
            self.solid_face(colour, verts, (cx, cy, cz))

    def solid_face(self, colour, verts, centre):
        vals = [tuple(coord_value(c) for c in v) for v in verts]
        fx = sum(v[0] for v in vals) / len(vals) - centre[0]
        fy = sum(v[1] for v in vals) / len(vals) - centre[1]
        fz = sum(v[2] for v in vals) / len(vals) - centre[2]
        self.face(colour, verts, (fx, fy, fz))

    def ring(self, cx, cz, rx, rz, y, n, phase=0.0):
        if rx == 0 and rz == 0:
            return [(cx, y, cz)]
        out = []
        for i in range(n):
            a = 2 * math.pi * (i + phase) / n
            out.append((cx + rx * math.cos(a), y, cz + rz * math.sin(a)))
        return out

    def frustum(self, cx, cz, r0, y0, r1, y1, n, side, top=None, rz0=None, rz1=None, phase=0.5):
        """An n-sided prism, frustum or cone (r1 = 0) standing on y0."""
        rz0 = r0 if rz0 is None else rz0
        rz1 = r1 if rz1 is None else rz1
        lower = self.ring(cx, cz, r0, rz0, y0, n, phase)
        upper = self.ring(cx, cz, r1, rz1, y1, n, phase)
        centre = (cx, (y0 + y1) / 2, cz)
        for i in range(n):
            j = (i + 1) % n
            if len(upper) == 1:
                verts = [lower[i], lower[j], upper[0]]
            elif len(lower) == 1:
                verts = [lower[0], upper[j], upper[i]]
            else:
                verts = [lower[i], lower[j], upper[j], upper[i]]
            self.solid_face(side, verts, centre)
        if top and len(upper) > 1:
            self.face(top, upper, (0, 1, 0))

    def stack(self, cx, cz, profile, n, colour, cap=True):
        """A round shape from a profile [(radius, y), ...] going up."""
        for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
            if r0 == 0 and r1 == 0:
                continue
            self.frustum(cx, cz, r0, y0, r1, y1, n, colour)
        r, y = profile[-1]
        if cap and r > 0:
            self.face(colour, self.ring(cx, cz, r, r, y, n, 0.5), (0, 1, 0))

    def gable(self, x0, x1, z0, z1, eave, ridge, roof, ends):
        """A gable roof whose ridge runs along z."""
        xm = (x0 + x1) / 2
        self.face(roof, [(x0, eave, z0), (xm, ridge, z0), (xm, ridge, z1), (x0, eave, z1)], (-1, 1, 0))
        self.face(roof, [(x1, eave, z0), (xm, ridge, z0), (xm, ridge, z1), (x1, eave, z1)], (1, 1, 0))
        self.face(ends, [(x0, eave, z0), (xm, ridge, z0), (x1, eave, z0)], (0, 0, -1))
        self.face(ends, [(x0, eave, z1), (xm, ridge, z1), (x1, eave, z1)], (0, 0, 1))

    def hip(self, x0, x1, z0, z1, eave, ridge, roof):
        """A hip roof over the rectangle."""
        w, l = x1 - x0, z1 - z0
        inset = min(w, l) / 2
        xm, zm = (x0 + x1) / 2, (z0 + z1) / 2
        if l >= w:
            a, b = (xm, ridge, z0 + inset), (xm, ridge, z1 - inset)
            self.face(roof, [(x0, eave, z0), a, b, (x0, eave, z1)], (-1, 1, 0))
            self.face(roof, [(x1, eave, z0), a, b, (x1, eave, z1)], (1, 1, 0))
            self.face(roof, [(x0, eave, z0), a, (x1, eave, z0)], (0, 1, -1))
            self.face(roof, [(x0, eave, z1), b, (x1, eave, z1)], (0, 1, 1))
        else:
            a, b = (x0 + inset, ridge, zm), (x1 - inset, ridge, zm)
            self.face(roof, [(x0, eave, z0), a, b, (x1, eave, z0)], (0, 1, -1))
            self.face(roof, [(x0, eave, z1), a, b, (x1, eave, z1)], (0, 1, 1))
            self.face(roof, [(x0, eave, z0), a, (x0, eave, z1)], (-1, 1, 0))
            self.face(roof, [(x1, eave, z0), b, (x1, eave, z1)], (1, 1, 0))

    def arch(self, x0, x1, z0, z1, eave, top, roof, ends, steps=4):
        """A rounded roof (half of an ellipse in steps) along z."""
        xm, rx, rh = (x0 + x1) / 2, (x1 - x0) / 2, top - eave
        prof = []
        for i in range(steps * 2 + 1):
            a = math.pi * i / (steps * 2)
            prof.append((xm - rx * math.cos(a), eave + rh * math.sin(a)))
        for (xa, ya), (xb, yb) in zip(prof, prof[1:]):
            self.face(roof, [(xa, ya, z0), (xb, yb, z0), (xb, yb, z1), (xa, ya, z1)],
                      ((xa + xb) / 2 - xm, (ya + yb) / 2 - eave + 0.01, 0))
        self.face(ends, [(x, y, z0) for x, y in prof], (0, 0, -1))
        self.face(ends, [(x, y, z1) for x, y in prof], (0, 0, 1))

    def flat(self, colour, xz, y):
        """A flat shape lying at height y, seen from above."""
        self.face(colour, [(x, y, z) for x, z in xz], (0, 1, 0))

    def panel(self, colour, x0, x1, y0, y1, z):
        """An upright thin sheet across z, seen from both sides."""
        self.face(colour, [(x0, y0, z), (x0, y1, z), (x1, y1, z), (x1, y0, z)], "both")

    def side_panel(self, colour, z0, z1, y0, y1, x):
        """An upright thin sheet along z at x, seen from both sides."""
        self.face(colour, [(x, y0, z0), (x, y1, z0), (x, y1, z1), (x, y0, z1)], "both")

    def turned(self, axis):
        """The model turned so that its +z axis lies along `axis`."""
        if axis == "+z":
            return self
        turn = {"+x": lambda x, y, z: (z, y, -x), "-x": lambda x, y, z: (-z, y, x),
                "-z": lambda x, y, z: (-x, y, -z)}[axis]
        out = Model(self.factor)
        mapping = {}
        for i, (_key, v) in enumerate(self.points, start=1):
            mapping[i] = out.pt(*turn(*v))
        for kind, colour, nums in self.items:
            out.items.append((kind, colour, [mapping[n] for n in nums]))
        return out

    # --- writing ---

    def body(self, indent="    "):
        if len(self.points) > 400:
            raise SystemExit("a model of more than 400 points")
        lines = [indent + "Points( 1"]
        for (x, y, z), _v in self.points:
            lines.append(indent + "     %s %s %s" % (x, y, z))
        lines.append(indent + "     )")
        colour = None
        for kind, c, nums in self.items:
            if kind == "poly":
                if colour != ("s", c):
                    lines.append(indent + "SurfaceColor( %s F0 )" % c)
                    colour = ("s", c)
                lines.append(indent + "Poly( a  " + " ".join(str(n) for n in nums) + " )")
            else:
                if colour != ("l", c):
                    lines.append(indent + "LineColor( %s F0 )" % c)
                    colour = ("l", c)
                lines.append(indent + "MoveToPt( %d )" % nums[0])
                lines.append(indent + "DrawToPt( " + " ".join(str(n) for n in nums[1:]) + " )")
        return lines


# --- the models -------------------------------------------------------------------


class Ctx:
    """What a model builder needs of its row: sizes and the parameter of a
    field named by its English label (its colour, else the default)."""

    def __init__(self, row):
        self.row = row
        self.key = row.key.upper()
        self.w, self.l, self.h = row.width, row.length, row.height
        self.m = Model(scale_factor(row.key))

    def colour(self, label, default):
        for i, lab in enumerate(self.row.labels):
            if lab.strip() == label:
                return "%" + str(6 + i)
        return default

    def field(self, label):
        for i, lab in enumerate(self.row.labels):
            if lab.strip() == label:
                return 6 + i
        raise SystemExit("%s has no field %s" % (self.key, label))


def variant(key):
    digits = "".join(ch for ch in key if ch.isdigit())
    return int(digits) if digits else 0


# Hangars: walls, a rounded or gabled roof and a door on the front (+z) end.
def hangar(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", TAN)
    roof = c.colour("&Roof", GREY)
    door = c.colour("&Door", LIGHT)
    x0, x1, z0, z1 = -w / 2, w / 2, -l / 2, l / 2
    eave = h * 0.6
    m.box(x0, x1, 0, eave, z0, z1, walls, top=False)
    rounded = c.key in ("&HANGAR1", "&HANGAR4", "&HANGAR6", "&HANGAR7", "&HANGAR10")
    if rounded:
        m.arch(x0, x1, z0, z1, eave, h, roof, walls)
    else:
        m.gable(x0, x1, z0, z1, eave, h, roof, walls)
    dw = w * (0.8 if c.key in ("&HANGAR3", "&HANGAR4", "&HANGAR10", "&HANGAR20") else 0.7)
    dz = z1 + 0.05
    m.face(door, [(-dw / 2, 0, dz), (-dw / 2, eave * 0.95, dz), (dw / 2, eave * 0.95, dz), (dw / 2, 0, dz)],
           (0, 0, 1))
    # The seam of the two door leaves.
    m.line(DARK, [(0, 0, dz + 0.02), (0, eave * 0.95, dz + 0.02)])


# Flat-roofed blocks: office buildings, transformer, fuel pumps.
def building(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", LIGHT)
    roof = c.colour("&Roof", GREY)
    m.box(-w / 2, w / 2, 0, h, -l / 2, l / 2, walls, top=roof)
    floors = max(2, int(h / 3.5))
    # Window bands on the long faces.
    for f in range(1, floors):
        y0 = f * h / floors - 1.2
        y1 = y0 + 1.0
        for x in (-w / 2 - 0.05, w / 2 + 0.05):
            m.face(GLASS, [(x, y0, -l / 2 + 1), (x, y1, -l / 2 + 1), (x, y1, l / 2 - 1), (x, y0, l / 2 - 1)],
                   (1 if x > 0 else -1, 0, 0))
        for z in (-l / 2 - 0.05, l / 2 + 0.05):
            m.face(GLASS, [(-w / 2 + 1, y0, z), (-w / 2 + 1, y1, z), (w / 2 - 1, y1, z), (w / 2 - 1, y0, z)],
                   (0, 0, 1 if z > 0 else -1))
    m.box(-w / 6, w / 6, h, h + 2.5, -l / 6, l / 6, roof)


def transformer(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", CONCRETE)
    roof = c.colour("&Roof", GREY)
    m.box(-w / 2, w / 2, 0, h * 0.75, -l / 2, l / 2, walls, top=roof)
    m.box(-w / 2 - 0.2, w / 2 + 0.2, h * 0.75, h * 0.8, -l / 2 - 0.2, l / 2 + 0.2, roof)
    for z in (-l / 3, 0, l / 3):
        m.line(WHITE, [(0, h * 0.8, z), (0, h, z)])


def fuel_pumps(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", WHITE)
    roof = c.colour("&Roof", RED)
    m.box(-w / 2, w / 2, h * 0.85, h, -l / 2, l / 2, roof, bottom=True)
    for x in (-w / 2 + 0.5, w / 2 - 0.5):
        for z in (-l / 2 + 0.5, l / 2 - 0.5):
            m.box(x - 0.15, x + 0.15, 0, h * 0.85, z - 0.15, z + 0.15, walls)
    for x in (-w / 4, w / 4):
        m.box(x - 0.4, x + 0.4, 0, 1.6, -0.3, 0.3, walls, top=RED)


def house(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", WHITE)
    roof = c.colour("&Roof", CLAY)
    # The house fills the middle of its plot.
    hw, hl = w * 0.6, l * 0.6
    eave = h * 0.55
    m.flat(GRASS, [(-w / 2, -l / 2), (-w / 2, l / 2), (w / 2, l / 2), (w / 2, -l / 2)], 0.05)
    m.box(-hw / 2, hw / 2, 0, eave, -hl / 2, hl / 2, walls, top=False)
    if c.key in ("&VILLA1", "&VILLA2"):
        m.hip(-hw / 2 - 0.5, hw / 2 + 0.5, -hl / 2 - 0.5, hl / 2 + 0.5, eave, h, roof)
    else:
        m.gable(-hw / 2 - 0.5, hw / 2 + 0.5, -hl / 2 - 0.5, hl / 2 + 0.5, eave, h, roof, walls)
    m.face(WOOD, [(-0.6, 0, hl / 2 + 0.05), (-0.6, 2.1, hl / 2 + 0.05), (0.6, 2.1, hl / 2 + 0.05),
                  (0.6, 0, hl / 2 + 0.05)], (0, 0, 1))


def church(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", TAN)
    roof = c.colour("&Roof", GREY)
    door = c.colour("&Door", WOOD)
    tower = w * 0.4
    z_tower = l / 2 - tower
    eave, ridge = h * 0.35, h * 0.6
    m.box(-w / 2, w / 2, 0, eave, -l / 2, z_tower, walls, top=False)
    m.gable(-w / 2 - 0.3, w / 2 + 0.3, -l / 2, z_tower, eave, ridge, roof, walls)
    m.box(-tower / 2, tower / 2, 0, h * 0.7, z_tower, l / 2, walls)
    m.frustum(0, z_tower + tower / 2, tower * 0.72, h * 0.7, 0, h, 4, roof, phase=0.5)
    dz = l / 2 + 0.05
    m.face(door, [(-tower / 5, 0, dz), (-tower / 5, h * 0.15, dz), (tower / 5, h * 0.15, dz), (tower / 5, 0, dz)],
           (0, 0, 1))


def water_tower(c):
    m, w, h = c.m, c.w, c.h
    walls = c.colour("&Walls", CONCRETE)
    roof = c.colour("&Roof", GREY)
    r = w / 2
    m.frustum(0, 0, r * 0.35, 0, r * 0.3, h * 0.62, 8, walls)
    m.stack(0, 0, [(r * 0.3, h * 0.62), (r, h * 0.75), (r, h * 0.9)], 8, walls, cap=False)
    m.frustum(0, 0, r, h * 0.9, 0, h, 8, roof)


def control_tower(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", WHITE)
    roof = c.colour("&Roof", GREY)
    cab = c.colour("&Last floor", GLASS)
    m.box(-w / 2, w / 2, 0, h * 0.2, -l / 2, -l / 2 + l * 0.5, walls, top=roof)
    m.box(-w * 0.08, w * 0.08, 0, h * 0.78, l * 0.1, l * 0.26, walls)
    m.frustum(0, l * 0.18, w * 0.1, h * 0.78, w * 0.13, h * 0.9, 8, cab)
    m.frustum(0, l * 0.18, w * 0.14, h * 0.9, w * 0.14, h * 0.93, 8, roof, top=roof)
    m.line(DARK, [(0, h * 0.93, l * 0.18), (0, h, l * 0.18)])


def chimney(c):
    m, w, h = c.m, c.w, c.h
    walls = c.colour("&Walls", CLAY)
    r = w / 2
    if c.key == "&CHEMINEE2":
        # A cooling tower: narrower at two thirds of its height.
        m.stack(0, 0, [(r, 0), (r * 0.78, h * 0.45), (r * 0.66, h * 0.75), (r * 0.72, h)], 12, walls, cap=False)
        m.face(DARK, m.ring(0, 0, r * 0.7, r * 0.7, h * 0.98, 12, 0.5), (0, 1, 0))
    else:
        m.stack(0, 0, [(r * 0.5, 0), (r * 0.28, h * 0.94)], 8, walls, cap=False)
        m.frustum(0, 0, r * 0.28, h * 0.94, r * 0.27, h, 8, DARK, top=BLACK)


def tank(c):
    m, w, h = c.m, c.w, c.h
    walls = c.colour("&Walls", WHITE)
    roof = c.colour("&Roof", LIGHT)
    r = w / 2
    m.frustum(0, 0, r, 0, r, h * 0.85, 12, walls)
    m.frustum(0, 0, r, h * 0.85, r * 0.15, h, 12, roof, top=roof)


def silo(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", CONCRETE)
    roof = c.colour("&Roof", GREY)
    r = min(w / 6, l / 4) * 0.9
    for i in range(3):
        for j in range(2):
            x = -w / 2 + w / 6 + i * w / 3 - w * 0.08
            z = -l / 4 + j * l / 2
            m.frustum(x, z, r, 0, r, h * 0.8, 8, walls)
            m.frustum(x, z, r, h * 0.8, 0, h * 0.9, 8, roof)
    m.box(w / 2 - w * 0.15, w / 2, 0, h, -l / 6, l / 6, walls, top=roof)


def lighthouse(c):
    m, w, h = c.m, c.w, c.h
    walls = c.colour("&Walls", WHITE)
    roof = c.colour("&Roof", RED)
    r = w / 2
    m.box(-r, r, 0, h * 0.1, -r, r, walls, top=GREY)
    m.frustum(0, 0, r * 0.65, h * 0.1, r * 0.42, h * 0.8, 8, walls)
    m.frustum(0, 0, r * 0.55, h * 0.8, r * 0.55, h * 0.82, 8, GREY, top=GREY)
    m.frustum(0, 0, r * 0.35, h * 0.82, r * 0.35, h * 0.9, 8, LIT_YELLOW)
    m.frustum(0, 0, r * 0.4, h * 0.9, 0, h, 8, roof)


def windmill(c):
    m, w, h = c.m, c.w, c.h
    walls = c.colour("&Walls", WHITE)
    roof = c.colour("&Roof", BROWN)
    r = w / 2
    hub = h * 0.72
    m.frustum(0, 0, r, 0, r * 0.65, hub - 1, 8, walls)
    m.frustum(0, 0, r * 0.7, hub - 1, 0, hub + 1.2, 8, roof)
    blade = h - hub - 0.3
    zf = r * 0.7 + 0.3
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy * 0.5, ux * 0.5
        p0 = (ux * 0.6, hub + uy * 0.6)
        p1 = (ux * blade, hub + uy * blade)
        m.face(WOOD, [(p0[0] + px, p0[1] + py, zf), (p1[0] + px, p1[1] + py, zf), (p1[0] - px, p1[1] - py, zf),
                      (p0[0] - px, p0[1] - py, zf)], "both")


def grandstand(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    walls = c.colour("&Walls", CONCRETE)
    roof = c.colour("&Roof", GREY)
    x0, x1 = -w / 2, w / 2
    # Seats rise from the front (-z) to the back wall.
    zb = l / 2 - 0.5
    m.face(walls, [(x0, 1, -l / 2), (x0, h * 0.65, zb), (x1, h * 0.65, zb), (x1, 1, -l / 2)], (0, 1, -1))
    m.face(walls, [(x0, 0, -l / 2), (x0, 1, -l / 2), (x1, 1, -l / 2), (x1, 0, -l / 2)], (0, 0, -1))
    for x, out in ((x0, -1), (x1, 1)):
        m.face(walls, [(x, 0, -l / 2), (x, 1, -l / 2), (x, h * 0.65, zb), (x, h, zb), (x, h, l / 2), (x, 0, l / 2)],
               (out, 0, 0))
    m.face(walls, [(x0, 0, l / 2), (x0, h, l / 2), (x1, h, l / 2), (x1, 0, l / 2)], (0, 0, 1))
    # The roof over the seats.
    m.box(x0, x1, h * 0.95, h, -l / 2 + l * 0.1, l / 2, roof, bottom=True)
    for x in (x0 + 1, 0, x1 - 1):
        m.line(DARK, [(x, h * 0.95, -l / 2 + l * 0.12), (x, 1 + (h * 0.65 - 1) * 0.08, -l / 2 + l * 0.12)])


def stadium(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    field = c.colour("&Ground", GRASS)
    stands = c.colour("&Stands", CONCRETE)
    m.flat(field, [(-w / 2, -l / 2), (-w / 2, l / 2), (w / 2, l / 2), (w / 2, -l / 2)], 0.05)
    depth = l * 0.18
    for side in (-1, 1):
        zi, zo = side * (l / 2 - depth), side * l / 2
        x0, x1 = -w / 2 + depth, w / 2 - depth
        m.face(stands, [(x0, 1, zi), (x0, h, zo), (x1, h, zo), (x1, 1, zi)], (0, 1, -side))
        m.face(stands, [(x0, 0, zo), (x0, h, zo), (x1, h, zo), (x1, 0, zo)], (0, 0, side))
        m.face(stands, [(x0, 0, zi), (x0, 1, zi), (x1, 1, zi), (x1, 0, zi)], (0, 0, -side))
        for x, out in ((x0, -1), (x1, 1)):
            m.face(stands, [(x, 0, zi), (x, 1, zi), (x, h, zo), (x, 0, zo)], (out, 0, 0))
    m.line(WHITE, [(-w / 2 + depth + 5, 0.1, -l / 2 + depth + 3), (-w / 2 + depth + 5, 0.1, l / 2 - depth - 3),
                   (w / 2 - depth - 5, 0.1, l / 2 - depth - 3), (w / 2 - depth - 5, 0.1, -l / 2 + depth + 3),
                   (-w / 2 + depth + 5, 0.1, -l / 2 + depth + 3)])
    m.line(WHITE, [(0, 0.1, -l / 2 + depth + 3), (0, 0.1, l / 2 - depth - 3)])


def tennis(c):
    m, w, l = c.m, c.w, c.l
    ground_default = {"&TENNIS": GREEN, "&TENNIS2": CLAY, "&TENNIS3": "3E"}[c.key]
    ground = c.colour("&Ground", ground_default)
    lines = c.colour("&Lines", WHITE)
    m.flat(ground, [(-w / 2, -l / 2), (-w / 2, l / 2), (w / 2, l / 2), (w / 2, -l / 2)], 0.05)
    dx, sx, hz, sz = 5.49, 4.12, 11.89, 6.40
    y = 0.1
    m.line(lines, [(-dx, y, -hz), (-dx, y, hz), (dx, y, hz), (dx, y, -hz), (-dx, y, -hz)])
    m.line(lines, [(-sx, y, -hz), (-sx, y, hz)])
    m.line(lines, [(sx, y, -hz), (sx, y, hz)])
    m.line(lines, [(-sx, y, -sz), (sx, y, -sz)])
    m.line(lines, [(-sx, y, sz), (sx, y, sz)])
    m.line(lines, [(0, y, -sz), (0, y, sz)])
    m.panel(DARK, -dx - 0.9, dx + 0.9, 0, 0.95, 0)


def signal_area(c):
    m, w, l = c.m, c.w, c.l
    ground = c.colour("&Ground", GRASS)
    signs = c.colour("&Signs", WHITE)
    m.flat(ground, [(-w / 2, -l / 2), (-w / 2, l / 2), (w / 2, l / 2), (w / 2, -l / 2)], 0.05)
    b = 1.0
    y = 0.1
    for x0, x1, z0, z1 in ((-w / 2, w / 2, -l / 2, -l / 2 + b), (-w / 2, w / 2, l / 2 - b, l / 2),
                           (-w / 2, -w / 2 + b, -l / 2, l / 2), (w / 2 - b, w / 2, -l / 2, l / 2),
                           (-w / 3, w / 3, -b / 2, b / 2), (-b / 2, b / 2, -l / 3, l / 3)):
        m.flat(signs, [(x0, z0), (x0, z1), (x1, z1), (x1, z0)], y)


def tee(c):
    """The outline of a T lying flat, its bar at the front (+z)."""
    w, l = c.w, c.l
    bar = l * 0.2
    stem = w * 0.2
    return [(-w / 2, l / 2), (w / 2, l / 2), (w / 2, l / 2 - bar), (stem / 2, l / 2 - bar), (stem / 2, -l / 2),
            (-stem / 2, -l / 2), (-stem / 2, l / 2 - bar), (-w / 2, l / 2 - bar)]


def landing_tee(c):
    m = c.m
    colour = c.colour("&T color", WHITE)
    outline = tee(c)
    # Drawn as two convex parts: the bar and the stem.
    m.flat(colour, outline[0:4] + [outline[7]], 0.1)
    m.flat(colour, [outline[3], outline[4], outline[5], outline[6]], 0.1)


def wind_tee(c):
    m, l, h = c.m, c.l, c.h
    colour = c.colour("&T color", WHITE)
    outline = tee(c)
    for part in (outline[0:4] + [outline[7]], [outline[3], outline[4], outline[5], outline[6]]):
        m.face(colour, [(x, h, z) for x, z in part], "both")
    m.panel(colour, -0.05, 0.05, h, h + 0.8, -l / 2 + 0.2)
    m.box(-0.15, 0.15, 0, h, -0.15, 0.15, GREY)


def tetrahedron(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    colour = c.colour("&Color", ORANGE)
    nose = (0, 0.6, l / 2)
    left, right, top = (-w / 2, 0.6, -l / 2), (w / 2, 0.6, -l / 2), (0, h, -l / 2)
    centre = (0, h / 2, -l / 6)
    m.solid_face(colour, [nose, left, top], centre)
    m.solid_face(colour, [nose, right, top], centre)
    m.solid_face(colour, [left, right, top], centre)
    m.face(colour, [nose, left, right], (0, -1, 0))
    m.box(-0.2, 0.2, 0, 0.6, -0.2, 0.2, GREY)


def posts(m, colour, xs, z, y1, t=0.08):
    for x in xs:
        m.box(x - t, x + t, 0, y1, z - t, z + t, colour)


def sign(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    k = c.key
    if k.startswith("&RAMP"):
        face, text = YELLOW, BLACK
    elif k == "&STOP":
        face, text = RED, WHITE
    else:
        face, text = RED, WHITE
    depth = min(l, 0.4)
    y0 = h * 0.3
    m.box(-w / 2, w / 2, y0, h, -depth / 2, depth / 2, face, top=GREY)
    posts(m, GREY, (-w / 3, w / 3), 0, y0)
    for z, out in ((-depth / 2 - 0.02, -1), (depth / 2 + 0.02, 1)):
        ty0, ty1 = y0 + (h - y0) * 0.25, y0 + (h - y0) * 0.75
        if k == "&RAMPL" or k == "&RAMPR":
            s = 1 if k == "&RAMPR" else -1
            tip, back = s * w * 0.4, s * w * 0.1
            m.face(text, [(back, ty0, z), (tip, (ty0 + ty1) / 2, z), (back, ty1, z)], (0, 0, out))
            m.face(text, [(-s * w * 0.35, ty0 + 0.1 * (h - y0), z), (back, ty0 + 0.1 * (h - y0), z),
                          (back, ty1 - 0.1 * (h - y0), z), (-s * w * 0.35, ty1 - 0.1 * (h - y0), z)], (0, 0, out))
        else:
            m.face(text, [(-w * 0.35, ty0, z), (-w * 0.35, ty1, z), (w * 0.35, ty1, z), (w * 0.35, ty0, z)],
                   (0, 0, out))


def plot(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    if c.key == "&PLOT2":
        colour = c.colour("&Marker", ORANGE)
        m.frustum(0, 0, w / 4, 0, 0, h, 8, colour)
        m.frustum(0, 0, w / 2, 0, w / 2, 0.05, 8, colour, top=colour)
    else:
        m.box(-w / 2, w / 2, 0, h, -l / 2, l / 2, WHITE)
        m.box(-w / 2 - 0.01, -w / 2 + 0.4, 0, h + 0.01, -l / 2 - 0.01, l / 2 + 0.01, ORANGE)
        m.box(w / 2 - 0.4, w / 2 + 0.01, 0, h + 0.01, -l / 2 - 0.01, l / 2 + 0.01, ORANGE)


def lamp_post(c):
    m, h = c.m, c.h
    bulb = c.colour("&Bulb light", LIT_YELLOW)
    ground = c.colour("&Ground light", LIT_YELLOW)
    v = variant(c.key)
    m.face(ground, m.ring(0, 0, 1.0, 1.0, 0.05, 8, 0.5), (0, 1, 0))
    m.box(-0.08, 0.08, 0, h, -0.08, 0.08, GREY)
    arms = {1: [], 2: [1], 3: [1], 4: [1, -1]}[v]
    if not arms:
        m.box(-0.25, 0.25, h, h + 0.35, -0.25, 0.25, bulb)
    for side in arms:
        x = side * 0.9
        m.line(GREY, [(0, h - 0.1, 0), (x, h, 0)])
        m.box(min(0, x) if v == 2 else x - 0.3, max(0, x) if v == 2 else x + 0.3, h - 0.2, h, -0.2, 0.2, bulb)


def lights(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    lamp = c.colour("&Lights", LIT_WHITE)
    for x in (-w / 2 + 0.5, w / 2 - 0.5):
        for z in (-l / 2 + 0.5, l / 2 - 0.5):
            m.box(x - 0.06, x + 0.06, 0, h - 0.3, z - 0.06, z + 0.06, GREY)
            m.box(x - 0.2, x + 0.2, h - 0.3, h, z - 0.2, z + 0.2, lamp)
    m.face(lamp, m.ring(0, 0, w * 0.3, l * 0.3, 0.05, 8, 0.5), (0, 1, 0))


def mast(c):
    m, w, h = c.m, c.w, c.h
    colour = c.colour("&Mast", c.colour("&Structure", RED))
    k = c.key
    v = variant(k)
    r = w / 2
    if k.startswith("&ANTEN"):
        if v in (4, 5):
            m.frustum(0, 0, r * 0.2, 0, r * 0.1, h, 4, colour)
        else:
            m.frustum(0, 0, r, 0, r * 0.25, h, 4, colour)
        if v == 2:
            m.face(WHITE, m.ring(0, r * 0.4, r * 0.9, r * 0.9, h * 0.8, 8, 0.5), "both")
        if v == 3:
            for y in (h * 0.33, h * 0.66):
                m.frustum(0, 0, r * 1.1, y, r * 1.1, y + 0.3, 4, colour, top=colour)
        if v == 5:
            for y in (h * 0.85, h * 0.95):
                m.line(colour, [(-r * 2, y, 0), (r * 2, y, 0)])
        if v == 6:
            for a in range(3):
                ang = 2 * math.pi * a / 3
                m.line(DARK, [(0, h * 0.8, 0), (math.cos(ang) * h * 0.4, 0, math.sin(ang) * h * 0.4)])
        m.box(-0.1, 0.1, h, h + 0.3, -0.1, 0.1, LIT_RED)
        return
    # Pylons.
    if v == 2:
        m.frustum(0, 0, min(w, c.l) * 0.4, 0, 0.4, h, 4, colour)
        for y, span in ((h * 0.7, w / 2), (h * 0.88, w * 0.35)):
            m.box(-span, span, y, y + 0.5, -0.25, 0.25, colour)
    elif v == 4:
        # A portal: two legs and the beam between them along z.
        for z in (-c.l / 2 + 1.5, c.l / 2 - 1.5):
            m.frustum(0, z, w * 0.3, 0, 0.6, h - 1.5, 4, colour)
        m.box(-0.6, 0.6, h - 1.5, h, -c.l / 2, c.l / 2, colour)
    elif v == 5:
        m.frustum(0, 0, r, 0, r * 0.3, h * 0.9, 4, colour)
        m.box(-r * 0.6, r * 0.6, h * 0.9, h, -r * 0.6, r * 0.6, colour)
    else:
        m.frustum(0, 0, r, 0, r * 0.2, h, 4, colour)
        m.box(-0.15, 0.15, h, h + 0.3, -0.15, 0.15, LIT_RED)


def radar(c):
    m, w, h = c.m, c.w, c.h
    antenna = c.colour("&Antenna", WHITE)
    base = c.colour("&Base", CONCRETE)
    r = w / 2
    if c.key == "&RADAR1":
        m.frustum(0, 0, r * 0.4, 0, r * 0.25, h * 0.8, 4, GREY)
        m.box(-r * 0.3, r * 0.3, h * 0.8, h * 0.85, -r * 0.3, r * 0.3, GREY)
        m.face(antenna, [(-r, h * 0.85, 0.2), (-r, h, -0.2), (r, h, -0.2), (r, h * 0.85, 0.2)], "both")
    elif c.key == "&RADAR2":
        m.box(-r * 0.6, r * 0.6, 0, h * 0.35, -r * 0.6, r * 0.6, base)
        m.stack(0, 0, [(r * 0.3, h * 0.35), (r * 0.85, h * 0.55), (r * 0.7, h * 0.85), (0, h)], 8, antenna,
                cap=False)
    else:
        m.box(-r * 0.6, r * 0.6, 0, h * 0.4, -r * 0.6, r * 0.6, base)
        m.box(-0.2, 0.2, h * 0.4, h * 0.6, -0.2, 0.2, GREY)
        m.face(antenna, [(-r, h * 0.55, r * 0.3), (-r, h, -r * 0.2), (r, h, -r * 0.2), (r, h * 0.55, r * 0.3)],
               "both")


def vor(c):
    m, w, h = c.m, c.w, c.h
    building = c.colour("&Building", WHITE)
    antenna = c.colour("&Antenna", GREY)
    r = w / 2
    if c.key == "&VOR1":
        m.frustum(0, 0, r * 0.15, 0, r * 0.15, h * 0.45, 8, building)
        m.frustum(0, 0, r * 0.9, h * 0.45, r * 0.9, h * 0.5, 12, building, top=LIGHT)
        m.frustum(0, 0, r * 0.12, h * 0.5, 0, h, 8, antenna)
    else:
        m.frustum(0, 0, r * 0.35, 0, r * 0.35, h * 0.5, 8, building, top=LIGHT)
        for i in range(8):
            a = 2 * math.pi * i / 8
            x, z = math.cos(a) * r * 0.3, math.sin(a) * r * 0.3
            m.line(antenna, [(x, h * 0.5, z), (x, h * 0.75, z)])
        m.frustum(0, 0, r * 0.1, h * 0.5, 0, h, 8, antenna)


def glide_antenna(c):
    m, w, h = c.m, c.w, c.h
    m.box(-w / 2, w / 2, 0, 2.5, -w / 2, w / 2 - 1, WHITE, top=GREY)
    m.box(-0.15, 0.15, 0, h, w / 2 - 0.6, w / 2 - 0.3, RED)
    for y in (h * 0.4, h * 0.65, h * 0.9):
        m.panel(WHITE, -0.6, 0.6, y - 0.4, y + 0.4, w / 2 - 0.2)


def localizer(c):
    m, w, h = c.m, c.w, c.h
    v = variant(c.key)
    count = {1: 8, 2: 10, 3: 12, 4: 14, 5: 16, 6: 24}.get(v, 12)
    m.box(-w / 2, w / 2, h * 0.55, h * 0.62, -0.1, 0.1, ORANGE)
    for x in (-w / 2 + 0.3, 0, w / 2 - 0.3):
        m.box(x - 0.08, x + 0.08, 0, h * 0.55, -0.08, 0.08, GREY)
    for i in range(count):
        x = -w / 2 + 0.5 + i * (w - 1.0) / (count - 1)
        m.line(WHITE if i % 2 else ORANGE, [(x, h * 0.62, 0), (x, h, 0)])
        m.line(WHITE, [(x - 0.4, h * 0.85, 0), (x + 0.4, h * 0.85, 0)])


def bridge(c):
    m, h = c.m, c.h
    road = c.colour("&Road", GREY)
    piles = c.colour("&Piles", CONCRETE)
    l = c.l
    v = variant(c.key)
    if v <= 3:
        half = Param(c.field("Width (m/2)"))
        z0, z1 = -half, half
    else:
        z0, z1 = -c.w / 2, c.w / 2
    deck = 1.0
    # The deck runs along z here; bridges 0 to 3 are turned to lie along x.
    m.box(z0, z1, h - deck, h, -l / 2, l / 2, piles, top=road, bottom=True)
    spacing = {0: 20, 1: 20, 2: 16, 3: 16, 4: 25, 5: 20, 6: 25, 7: 25}.get(v, 20)
    n = max(1, int(l / spacing) - 1)
    for i in range(n):
        z = -l / 2 + (i + 1) * l / (n + 1)
        m.box(z0, z1, 0, h - deck, z - 1, z + 1, piles)
    if v in (6, 7):
        for x in (z0, z1):
            m.line(LIGHT, [(x, h + 1, -l / 2), (x, h + 1, l / 2)])


def hill(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    colour = "3C" if c.key == "&COLLINE1" else "31"
    rx, rz = w / 2, l / 2
    tiers = [(1.0, 0), (0.75, h * 0.45), (0.45, h * 0.85), (0.2, h)]
    for (a0, y0), (a1, y1) in zip(tiers, tiers[1:]):
        m.frustum(0, 0, rx * a0, y0, rx * a1, y1, 12, colour, rz0=rz * a0, rz1=rz * a1)
    m.face(colour, m.ring(0, 0, rx * 0.2, rz * 0.2, h, 12, 0.5), (0, 1, 0))


def crane(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    structure = c.colour("&Structure", YELLOW)
    cabin = c.colour("&Cabin", WHITE)
    zm = -l / 2 + 12
    m.box(-w / 2, w / 2, 0, 0.8, zm - 0.8, zm + 0.8, GREY)
    m.box(-0.8, 0.8, 0, h - 2, zm - 0.8, zm + 0.8, structure)
    m.box(-0.5, 0.5, h - 2, h - 1.2, -l / 2, l / 2, structure, bottom=True)
    m.frustum(0, zm, 0.6, h - 1.2, 0, h + 1.5, 4, structure)
    m.line(DARK, [(0, h + 1.5, zm), (0, h - 1.2, l / 2)])
    m.line(DARK, [(0, h + 1.5, zm), (0, h - 1.2, -l / 2)])
    m.box(-0.6, 0.6, h - 2, h - 5, zm + 0.8, zm + 2.6, GREY)
    m.box(-1.2, 1.2, h - 4.5, h - 2, zm + 0.8, zm + 3.0, cabin)
    m.line(DARK, [(0, h - 2, l / 2 - 6), (0, h * 0.3, l / 2 - 6)])


def ferris(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    structure = c.colour("&Structure", WHITE)
    cabins = c.colour("&Cabins", RED)
    r = min(w, h) / 2 - 1.5
    cy = h - r - 1.5
    n = 12
    for zs in (-1.0, 1.0):
        rim = [(r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n), zs) for i in range(n)]
        m.line(structure, rim + [rim[0]])
        for p in rim[::2]:
            m.line(structure, [(0, cy, zs), p])
        m.line(structure, [(-l * 0.3, 0, zs * l / 2 * 0.8), (0, cy, zs), (l * 0.3, 0, zs * l / 2 * 0.8)])
    m.line(structure, [(0, cy, -1), (0, cy, 1)])
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = r * math.cos(a), cy + r * math.sin(a)
        m.box(x - 0.8, x + 0.8, y - 2.0, y - 0.4, -0.8, 0.8, cabins)


def roller(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    track = c.colour("&Track", RED)
    supports = c.colour("&Supports", WHITE)
    n = 20
    path = []
    for i in range(n):
        a = 2 * math.pi * i / n
        y = h * (0.25 + 0.75 * abs(math.sin(a * 1.5))) if i else h
        path.append((w / 2 * 0.9 * math.cos(a), y, l / 2 * 0.8 * math.sin(a)))
    m.line(track, path + [path[0]])
    for x, y, z in path[::2]:
        m.line(supports, [(x, 0, z), (x, y, z)])
    m.box(-8, 8, 0, 3, -l / 2, -l / 2 + 6, supports, top=track)


def ship(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    hull = c.colour("&Hull", WHITE)
    deck = c.colour("&Deck", WOOD)
    dh = h * 0.3
    deck_outline = [(-w / 2, -l / 2), (-w / 2, l * 0.25), (0, l / 2), (w / 2, l * 0.25), (w / 2, -l / 2)]
    keel = [(-w * 0.35, -l / 2 + 1), (-w * 0.35, l * 0.2), (0, l / 2 - 2), (w * 0.35, l * 0.2),
            (w * 0.35, -l / 2 + 1)]
    centre = (0, dh / 2, 0)
    for i in range(5):
        j = (i + 1) % 5
        m.solid_face(hull, [(keel[i][0], 0, keel[i][1]), (keel[j][0], 0, keel[j][1]),
                            (deck_outline[j][0], dh, deck_outline[j][1]),
                            (deck_outline[i][0], dh, deck_outline[i][1])], centre)
    m.flat(deck, deck_outline, dh)
    m.box(-w * 0.3, w * 0.3, dh, dh + (h - dh) * 0.55, -l * 0.4, -l * 0.05, hull, top=LIGHT)
    m.box(-w * 0.25, w * 0.25, dh + (h - dh) * 0.55, dh + (h - dh) * 0.75, -l * 0.3, -l * 0.12, hull, top=LIGHT)
    zw = -l * 0.12 + 0.02
    m.face(GLASS, [(-w * 0.2, dh + (h - dh) * 0.6, zw), (-w * 0.2, dh + (h - dh) * 0.7, zw),
                   (w * 0.2, dh + (h - dh) * 0.7, zw), (w * 0.2, dh + (h - dh) * 0.6, zw)], (0, 0, 1))
    m.line(DARK, [(0, dh + (h - dh) * 0.75, -l * 0.2), (0, h, -l * 0.2)])


def car(c):
    m, w, l, h = c.m, c.w, c.l, c.h
    body = c.colour("&Body", RED)
    m.box(-w / 2, w / 2, 0.25, h * 0.5, -l / 2, l / 2, body)
    v = variant(c.key)
    # A saloon, an estate or a van; the front is at +z.
    back = {1: -l * 0.3, 2: -l * 0.45, 3: -l * 0.48}.get(v, -l * 0.3)
    front = {1: l * 0.15, 2: l * 0.15, 3: l * 0.3}.get(v, l * 0.15)
    top = h if v != 3 else h * 1.05
    m.face(GLASS, [(-w * 0.45, h * 0.5, front + l * 0.1), (-w * 0.45, top, front),
                   (w * 0.45, top, front), (w * 0.45, h * 0.5, front + l * 0.1)], (0, 0.5, 1))
    m.box(-w * 0.45, w * 0.45, h * 0.5, top, back, front, body)
    for x in (-w / 2, w / 2):
        for z in (-l * 0.32, l * 0.32):
            m.side_panel(BLACK, z - 0.3, z + 0.3, 0, 0.5, x + (0.02 if x > 0 else -0.02))


def aircraft(c, span, length, height, body, cockpit, tail, high_wing=False, fuselage=None, rotor=False):
    m = c.m
    fw = fuselage or max(1.0, length * 0.09)
    gear = height * (0.12 if not high_wing else 0.1)
    fh = fw * 1.05
    yb, yt = gear, gear + fh
    zn, zt = length / 2, -length / 2
    nose = zn - length * 0.1
    tail_start = zt + length * 0.3
    # Fuselage: a box from the tail cone to the nose.
    m.box(-fw / 2, fw / 2, yb, yt, tail_start, nose, body, bottom=True)
    m.solid_face(body, [(-fw / 2, yb, nose), (fw / 2, yb, nose), (0, yb + fh * 0.3, zn)], (0, yb + fh / 2, nose))
    m.solid_face(body, [(-fw / 2, yb, nose), (-fw / 2, yt, nose), (0, yb + fh * 0.3, zn)], (1, yb + fh / 2, nose))
    m.solid_face(body, [(fw / 2, yb, nose), (fw / 2, yt, nose), (0, yb + fh * 0.3, zn)], (-1, yb + fh / 2, nose))
    m.face(cockpit, [(-fw / 2, yt, nose), (fw / 2, yt, nose), (0, yb + fh * 0.3, zn)], (0, 1, 1))
    tc = (0, (yb + yt) / 2, tail_start)
    tip = (0, yt - fh * 0.2, zt)
    m.solid_face(body, [(-fw / 2, yb, tail_start), (-fw / 2, yt, tail_start), tip], (tc[0] + 1, tc[1], tc[2]))
    m.solid_face(body, [(fw / 2, yb, tail_start), (fw / 2, yt, tail_start), tip], (tc[0] - 1, tc[1], tc[2]))
    m.face(body, [(-fw / 2, yt, tail_start), (fw / 2, yt, tail_start), tip], (0, 1, 0))
    m.face(body, [(-fw / 2, yb, tail_start), (fw / 2, yb, tail_start), tip], (0, -1, 0))
    if rotor:
        r = span / 2
        m.face(DARK, [(-r, yt + 0.5, -0.3), (-r, yt + 0.5, 0.3), (r, yt + 0.5, 0.3), (r, yt + 0.5, -0.3)], "both")
        m.face(DARK, [(-0.3, yt + 0.5, -r), (-0.3, yt + 0.5, r), (0.3, yt + 0.5, r), (0.3, yt + 0.5, -r)], "both")
        m.line(DARK, [(0, yt, 0), (0, yt + 0.5, 0)])
        for x in (-fw * 0.7, fw * 0.7):
            m.line(DARK, [(x, 0.05, -length * 0.15), (x, 0.05, length * 0.25)])
        m.face(tail, [(0, yt, zt + 0.3), (0, yt + fh * 0.8, zt), (0, yt, zt + length * 0.08)], "both")
        return
    # Cockpit windows on the top of the fuselage behind the nose.
    m.face(cockpit, [(-fw / 2 + 0.01, yt + 0.01, nose - length * 0.08), (-fw / 2 + 0.01, yt + 0.01, nose),
                     (fw / 2 - 0.01, yt + 0.01, nose), (fw / 2 - 0.01, yt + 0.01, nose - length * 0.08)], (0, 1, 0))
    # Wings: flat, seen from above and below.
    wy = yt if high_wing else yb + fh * 0.2
    root = length * 0.16
    zr = length * 0.08
    m.face(tail, [(-span / 2, wy, zr - root * 0.35), (-span / 2, wy, zr - root * 0.9), (0, wy, zr - root),
                  (0, wy, zr)], "both")
    m.face(tail, [(span / 2, wy, zr - root * 0.35), (span / 2, wy, zr - root * 0.9), (0, wy, zr - root),
                  (0, wy, zr)], "both")
    # Tail plane and fin.
    ts = span * 0.35
    m.face(tail, [(-ts / 2, yt - fh * 0.2, zt + 0.2), (-ts / 2, yt - fh * 0.2, zt + length * 0.06),
                  (ts / 2, yt - fh * 0.2, zt + length * 0.06), (ts / 2, yt - fh * 0.2, zt + 0.2)], "both")
    m.face(tail, [(0, yt - fh * 0.2, zt + 0.1), (0, height, zt), (0, height, zt + length * 0.05),
                  (0, yt, zt + length * 0.16)], "both")


def aircraft_row(c):
    k = c.key
    body = c.colour("&Body", WHITE)
    cockpit = c.colour("&Cockpit", GLASS)
    tail = c.colour("&Tail/wings", GREY)
    if k == "&HELICO":
        aircraft(c, c.l, c.l, c.h, body, cockpit, tail, fuselage=c.w * 0.45, rotor=True)
    elif k == "&TRANSALL":
        aircraft(c, c.w, c.l, c.h, body, cockpit, tail, high_wing=True, fuselage=4.0)
    else:
        v = variant(k)
        aircraft(c, c.w, c.l, c.h, body, cockpit, tail, high_wing=v in (1, 3, 5), fuselage=1.2)


# The airliners have no fields and no sizes in the catalogue: each model
# has the proportions of its type and its company's colours.
AIRLINERS = {
    "&CO7572": (38, 47, 14, BLUE),
    "&DAL7272": (33, 47, 10, RED),
    "&UA7372": (28, 31, 11, NAVY),
    "&AA7673": (48, 55, 16, GREY),
    "&MCDMD90": (33, 46, 9, BLUE),
    "&MEMD88": (33, 46, 9, RED),
    "&USADC93": (28, 37, 8, NAVY),
}


def airliner(c):
    span, length, height, livery = AIRLINERS[c.key]
    c.w, c.l, c.h = span, length, height
    aircraft(c, span, length, height, WHITE, GLASS, livery, fuselage=length * 0.08)


def balloon(c):
    m, w, h = c.m, c.w, c.h
    envelope = c.colour("&Envelope", RED)
    basket = c.colour("&Basket", WOOD)
    r = w / 2
    y0 = h * 0.25
    m.stack(0, 0, [(r * 0.2, y0), (r * 0.85, h * 0.5), (r, h * 0.7), (r * 0.75, h * 0.9), (r * 0.3, h)], 8,
            envelope)
    m.box(-0.7, 0.7, 0, 1.1, -0.7, 0.7, basket, bottom=True)
    for x, z in ((-0.7, -0.7), (0.7, -0.7), (0.7, 0.7), (-0.7, 0.7)):
        m.line(DARK, [(x, 1.1, z), (x * r * 0.2 / 0.7, y0, z * r * 0.2 / 0.7)])


def windsock(c):
    m, h = c.m, c.h
    pole = c.colour("&Pole", WHITE)
    m.box(-0.06, 0.06, 0, h, -0.06, 0.06, pole)
    length = c.w - 0.3
    y = h - 0.45
    # The sleeve blows along +x, narrower and a little lower at its end.
    stripes = [ORANGE, WHITE, ORANGE, WHITE, ORANGE] if c.key == "&WINDSAIL" else [RED, WHITE, RED]
    n = len(stripes)
    for i, colour in enumerate(stripes):
        x0, x1 = 0.1 + length * i / n, 0.1 + length * (i + 1) / n
        r0, r1 = 0.45 - 0.25 * i / n, 0.45 - 0.25 * (i + 1) / n
        d0, d1 = 0.3 * i / n, 0.3 * (i + 1) / n
        a = [(x0, y - d0 + r0 * math.cos(2 * math.pi * k / 4 + math.pi / 4),
              r0 * math.sin(2 * math.pi * k / 4 + math.pi / 4)) for k in range(4)]
        b = [(x1, y - d1 + r1 * math.cos(2 * math.pi * k / 4 + math.pi / 4),
              r1 * math.sin(2 * math.pi * k / 4 + math.pi / 4)) for k in range(4)]
        for k in range(4):
            j = (k + 1) % 4
            m.face(colour, [a[k], a[j], b[j], b[k]], "both")
    if c.key == "&WINDSAI2":
        m.face(GREY, m.ring(0, 0, 1.2, 1.2, 0.05, 8, 0.5), (0, 1, 0))


# Flags: the pole and the flag in the country's colours, flying along +x.
def flag(c):
    m, h = c.m, c.h
    pole = c.colour("&Pole", WHITE)
    m.box(-0.05, 0.05, 0, h, -0.05, 0.05, pole)
    fw, fh = 3.0, 2.0
    x0, y1 = 0.06, h - 0.1
    y0 = y1 - fh

    def rect(colour, a, b, cc, d):
        # a, b: from the hoist 0..1 across; cc, d: from the bottom 0..1 up.
        m.face(colour, [(x0 + fw * a, y0 + fh * cc, 0), (x0 + fw * a, y0 + fh * d, 0), (x0 + fw * b, y0 + fh * d, 0),
                        (x0 + fw * b, y0 + fh * cc, 0)], "both")

    def tri(colour, pts):
        m.face(colour, [(x0 + fw * a, y0 + fh * b, 0) for a, b in pts], "both")

    def disc(colour, cx, cy, r, n=8):
        m.face(colour, [(x0 + fw * cx + fw * r * math.cos(2 * math.pi * k / n) * fh / fw,
                         y0 + fh * cy + fh * r * math.sin(2 * math.pi * k / n) * 1.0, 0) for k in range(n)], "both")

    k = c.key
    if k == "&FLAGFR":
        rect(BLUE, 0, 1 / 3, 0, 1), rect(WHITE, 1 / 3, 2 / 3, 0, 1), rect(RED, 2 / 3, 1, 0, 1)
    elif k == "&FLAGBEL":
        rect(BLACK, 0, 1 / 3, 0, 1), rect(YELLOW, 1 / 3, 2 / 3, 0, 1), rect(RED, 2 / 3, 1, 0, 1)
    elif k == "&FLAGITA":
        rect("21", 0, 1 / 3, 0, 1), rect(WHITE, 1 / 3, 2 / 3, 0, 1), rect(RED, 2 / 3, 1, 0, 1)
    elif k == "&FLAGGER":
        rect(BLACK, 0, 1, 2 / 3, 1), rect(RED, 0, 1, 1 / 3, 2 / 3), rect(GOLD, 0, 1, 0, 1 / 3)
    elif k == "&FLAGCAN":
        rect(RED, 0, 0.25, 0, 1), rect(WHITE, 0.25, 0.75, 0, 1), rect(RED, 0.75, 1, 0, 1)
        tri(RED, [(0.4, 0.3), (0.5, 0.75), (0.6, 0.3)])
    elif k == "&FLAGJAP":
        rect(WHITE, 0, 1, 0, 1)
        disc(RED, 0.5, 0.5, 0.3)
    elif k == "&FLAGEUR":
        rect(BLUE, 0, 1, 0, 1)
        for i in range(12):
            a = 2 * math.pi * i / 12
            cx, cy = 0.5 + 0.22 * math.cos(a) * fh / fw, 0.5 + 0.33 * math.sin(a)
            rect(YELLOW, cx - 0.02, cx + 0.02, cy - 0.03, cy + 0.03)
    elif k == "&FLAGUK":
        rect(NAVY, 0, 1, 0, 1)
        for a, b in (((0, 0.1), (0.9, 1)), ((0, 0.9), (0.9, 0))):
            (ax, ay), (bx, by) = a, b
            tri(WHITE, [(ax, ay), (ax + 0.1, ay if ay < 0.5 else ay - 0.1), (bx + 0.1, by if by > 0.5 else by + 0.1)])
            tri(WHITE, [(ax, ay), (bx, by), (bx + 0.1, by if by > 0.5 else by + 0.1)])
        rect(WHITE, 0, 1, 0.35, 0.65), rect(WHITE, 0.4, 0.6, 0, 1)
        rect(RED, 0, 1, 0.42, 0.58), rect(RED, 0.45, 0.55, 0, 1)
    elif k == "&FLAGUSA":
        for i in range(13):
            rect(RED if i % 2 == 0 else WHITE, 0, 1, i / 13, (i + 1) / 13)
        rect(NAVY, 0, 0.4, 6 / 13, 1)
    elif k == "&FLAGAUS":
        rect(NAVY, 0, 1, 0, 1)
        rect(WHITE, 0, 0.5, 0.72, 0.78), rect(WHITE, 0.22, 0.28, 0.5, 1)
        rect(RED, 0, 0.5, 0.74, 0.76), rect(RED, 0.24, 0.26, 0.5, 1)
        disc(WHITE, 0.25, 0.25, 0.08)
        for cx, cy in ((0.75, 0.2), (0.62, 0.5), (0.75, 0.8), (0.88, 0.55)):
            disc(WHITE, cx, cy, 0.04, 5)
    elif k == "&FLAGRSA":
        rect(RED, 0, 1, 2 / 3, 1), rect(BLUE, 0, 1, 0, 1 / 3), rect(WHITE, 0, 1, 1 / 3, 2 / 3)
        rect(GREEN, 0.3, 1, 0.4, 0.6)
        tri(GREEN, [(0, 0.1), (0, 0.9), (0.42, 0.5)])
        tri(BLACK, [(0, 0.25), (0, 0.75), (0.28, 0.5)])
    else:
        rect(WHITE, 0, 1, 0, 1)


# Trees: a trunk and a crown of stacked cones.
TREES = {
    # key: (crown shape, crown colour, trunk colour)
    "&AULNE": ("round", "21", TRUNK),
    "&BOULEAU": ("oval", "3E", WHITE),
    "&CHARME": ("round", "3C", TRUNK),
    "&CHENE": ("wide", "38", TRUNK),
    "&CYPRES": ("spindle", "38", TRUNK),
    "&HETRE": ("round", "3D", TRUNK),
    "&PALM": ("palm", "21", BROWN),
    "&PEUPLIER": ("spindle", "3C", TRUNK),
    "&PLATANE": ("wide", "31", TAN),
    "&SAPIN": ("cone", "3B", TRUNK),
    "&TILLEUL": ("oval", "36", TRUNK),
    "&ARBRE1": ("round", "3C", TRUNK),
    "&ARBRE2": ("oval", "36", TRUNK),
    "&ARBRE3": ("round", "21", TRUNK),
    "&ARBRE4": ("cone", "3B", TRUNK),
    "&ARBRE5": ("spindle", "3C", TRUNK),
}


def one_tree(m, x, z, w, h, shape, crown, trunk):
    r = w / 2
    n = 6
    if shape == "palm":
        m.frustum(x, z, 0.25, 0, 0.15, h * 0.85, 4, trunk)
        for i in range(6):
            a = 2 * math.pi * i / 6
            ux, uz = math.cos(a), math.sin(a)
            px, pz = -uz * 0.5, ux * 0.5
            top = (x, h, z)
            mid = (x + ux * r * 0.6, h * 0.95, z + uz * r * 0.6)
            end = (x + ux * r, h * 0.75, z + uz * r)
            m.face(crown, [top, (mid[0] + px, mid[1], mid[2] + pz), end, (mid[0] - px, mid[1], mid[2] - pz)], "both")
        return
    if shape == "cone":
        m.frustum(x, z, r * 0.08, 0, r * 0.08, h * 0.15, 4, trunk)
        for lo, hi, rr in ((0.12, 0.55, 1.0), (0.4, 0.8, 0.72), (0.65, 1.0, 0.45)):
            m.frustum(x, z, r * rr, h * lo, 0, h * hi, n, crown, phase=0.0)
            m.face(crown, m.ring(x, z, r * rr, r * rr, h * lo, n, 0.0), (0, -1, 0))
        return
    profiles = {
        "round": [(0.3, 0.3), (1.0, 0.5), (0.85, 0.8), (0.25, 1.0)],
        "oval": [(0.25, 0.3), (0.9, 0.55), (0.7, 0.85), (0.15, 1.0)],
        "wide": [(0.5, 0.35), (1.0, 0.55), (0.8, 0.85), (0.3, 1.0)],
        "spindle": [(0.4, 0.1), (1.0, 0.35), (0.6, 0.8), (0, 1.0)],
    }
    prof = profiles[shape]
    start = prof[0][1]
    m.frustum(x, z, max(0.1, r * 0.08), 0, max(0.08, r * 0.06), h * start, 4, trunk)
    m.stack(x, z, [(r * a, h * b) for a, b in prof], n, crown, cap=prof[-1][0] > 0)
    m.face(crown, m.ring(x, z, r * prof[0][0], r * prof[0][0], h * start, n, 0.5), (0, -1, 0))


def tree(c):
    shape, crown, trunk = TREES[c.key]
    w, l, h = c.w, c.l, c.h
    if w > l * 3:
        # A row of trees across.
        count = max(2, int(round(w / l)))
        step = w / count
        for i in range(count):
            x = -w / 2 + step * (i + 0.5)
            hh = h * (0.85 + 0.15 * ((i * 7) % 3) / 2)
            one_tree(c.m, x, 0, min(step, l) * 1.0, hh, shape, crown, trunk)
    else:
        one_tree(c.m, 0, 0, min(w, l), h, shape, crown, trunk)


# Tree edges: a long band of foliage whose half-length and half-width are
# the object's first two fields (whole metres).
EDGES = {
    "&LISBOUL1": "3E", "&LISBOUL2": "36", "&LISBUIS1": "31", "&LISBUIS2": "28",
    "&LISCADU1": "3C", "&LISCADU2": "21", "&LISSAPIN": "3B",
}


def tree_edge(c):
    m, h = c.m, c.h
    colour = EDGES[c.key]
    hl = Param(c.field("Length (m/2)"), sample=100)
    hw = Param(c.field("Width (m/2)"), sample=10)
    # Ridge along the middle; the two long faces slope down to the edges.
    m.face(colour, [(-hw, 0, -hl), (0, h, -hl), (0, h, hl), (-hw, 0, hl)], (-1, 0.5, 0))
    m.face(colour, [(hw, 0, -hl), (0, h, -hl), (0, h, hl), (hw, 0, hl)], (1, 0.5, 0))
    m.face(colour, [(-hw, 0, -hl), (0, h, -hl), (hw, 0, -hl)], (0, 0, -1))
    m.face(colour, [(-hw, 0, hl), (0, h, hl), (hw, 0, hl)], (0, 0, 1))
    if c.key.endswith("2"):
        m.face("18", [(-hw, 0.1, -hl), (-hw, 0.1, hl), (hw, 0.1, hl), (hw, 0.1, -hl)], (0, 1, 0))


# Which builder draws which row.
def builder(key):
    k = key.upper()
    table = [
        (("&HANGAR",), hangar),
        (("&BUILDNG",), building),
        (("&TRANSFO",), transformer),
        (("&POMPES",), fuel_pumps),
        (("&VILLA",), house),
        (("&EGLISE",), church),
        (("&CHATEAU",), water_tower),
        (("&TOURTLCM",), control_tower),
        (("&CHEMINEE",), chimney),
        (("&TANK",), tank),
        (("&SILO",), silo),
        (("&PHARE",), lighthouse),
        (("&MOULIN",), windmill),
        (("&TRIBUNE",), grandstand),
        (("&STADE",), stadium),
        (("&TENNIS",), tennis),
        (("&AIRESIGN",), signal_area),
        (("&WINDTEE",), wind_tee),
        (("&TETRA",), tetrahedron),
        (("&RWYSIGN", "&CATS", "&RWYS", "&RAMP", "&STOP"), sign),
        (("&PLOT",), plot),
        (("&LAMPAD",), lamp_post),
        (("&LIGHTS",), lights),
        (("&ANTEN", "&PYLONE"), mast),
        (("&RADAR",), radar),
        (("&VOR",), vor),
        (("&ILSGLI",), glide_antenna),
        (("&ILSLOC",), localizer),
        (("&BRIDGE",), bridge),
        (("&COLLINE",), hill),
        (("&GRUE",), crane),
        (("&FERRIS",), ferris),
        (("&ROLLER",), roller),
        (("&SHIP",), ship),
        (("&CAR",), car),
        (("&HELICO", "&TRANSALL", "&PLANE"), aircraft_row),
        (("&MONTGOLF",), balloon),
        (("&WINDSAI",), windsock),
        (("&FLAG",), flag),
        (("&LIS",), tree_edge),
    ]
    if k == "&T":
        return landing_tee
    if k in AIRLINERS:
        return airliner
    if k in TREES:
        return tree
    for prefixes, fn in table:
        if any(k.startswith(p) for p in prefixes):
            return fn
    raise SystemExit("no model for catalogue row " + key)


# --- the files ------------------------------------------------------------------


def field_notes(row):
    notes = []
    for i, label in enumerate(row.labels):
        label = label.strip()
        n = 6 + i
        if not label:
            text = "not used"
        elif label.startswith("&"):
            text = "colour code of the part \"%s\"" % label[1:]
            if label == "&Not used":
                text = "not used"
        else:
            text = "\"%s\"" % label
        notes.append((n, text))
    return notes


def used_params(lines):
    used = set()
    for line in lines:
        i = line.find("%")
        while i >= 0:
            j = i + 1
            while j < len(line) and line[j].isdigit():
                j += 1
            if j > i + 1:
                used.add(int(line[i + 1:j]))
            i = line.find("%", j)
    return used


def catalogue_macro(row):
    c = Ctx(row)
    build = builder(row.key)
    build(c)
    model = c.m.turned(long_axis(row.key))
    body = model.body()
    factor = scale_factor(row.key)
    length, width = c.l, c.w
    if row.key.upper().startswith("&BRIDGE") and width == 0:
        width = 20  # twice the default half-width of the third field
    if row.key.upper().startswith("&LIS"):
        length, width = 200, 20  # twice the default half-length and half-width
    used = used_params(body)
    notes = dict(field_notes(row))
    name = row.file
    head = [
        ";API_SIZE %d %d" % (max(1, int(length + 0.5)), max(1, int(width + 0.5))),
        "; %s - %s (%s)." % (name, row.en, row.fr),
        "; Written by scripts/make_macros.py from the object catalogue.",
        "; %g m wide, %g m long, %g m high; drawn in units of %s m (the designer's" % (
            c.w, c.l, c.h, ("%g" % factor)),
        ";   scale for this object is its size times %s)." % ("%g" % factor),
        "; Parameters, in the order the designer passes them:",
        ";   %1 %2   latitude and longitude of the object",
        ";   %3      radius of the area (km)",
        ";   %4      scale",
        ";   %5      heading (degrees)",
    ]
    for n in range(6, 10):
        text = notes[n]
        if text != "not used" and n not in used:
            text += " (not drawn by this model)"
        head.append(";   %%%d      %s" % (n, text))
    head += [
        ";   %10     visual range (m)",
        ";   %11     altitude (m); the model stands on the ground",
        ";   %12     density level from which the object is shown (0 to 4)",
        ";   %13 %14 \"V2=\" and the range of the size",
    ]
    return head + frame(body, "%12")


def frame(body, density):
    return [
        "Area( 5  %1  %2  %3 )",
        "    IfVarRange( :  0346  " + density + "  4 )",
        "    PerspectiveCall( :P0 )",
        "    ShadowCall( :S0 )",
        "    Jump( : )",
        ":P0",
        "    Perspective",
        ":S0",
        "    RefPoint( 7  :S1  %4  %1  %2  V1= %10  V2= %14 )",
        "    RotatedCall( :R0  0 0 %5 )",
        ":S1",
        "    Return",
        ":R0",
    ] + body + [
        "    Return",
        "EndA",
    ]


# --- the models the runway and navaid sections call -------------------------------------

ATIS = """;API_SIZE 6 6
; brnvkati.api - the ATIS station symbol: a small hut with an antenna.
; Parameters: %1 %2 latitude and longitude of the station.
Area( 5  %1  %2  4 )
    RefPoint( 7  :ati  1  %1  %2  V1= 4000 )
    Points( 1
         -3 0 -3
         -3 3 -3
          3 3 -3
          3 0 -3
         -3 0 3
         -3 3 3
          3 3 3
          3 0 3
          0 9 0
         )
    SurfaceColor( 0F F0 )
    Poly( a  1 2 3 4 )
    Poly( a  8 7 6 5 )
    Poly( a  5 6 2 1 )
    Poly( a  4 3 7 8 )
    Poly( a  2 6 7 3 )
    LineColor( 01 F0 )
    MoveToPt( 9 )
    DrawToPt( 2 )
:ati
EndA
"""

VOR = """;API_SIZE 10 10
; brnvkvor.api - the VOR and NDB station symbol: a white disc on a hut.
; Parameters: %1 %2 latitude and longitude of the station.
Area( 5  %1  %2  4 )
    RefPoint( 7  :vor  1  %1  %2  V1= 4000 )
    Points( 1
         -5 2 -5
         -5 2 5
          5 2 5
          5 2 -5
         -2 0 -2
         -2 2 -2
          2 2 -2
          2 0 -2
         )
    SurfaceColor( 0F F0 )
    Poly( a  4 3 2 1 )
    SurfaceColor( 05 F0 )
    Poly( a  5 6 7 8 )
:vor
EndA
"""

LIGHT_PARAMS = """; Parameters, in the order the designer passes them:
;   %1 %2   latitude and longitude of the runway centre
;   %3 %4   null null
;   %5      heading of the {what} (degrees, magnetic)
;   %6      distance from the runway centre along the heading (metres)
;   %7      distance to the side of the runway axis (metres, negative: left)
;   %8      {kind}
;   %9      glide angle (degrees)
;   %10     null
;   %11     airport altitude (metres)
"""

# Each light is a point drawn as a line of no length.
PAPI = (""";API_SIZE 20 10
; papi02.api - PAPI light bar beside a runway threshold.
""" + LIGHT_PARAMS.format(what="light bar", kind="PAPI kind: 0 two lights, 1 four lights, 2 four lights both sides") +
        """Area( 5  %1  %2  10 )
    RefPoint( 7  :papi  1  %1  %2  V1= 10000 )
    RotatedCall( :bar  0 0 %5 )
    Return
:bar
    LineColor( 0E F0 )
    Points( 1
         %7 0 %6
         -9 0 0
         -18 0 0
         -27 0 0
         )
    MoveToPt( 1 )
    DrawToPt( 1 )
    MoveToPt( 2 )
    DrawToPt( 2 )
    MoveToPt( 3 )
    DrawToPt( 3 )
    MoveToPt( 4 )
    DrawToPt( 4 )
    Return
:papi
EndA
""")

TVASI = (""";API_SIZE 40 20
; tvasi.api - T-VASI light bars beside a runway threshold.
""" + LIGHT_PARAMS.format(what="bars", kind="T-VASI kind: 1 left side, 2 right side, 3 both sides") +
         """Area( 5  %1  %2  10 )
    RefPoint( 7  :tvasi  1  %1  %2  V1= 10000 )
    RotatedCall( :bars  0 0 %5 )
    Return
:bars
    LineColor( 0E F0 )
    Points( 1
         %7 0 %6
         %7 0 -30
         %7 0 30
         )
    MoveToPt( 1 )
    DrawToPt( 1 )
    MoveToPt( 2 )
    DrawToPt( 2 )
    MoveToPt( 3 )
    DrawToPt( 3 )
    Return
:tvasi
EndA
""")

# --- the user macros of the sample airport ----------------------------------------------
# They are named in the sample's include section with their own parameters
# and stand at fixed places of the sample airport (north of the apron).

SAMPLE_LAT = "46:12:33.70"
SAMPLE_LON = "6:08:12.00"
SOCK_LAT = "46:12:32.50"
SOCK_LON = "6:07:47.25"


def sample_lamps():
    m = Model(1.0)
    for i in range(6):
        x = -50 + i * 20
        m.box(x - 0.1, x + 0.1, 0, 8, -0.1, 0.1, "%2")
        m.box(x - 0.3, x + 0.3, 8, 8.4, -0.3, 0.3, "%1")
        m.face("%1", m.ring(x, 0, 2.0, 2.0, 0.05, 8, 0.5), (0, 1, 0))
    lines = [
        ";API_SIZE 104 4",
        "; lamp1.api - six lamp posts in a row north of the sample airport's apron.",
        "; Written by scripts/make_macros.py.",
        "; Parameters: %1 colour code of the lamps and of the light on the ground,",
        ";   %2 colour code of the posts.",
        "Area( 5  " + SAMPLE_LAT + "  " + SAMPLE_LON + "  4 )",
        "    RefPoint( 7  :lamps  1  " + SAMPLE_LAT + "  " + SAMPLE_LON + "  V1= 4000 )",
    ]
    lines += m.body()
    lines += [":lamps", "EndA"]
    return lines


def sample_windsock():
    # Drawn for a mast of 8 m in units of 1/8 of the mast: the size
    # parameter is the scale, so the mast is %2 metres high.
    m = Model(8.0)
    m.box(-0.08, 0.08, 0, 8, -0.08, 0.08, GREY)
    for i, colour in enumerate(("%1", WHITE, "%1")):
        x0, x1 = 0.1 + i * 1.2, 0.1 + (i + 1) * 1.2
        r0, r1 = 0.45 - 0.08 * i, 0.45 - 0.08 * (i + 1)
        a = [(x0, 7.5 - 0.1 * i + r0 * math.cos(math.pi / 2 * k + math.pi / 4),
              r0 * math.sin(math.pi / 2 * k + math.pi / 4)) for k in range(4)]
        b = [(x1, 7.4 - 0.1 * i + r1 * math.cos(math.pi / 2 * k + math.pi / 4),
              r1 * math.sin(math.pi / 2 * k + math.pi / 4)) for k in range(4)]
        for k in range(4):
            j = (k + 1) % 4
            m.face(colour, [a[k], a[j], b[j], b[k]], "both")
    lines = [
        ";API_SIZE 4 2",
        "; windsk.api - the windsock beside the sample airport's runway 09.",
        "; Written by scripts/make_macros.py.",
        "; Parameters: %1 colour code of the sleeve, %2 height of the mast (m),",
        ";   %3 direction the sleeve points to (degrees).",
        "Area( 5  " + SOCK_LAT + "  " + SOCK_LON + "  4 )",
        "    RefPoint( 7  :sock  %2  " + SOCK_LAT + "  " + SOCK_LON + "  V1= 4000 )",
        "    RotatedCall( :sleeve  0 0 %3 )",
        "    Return",
        ":sleeve",
    ]
    lines += m.body()
    lines += ["    Return", ":sock", "EndA"]
    return lines


# --- main ------------------------------------------------------------------------


def write(path, lines):
    text = "\n".join(lines) + "\n"
    with open(path, "wb") as f:
        f.write(text.encode("cp1252"))


def main():
    api = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "api")
    samples = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "samples")
    rows = read_catalogue(os.path.join(ROOT, "resources", "data", "objects.dat"))
    os.makedirs(api, exist_ok=True)
    written = []
    for row in rows:
        lines = catalogue_macro(row)
        names = [row.file]
        if row.key.upper() == "&LIGHTS1":
            names.append("lights1.api")
        for name in names:
            stem = name.split(".")[0]
            if len(stem) > 8:
                raise SystemExit("the name %s breaks the 8.3 rule" % name)
            out = list(lines)
            out[1] = out[1].replace(row.file, name, 1)
            write(os.path.join(api, name), out)
            written.append(name)
    for name, text in (("brnvkati.api", ATIS), ("brnvkvor.api", VOR), ("papi02.api", PAPI), ("tvasi.api", TVASI)):
        write(os.path.join(api, name), text.rstrip("\r\n").split("\n"))
        written.append(name)
    write(os.path.join(samples, "lamp1.api"), sample_lamps())
    write(os.path.join(samples, "windsk.api"), sample_windsock())
    print("%d macro files written into %s, 2 into %s" % (len(written), api, samples))


if __name__ == "__main__":
    main()
