#!/usr/bin/env python3
"""Draws the program's logo, resources/bitmaps/ZELLOGO.bmp.

A flat roof in section between two parapets: tapered insulation boards fall
from both parapets to the drain in the middle, with arrows showing the fall,
and the word PLANORA below. Drawn with four by four samples per pixel and
written as an 8-bit Windows bitmap. Standard library only; the same output
every run.

    python3 scripts/make_logo.py [OUT.bmp]
"""
import math
import os
import struct
import sys

W, H = 280, 165
SS = 4  # samples per pixel in each direction

WHITE = (255, 255, 255)
SKY = (234, 243, 251)
NAVY = (31, 58, 95)
WALL = (205, 209, 214)
WALL_EDGE = (120, 126, 134)
WINDOW = (150, 188, 222)
DECK = (96, 100, 108)
FOAM = (244, 190, 80)
FOAM_DARK = (203, 138, 40)
MEMBRANE = (52, 56, 62)
WATER = (38, 120, 200)

# Shapes in pixel coordinates (y down), painted in order.
shapes = []


def poly(colour, pts):
    shapes.append(("poly", colour, pts))


def rect(colour, l, t, r, b):
    poly(colour, [(l, t), (r, t), (r, b), (l, b)])


def stroke(colour, width, pts):
    shapes.append(("stroke", colour, width, pts))


# ---- the roof -----------------------------------------------------------------

LEFT, RIGHT = 24, 256      # outer faces of the parapets
PAR = 8                    # parapet thickness
DECK_Y = 68                # top of the roof deck
BASE = 4                   # flat board under the tapered ones
RISE = 20                  # taper at the parapets
MID = (LEFT + RIGHT) / 2   # the drain
BOARDS = 4                 # tapered boards on each side

rect(SKY, 0, 0, W, 104)
# Building below the deck, with a row of windows.
rect(WALL_EDGE, LEFT, DECK_Y + 6, RIGHT, 104)
rect(WALL, LEFT + 1, DECK_Y + 6, RIGHT - 1, 104)
for i in range(6):
    x = LEFT + 18 + i * 36
    rect(WINDOW, x, DECK_Y + 13, x + 16, 100)
rect(DECK, LEFT, DECK_Y, RIGHT, DECK_Y + 6)
# Parapets.
PAR_TOP = DECK_Y - 36
rect(WALL_EDGE, LEFT, PAR_TOP, LEFT + PAR, DECK_Y)
rect(WALL_EDGE, RIGHT - PAR, PAR_TOP, RIGHT, DECK_Y)
rect(MEMBRANE, LEFT - 2, PAR_TOP - 2, LEFT + PAR + 2, PAR_TOP + 2)
rect(MEMBRANE, RIGHT - PAR - 2, PAR_TOP - 2, RIGHT + 2, PAR_TOP + 2)

inner_l, inner_r = LEFT + PAR, RIGHT - PAR
top_base = DECK_Y - BASE


def surface(x):
    """Top of the insulation at x: highest at the parapets, lowest at the drain."""
    if x <= MID:
        f = (MID - x) / (MID - inner_l)
    else:
        f = (x - MID) / (inner_r - MID)
    return top_base - RISE * f


rect(FOAM, inner_l, top_base, inner_r, DECK_Y)
for side in (0, 1):
    a, b = (inner_l, MID) if side == 0 else (MID, inner_r)
    step = (b - a) / BOARDS
    for k in range(BOARDS):
        x0, x1 = a + k * step, a + (k + 1) * step
        poly(FOAM, [(x0, top_base), (x1, top_base), (x1, surface(x1)), (x0, surface(x0))])
# Joints between the boards and under the tapered layer.
stroke(FOAM_DARK, 1, [(inner_l, top_base), (inner_r, top_base)])
for side in (0, 1):
    a, b = (inner_l, MID) if side == 0 else (MID, inner_r)
    step = (b - a) / BOARDS
    for k in range(1, BOARDS):
        x = a + k * step
        stroke(FOAM_DARK, 1, [(x, DECK_Y), (x, surface(x))])
# Membrane over the insulation and up the parapets.
stroke(MEMBRANE, 2.2, [(inner_l, PAR_TOP + 2), (inner_l, surface(inner_l)), (MID, surface(MID)),
                      (inner_r, surface(inner_r)), (inner_r, PAR_TOP + 2)])
# The drain: a bowl in the surface and its pipe through the deck.
dy = surface(MID)
poly(MEMBRANE, [(MID - 7, dy - 1), (MID + 7, dy - 1), (MID + 3, dy + 5), (MID - 3, dy + 5)])
rect(MEMBRANE, MID - 3, dy + 4, MID + 3, DECK_Y + 12)


def arrow(x0, x1):
    """A fall arrow just above the surface, from x0 towards x1."""
    lift = 7
    p0 = (x0, surface(x0) - lift)
    p1 = (x1, surface(x1) - lift)
    stroke(WATER, 2, [p0, p1])
    ang = math.atan2(p1[1] - p0[1], p1[0] - p0[0])
    for turn in (2.6, -2.6):
        stroke(WATER, 2, [p1, (p1[0] + 7 * math.cos(ang + turn), p1[1] + 7 * math.sin(ang + turn))])


