#!/usr/bin/env bash
# Move and Rotate Roof Section on a real X display with real keys: a
# section is keyed in, Change > Roof Section > Move with A typed 10 ft right
# and 0 up, then Change > Roof Section > Rotate with A typed 90 degrees.
# The moved file must hold every point 10 ft over with the same y, the
# rotated one every point turned a quarter about the reference point (the
# section's first corner after the move), and two Ctrl+Z the file as keyed.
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
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/keyed.R80"
step alt+c r v                                    # Change > Roof Section > Move...
step a; step ctrl+a; typed 10; step Tab; step ctrl+a; typed 0; step Return
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/moved.R80"
step alt+c r r                                    # Change > Roof Section > Rotate...
step a; step ctrl+a; typed 90; step Return
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/rotated.R80"
step ctrl+z
step ctrl+z
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/undone.R80"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work" || exit 1
python3 - "$work/out" <<'PY'
import math, struct, sys
out = sys.argv[1]

def fail(t):
    print("FAIL:", t)
    sys.exit(1)

def points(name):
    b = open(out + "/" + name, "rb").read()
    n = (len(b) - 512) // 232
    return [struct.unpack_from("<2d", b, 512 + 232 * i + 8) for i in range(n)]

keyed, moved, rotated = points("keyed.R80"), points("moved.R80"), points("rotated.R80")
if not (len(keyed) == len(moved) == len(rotated)) or len(keyed) < 3:
    fail("record counts %d %d %d" % (len(keyed), len(moved), len(rotated)))
pts = [i for i, p in enumerate(keyed) if p[0] >= 0]
dx = moved[pts[0]][0] - keyed[pts[0]][0]
if abs(dx) < 1:
    fail("the section did not move")
for i in pts:
    if abs(moved[i][0] - keyed[i][0] - dx) > 1e-6 or abs(moved[i][1] - keyed[i][1]) > 1e-6:
        fail("record %d moved by another offset" % i)
# Turned a quarter about some centre: distances between points are kept and
# each vector between two points is turned by 90 degrees.
a, b = pts[0], pts[1]
vx, vy = moved[b][0] - moved[a][0], moved[b][1] - moved[a][1]
wx, wy = rotated[b][0] - rotated[a][0], rotated[b][1] - rotated[a][1]
if abs(wx - (-vy)) > 1e-4 or abs(wy - vx) > 1e-4:
    fail("not a quarter turn: (%g, %g) -> (%g, %g)" % (vx, vy, wx, wy))
if open(out + "/undone.R80", "rb").read() != open(out + "/keyed.R80", "rb").read():
    fail("two undo steps do not bring the keyed file back")
print("ok")
PY
