#!/usr/bin/env bash
# Add Sequence of Voids/Interiors on a real X display with real keys and
# clicks: a section A is added by keys, then Change > Roof Section > Add
# Sequence of Voids/Interiors; S sets 10 by 5 ft, one click places a void,
# T switches to Interior, a second click places an interior, a right click
# ends. The section list must then hold AV1 and AI1 under A, each with a
# 10 by 5 ft outline; Ctrl+Z takes both away in one step.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
work=$3
plnr_start "$1" "$2"
keyed_section
step alt+c r q                                    # Change > Roof Section > Add Sequence...
step s; step ctrl+a; typed 10; step Tab; step ctrl+a; typed 5; step Return
xdotool mousemove --window "$w" 420 320; sleep 0.3
xdotool click 1; sleep 0.8                        # the void
step t
xdotool mousemove --window "$w" 560 320; sleep 0.3
xdotool click 1; sleep 0.8                        # the interior
xdotool click 3; sleep 0.5                        # ends the command
cp "$work/ROOF1.DIR/FILE00.S80" "$work/ROOF1.DIR/FILE02.R80" "$work/ROOF1.DIR/FILE03.R80" "$work/out/"
mv "$work/out/FILE00.S80" "$work/out/after.S80"
step ctrl+z
cp "$work/ROOF1.DIR/FILE00.S80" "$work/out/undone.S80"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work" || exit 1
python3 - "$work" <<'PY'
import os, struct, sys
work = sys.argv[1]
proj = work + "/ROOF1.DIR"

def fail(t):
    print("FAIL:", t)
    sys.exit(1)

def recs(path):
    b = open(path, "rb").read()
    out = []
    for i in range(len(b) // 88):
        r = b[i * 88:(i + 1) * 88]
        idx, inf, nxt, child = struct.unpack_from("<4h", r, 0)
        out.append(dict(index=idx, next=nxt, child=child, kind=r[40:41], flags=r[41],
                        name=r[42:63].split(b"\0")[0].decode(), file=r[63:84].split(b"\0")[0].decode()))
    return out

after = recs(work + "/out/after.S80")
names = [r["name"] for r in after]
if names != ["PROJECT", "A", "AV1", "AI1"]:
    fail(f"sections after the run: {names}")
a = after[1]
kids = []
at = a["child"]
while at != -1 and len(kids) < 5:
    kids.append(after[at]["name"])
    at = after[at]["next"]
if kids != ["AV1", "AI1"]:
    fail(f"children of A: {kids}")
if (after[2]["kind"], after[3]["kind"]) != (b"1", b"2"):
    fail(f"kinds {after[2]['kind']} {after[3]['kind']}")
scale = struct.unpack_from("<f", open(proj + "/FILE00.I80", "rb").read(), 0)[0]
d = 100.0 / scale
for f in ("FILE02", "FILE03"):
    shp = open(f"{work}/out/{f}.R80", "rb").read()
    heads = struct.unpack_from("<5h", shp, 2)
    pts, at = [], heads[0]
    while at != -1 and len(pts) < 10:
        r = shp[512 + 232 * at:512 + 232 * (at + 1)]
        pts.append(struct.unpack_from("<2d", r, 8))
        at = struct.unpack_from("<h", r, 224)[0]
    if len(pts) != 4:
        fail(f"{f}: {len(pts)} corners")
    xs = sorted(p[0] for p in pts)
    ys = sorted(p[1] for p in pts)
    if abs((xs[-1] - xs[0]) - 10 * d) > 1e-6 or abs((ys[-1] - ys[0]) - 5 * d) > 1e-6:
        fail(f"{f}: {xs[-1] - xs[0]} by {ys[-1] - ys[0]}, not {10 * d} by {5 * d}")
undone = [r for r in recs(work + "/out/undone.S80")]
if [r["name"] for r in undone] != ["PROJECT", "A"]:
    fail(f"after Ctrl+Z: {[r['name'] for r in undone]}")
if os.path.exists(proj + "/FILE02.R80") or os.path.exists(proj + "/FILE03.R80"):
    fail("shape files left after Ctrl+Z")
print("ok")
PY
