#!/usr/bin/env python3
"""Checks the project files after an Add Roof Section run on a real display:
the section (named by the second argument, "A" when none) in FILE00.S80, its outline in FILE01.R80 (start point, 4 ft right,
2 ft up, 3 ft left) with the section's default edge properties on every
record, and its roof properties in FILE00.I80."""
import struct
import sys

proj = sys.argv[1]
name = sys.argv[2] if len(sys.argv) > 2 else "A"


def read(name):
    with open(f"{proj}/{name}", "rb") as f:
        return f.read()


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def cstr(b):
    return b.split(b"\0", 1)[0].decode("cp1252")


sec = read("FILE00.S80")
if len(sec) != 2 * 88:
    fail(f"FILE00.S80 holds {len(sec) / 88} records, not 2")
recs = []
for i in range(2):
    r = sec[i * 88:(i + 1) * 88]
    idx, inf, nxt, child = struct.unpack_from("<4h", r, 0)
    recs.append(dict(index=idx, inf=inf, next=nxt, child=child, kind=r[40:41], flags=r[41],
                     name=cstr(r[42:63]), file=cstr(r[63:84])))
root, a = recs
if (a["name"], a["file"], a["kind"], a["flags"]) != (name, "FILE01", b"0", 0x40):
    fail(f"section record {a}")
if root["child"] != 1 or root["next"] != -1 or a["next"] != -1:
    fail(f"tree links root {root} section {a}")

inf = read("FILE00.I80")
if len(inf) < (a["inf"] + 1) * 944:
    fail("no roof properties of the section")
scale = struct.unpack_from("<f", inf, 0)[0]
d = 100.0 / scale
sect_inf = inf[a["inf"] * 944:(a["inf"] + 1) * 944]
if sect_inf != inf[0:944]:
    fail("the section's roof properties are not the project's, as the sheet left them")
upper, lower = sect_inf[752:848], sect_inf[848:944]

shp = read("FILE01.R80")
count = struct.unpack_from("<h", shp, 0)[0]
heads = struct.unpack_from("<5h", shp, 2)
pts = []
at = heads[0]
while at != -1 and len(pts) <= count:
    r = shp[512 + 232 * at:512 + 232 * (at + 1)]
    x, y = struct.unpack_from("<2d", r, 8)
    kind = struct.unpack_from("<h", r, 24)[0]
    edge = r[32:224]
    # Reserved fields are rewritten on every record; the rest is the default.
    for side, want in ((edge[0:96], upper), (edge[96:192], lower)):
        if side[0:58] != want[0:58] or side[58] != 0 or struct.unpack_from("<2d", side, 80) != (-31.0, -31.0):
            fail(f"edge properties of record {at}")
    if kind != 0:
        fail(f"record {at} has type {kind}")
    pts.append((x, y))
    at = struct.unpack_from("<h", r, 224)[0]
if len(pts) != 4 or count != 4:
    fail(f"outline {pts} of {count} records")
x0, y0 = pts[0]
want = [(x0, y0), (x0 - 4 * d, y0), (x0 - 4 * d, y0 - 2 * d), (x0 - d, y0 - 2 * d)]
for got, w in zip(pts, want):
    if abs(got[0] - w[0]) > 1e-6 or abs(got[1] - w[1]) > 1e-6:
        fail(f"outline {pts}, wanted {want}")
if x0 < 0 or y0 < 0:
    fail("negative start point")
print(f"section {name} stored: outline {pts}")
