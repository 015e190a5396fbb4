#!/usr/bin/env bash
# Add and Delete Help Line on a real X display with real keys and clicks,
# without snapping (snapval=0):
# - Add Help Line: a click at window point (300, 300) and a second click to
#   its right make a horizontal line, which shows on the drawing;
# - Delete Help Line: a click on the line takes it off the drawing, and
#   Ctrl+Z brings it back;
# - Add Help Line with G, the angle 90 typed, then A and a distance of 5
#   typed: a vertical line 5 ft from the reference point.
# After File > Exit the stored file holds both lines, newest first.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_project snapval=0 "repeat_cmds=$(printf '0%.0s' $(seq 1 55))"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
band=400x20+150+290   # a strip of the drawing along window row 300
xdotool mousemove --window "$w" 500 500; sleep 0.3
shot empty "$band"
step alt+v h a
xdotool mousemove --window "$w" 300 300; sleep 0.3; xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 600 300; sleep 0.3; xdotool click 1; sleep 0.8
xdotool mousemove --window "$w" 500 500; sleep 0.5
shot line "$band"
same empty line && fail "the help line did not show"
step alt+v h d
xdotool mousemove --window "$w" 450 300; sleep 0.3; xdotool click 1; sleep 0.8
xdotool mousemove --window "$w" 500 500; sleep 0.5
shot deleted "$band"
same empty deleted || fail "the deleted help line stayed on the drawing"
step ctrl+z
sleep 0.5
shot undone "$band"
same line undone || fail "Undo did not bring the help line back"
step alt+v h a
step g
typed 90; step Return
step a
typed 5; step Return
sleep 0.5
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
python3 - "$work/ROOF1.DIR/HELPLINE.E80" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
if len(data) != 80:
    print(f"FAIL: {len(data)} bytes, not two lines")
    sys.exit(1)
(i1, ax1, ay1, ax2, ay2), (i0, bx1, by1, bx2, by2) = (struct.unpack_from("<i4x4d", data, o) for o in (0, 40))
if (i1, i0) != (1, 0):
    print(f"FAIL: ids {i1}, {i0}")
    sys.exit(1)
if ax1 != ax2 or {ay1, ay2} != {0.0, 10000.0}:
    print(f"FAIL: the newest line is not vertical across the drawing: {ax1, ay1, ax2, ay2}")
    sys.exit(1)
if by1 != by2 or 15000.0 not in (bx1, bx2) and 0.0 not in (bx1, bx2):
    print(f"FAIL: the first line is not horizontal: {bx1, by1, bx2, by2}")
    sys.exit(1)
print("two help lines stored, newest first")
PY
