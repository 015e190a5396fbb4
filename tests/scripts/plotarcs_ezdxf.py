"""Reads a plotted DXF with ezdxf and checks its arcs against the stored
outline's: each expected arc (a line "sx sy ex ey mx my tol" of sheet
coordinates: its two ends and its middle) is an ARC whose two ends lie on
the expected ends and whose middle lies on the expected middle, within tol.
"""
import math
import sys

from ezdxf import recover

doc, auditor = recover.readfile(sys.argv[1])
arcs = [e for e in doc.modelspace() if e.dxftype() == "ARC"]
failures = []


def point(e, deg):
    c, r = e.dxf.center, e.dxf.radius
    t = math.radians(deg)
    return (c.x + r * math.cos(t), c.y + r * math.sin(t))


def near(p, q, tol):
    return math.dist(p, q) <= tol


for line in open(sys.argv[2]):
    sx, sy, ex, ey, mx, my, tol = map(float, line.split())
    want_ends, want_mid = [(sx, sy), (ex, ey)], (mx, my)
    found = None
    for e in arcs:
        a1, a2 = e.dxf.start_angle, e.dxf.end_angle
        sweep = (a2 - a1) % 360.0
        ends = [point(e, a1), point(e, a2)]
        mid = point(e, a1 + sweep / 2)
        ends_ok = (near(ends[0], want_ends[0], tol) and near(ends[1], want_ends[1], tol)) or (
            near(ends[0], want_ends[1], tol) and near(ends[1], want_ends[0], tol))
        if ends_ok and near(mid, want_mid, tol):
            found = e
            break
    if found is None:
        got = [(round(e.dxf.center.x, 4), round(e.dxf.center.y, 4), round(e.dxf.radius, 4),
                round(e.dxf.start_angle, 3), round(e.dxf.end_angle, 3)) for e in arcs]
        failures.append(f"no ARC from {want_ends[0]} to {want_ends[1]} through {want_mid}; arcs: {got}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