arrow(inner_l + 20, MID - 24)
arrow(inner_r - 20, MID + 24)
# A drop over the drain.
cx, cy = MID, dy - 20
poly(WATER, [(cx + 6 * math.sin(t) * math.sin(t / 2), cy - 7 * math.cos(t))
             for t in (2 * math.pi * i / 40 for i in range(40))])

# ---- the word -------------------------------------------------------------------

CAP = 38          # letter height
LW = 27           # letter width
GAP = 9           # between letters
PEN = 7           # stroke width
TEXT_TOP = 116

# Letters as strokes on a unit box (x 0..1 left to right, y 0..1 top to bottom);
# curves are point lists.


def bowl(x0, y0, y1, reach):
    """A closed bowl from (x0, y0) to (x0, y1) bulging right to x0 + reach."""
    r = (y1 - y0) / 2
    straight = max(0.0, reach - r * CAP / LW)
    pts = [(x0, y0), (x0 + straight, y0)]
    for i in range(1, 16):
        t = -math.pi / 2 + math.pi * i / 16
        pts.append((x0 + straight + r * CAP / LW * math.cos(t), y0 + r + r * math.sin(t)))
    pts += [(x0 + straight, y1), (x0, y1)]
    return pts


def oval():
    pts = []
    for i in range(49):
        t = 2 * math.pi * i / 48
        pts.append((0.5 + 0.5 * math.cos(t), 0.5 + 0.5 * math.sin(t)))
    return pts


LETTERS = {
    "P": [[(0, 1), (0, 0)], bowl(0, 0, 0.52, 0.95)],
    "L": [[(0, 0), (0, 1), (0.9, 1)]],
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.24, 0.64), (0.76, 0.64)]],
    "N": [[(0, 1), (0, 0), (1, 1), (1, 0)]],
    "O": [oval()],
    "R": [[(0, 1), (0, 0)], bowl(0, 0, 0.52, 0.95), [(0.45, 0.52), (1, 1)]],
}

word = "PLANORA"
total = len(word) * LW + (len(word) - 1) * GAP
x = (W - total) / 2
inset = PEN / 2
for ch in word:
    for line in LETTERS[ch]:
        pts = [(x + inset + px * (LW - 2 * inset), TEXT_TOP + inset + py * (CAP - 2 * inset)) for px, py in line]
        stroke(NAVY, PEN, pts)
    x += LW + GAP
# A rule between picture and word.
rect(NAVY, 16, 104, W - 16, 106)

# ---- rendering ------------------------------------------------------------------


def inside(pts, x, y):
    c = False
    n = len(pts)
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            c = not c
    return c


def near_polyline(pts, half, x, y):
    for i in range(len(pts) - 1):
        x0, y0 = pts[i]
        x1, y1 = pts[i + 1]
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy
        t = 0 if ll == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
        ex, ey = x0 + t * dx - x, y0 + t * dy - y
        if ex * ex + ey * ey <= half * half:
            return True
    return False


def bbox(shape):
    pts = shape[2] if shape[0] == "poly" else shape[3]
    grow = 0 if shape[0] == "poly" else shape[2] / 2 + 1
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow


def render():
    sw, sh = W * SS, H * SS
    samples = [WHITE] * (sw * sh)
    for shape in shapes:
        l, t, r, b = bbox(shape)
        for sy in range(max(0, int(t * SS)), min(sh, int(math.ceil(b * SS)) + 1)):
            y = (sy + 0.5) / SS
            for sx in range(max(0, int(l * SS)), min(sw, int(math.ceil(r * SS)) + 1)):
                x = (sx + 0.5) / SS
                if shape[0] == "poly":
                    hit = inside(shape[2], x, y)
                else:
                    hit = near_polyline(shape[3], shape[2] / 2, x, y)
                if hit:
                    samples[sy * sw + sx] = shape[1]
    pixels = []
    for py in range(H):
        for px in range(W):
            acc = [0, 0, 0]
            for sy in range(py * SS, py * SS + SS):
                for sx in range(px * SS, px * SS + SS):
                    c = samples[sy * sw + sx]
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = SS * SS
            pixels.append(tuple((v + n // 2) // n for v in acc))
    return pixels


def palette_of(pixels):
    """The 256 most used colours; the others take their nearest."""
    count = {}
    for p in pixels:
        count[p] = count.get(p, 0) + 1
    pal = sorted(count, key=lambda c: (-count[c], c))[:256]
    index = {c: i for i, c in enumerate(pal)}

    def nearest(c):
        return min(range(len(pal)), key=lambda i: sum((a - b) ** 2 for a, b in zip(pal[i], c)))

    return pal, [index[p] if p in index else nearest(p) for p in pixels]


def bmp8(pal, idx):
    stride = (W + 3) & ~3
    bits = bytearray()
    for y in range(H - 1, -1, -1):
        row = bytes(idx[y * W:(y + 1) * W])
        bits += row + b"\0" * (stride - W)
    pal_bytes = b"".join(bytes((c[2], c[1], c[0], 0)) for c in pal)
    off = 14 + 40 + len(pal_bytes)
    head = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(bits), 3780, 3780, len(pal), 0)
    return head + info + pal_bytes + bytes(bits)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "bitmaps", "ZELLOGO.bmp")
    pal, idx = palette_of(render())
    data = bmp8(pal, idx)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
