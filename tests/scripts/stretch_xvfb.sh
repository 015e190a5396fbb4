#!/usr/bin/env bash
# Stretch on a real X display with real keys and the mouse, over a triangle
# keyed from the window point 300,300: Change > Roof Section > Stretch, a box
# dragged round the first corner by two clicks, the mouse moved off to the
# right, A with 5 ft and 0 typed. The file must show that corner alone
# moved, and Ctrl+Z the file as keyed.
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
step alt+c r s                                      # Change > Roof Section > Stretch...
xdotool mousemove --window "$w" 272 272; sleep 0.3
xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 328 328; sleep 0.3
xdotool click 1; sleep 0.8
xdotool mousemove --window "$w" 360 310; sleep 0.5
step a; step ctrl+a; typed 5; step Tab; step ctrl+a; typed 0; step Return
step Escape
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/stretched.R80"
step ctrl+z
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/undone.R80"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work" || exit 1
PYTHONPATH="$here/lib" python3 - "$work/out" <<'PY'
import sys
from plnr_r80 import fail, outlines
out = sys.argv[1]

keyed, stretched = outlines(out, "keyed.R80", "stretched.R80")
if len(keyed) < 3 or len(stretched) != len(keyed):
    fail("record counts %d %d" % (len(keyed), len(stretched)))
moved = [i for i in range(len(keyed)) if keyed[i] != stretched[i]]
if moved != [0]:
    fail("moved points %s, not the first corner alone" % moved)
if abs(abs(stretched[0][0] - keyed[0][0]) - 5 * abs(keyed[1][0] - keyed[0][0]) / 80) > 1e-6:
    fail("the corner did not move 5 ft: %r -> %r" % (keyed[0], stretched[0]))
if open(out + "/undone.R80", "rb").read() != open(out + "/keyed.R80", "rb").read():
    fail("undo did not bring the keyed file back")
print("ok")
PY
