#!/usr/bin/env python3
"""Checks extend points against shapely. Each "O" line is an outline (x y
pairs), each "P h px py ax ay bx by" line a point, its direction (1
horizontal) and the two ends the program found: they must be the nearest
crossings of the line through the point with the outline's boundary on
either side (the point itself left out), or the point where a side has
none. Points within two units of the outline, and lines passing within
two units of a vertex but not through it, lie in the program's pick
tolerance band and are left out."""
import sys

from shapely.geometry import LineString, MultiPoint, Point, Polygon

TOL = 1e-6


def crossings(boundary, line):
    hit = boundary.intersection(line)
    pts = []
    for g in getattr(hit, "geoms", [hit]):
        if g.is_empty:
            continue
        if isinstance(g, Point):
            pts.append((g.x, g.y))
        else:  # an edge lying on the line: its ends
            pts.extend(g.coords)
    return pts


bad = checked = 0
poly = None
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == "O":
        v = list(map(float, f[1:]))
        poly = Polygon(list(zip(v[0::2], v[1::2])))
        continue
    h = int(f[1])
    px, py, ax, ay, bx, by = map(float, f[2:])
    k = 0 if h else 1
    p = (px, py)
    if poly.exterior.distance(Point(p)) < 2.0:
        continue
    if any(0.0 < abs(v[1 - k] - p[1 - k]) < 2.0 for v in poly.exterior.coords):
        continue
    ray = LineString([(px - 1e5, py), (px + 1e5, py)]) if h else LineString([(px, py - 1e5), (px, py + 1e5)])
    cs = [c[k] for c in crossings(poly.exterior, ray) if abs(c[0] - px) > TOL or abs(c[1] - py) > TOL]
    high = [c for c in cs if c > p[k] + TOL]
    low = [c for c in cs if c <= p[k] + TOL]
    want_lo = max(low) if low else p[k]
    want_hi = min(high) if high else p[k]
    got_lo, got_hi = (ax, bx) if h else (ay, by)
    checked += 1
    if abs(got_lo - want_lo) > 1e-6 or abs(got_hi - want_hi) > 1e-6:
        bad += 1
        if bad < 10:
            print(f"point {p} h={h}: got {got_lo} {got_hi}, shapely {want_lo} {want_hi}")
if bad:
    print(f"FAIL: {bad} points differ")
    sys.exit(1)
if checked < 500:
    print(f"FAIL: only {checked} points checked")
    sys.exit(1)
print(f"ok ({checked} points)")
