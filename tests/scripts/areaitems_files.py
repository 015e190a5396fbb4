#!/usr/bin/env python3
"""Checks the shape file of the first section after one skylight was placed
as a rectangle: list 2 holds its four corners (type 0, default sides, not
negative) and its separator (-2.0, -2.0, type 20); lists 1 and 3 are empty.
With the argument "walkway" a walkway of three points entered point by
point follows it. Read with the independent reader."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import records_layout as rl  # noqa: E402


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


hdr, items = rl.section_list(sys.argv[1], 2)
if hdr["heads"][1] != -1 or hdr["heads"][3] != -1:
    fail(f"lists 1 and 3 are not empty: heads {hdr['heads']}")
walkway = len(sys.argv) > 2 and sys.argv[2] == "walkway"
if len(items) != (9 if walkway else 5):
    fail(f"list 2 holds {len(items)} records")
if walkway:
    *points, wsep = items[5:]
    if (wsep["x"], wsep["y"], wsep["attr"]) != (-2.0, -2.0, 23):
        fail(f"walkway separator {wsep['x']}, {wsep['y']}, type {wsep['attr']}")
    if any(p["attr"] != 0 or p["x"] < 0.0 or p["y"] < 0.0 for p in points):
        fail("walkway points")
    if abs(points[1]["y"] - points[0]["y"]) > 1e-6 or abs(points[2]["x"] - points[1]["x"]) > 1e-6:
        fail("walkway steps are not right then up")
*corners, sep = items[:5]
for c in corners:
    if c["attr"] != 0:
        fail(f"corner type {c['attr']}, not 0")
    if c["x"] < 0.0 or c["y"] < 0.0:
        fail(f"negative corner {c['x']}, {c['y']}")
xs = sorted({round(c["x"], 6) for c in corners})
ys = sorted({round(c["y"], 6) for c in corners})
if len(xs) != 2 or len(ys) != 2 or abs((xs[1] - xs[0]) - (ys[1] - ys[0])) > 1e-6:
    fail(f"corners are no square: {xs} {ys}")
if (sep["x"], sep["y"], sep["attr"]) != (-2.0, -2.0, 20):
    fail(f"separator {sep['x']}, {sep['y']}, type {sep['attr']}")
for r in items:
    if not (rl.default_edgeside_ok(r["upper"]) and rl.default_edgeside_ok(r["lower"])):
        fail(f"record {r['index']} has no default sides")
print("ok")
