#!/usr/bin/env bash
# Remove Point and Edge Properties on a real X display with real keys and
# the mouse, over a triangle keyed from the window point 300,300:
# - Change > Roof Section > Remove Point takes the first corner by the F2
#   walk: the outline keeps two points; Ctrl+Z brings the file back;
# - Change > Roof Section > Edge Properties: the pointer on the first edge
#   shows the viewer; T, typed while it shows, reaches the drawing and takes
#   it away; T again brings it back without a mouse move; a click marks the
#   edge, a right click opens the sheet for a single edge, Esc cancels it
#   and the file is as keyed.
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
shown() { xdotool search --onlyvisible --pid $pid '' 2>/dev/null | sort | tr '\n' ' '; }
keyed_section
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/keyed.R80"
step alt+c r e                                      # Change > Roof Section > Remove Point...
step F2; step Return                                # the walk: the first corner
step Escape
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/removed.R80"
step ctrl+z
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/undone.R80"
windows=$(shown)
step alt+c r d                                      # Change > Roof Section > Edge Properties...
xdotool mousemove --window "$w" 340 300; sleep 0.8  # on the first edge
[ "$(shown)" != "$windows" ] || fail "no viewer beside the edge"
step t
[ "$(shown)" = "$windows" ] || fail "T did not reach the drawing while the viewer showed"
step t
[ "$(shown)" != "$windows" ] || fail "T did not bring the viewer back"
xdotool click 1; sleep 0.5
xdotool click 3; sleep 1
xdotool search --onlyvisible --name "Edge Properties \(for Single Edge\)" >/dev/null || fail "no sheet for one edge"
step Escape
sleep 0.5
xdotool search --onlyvisible --name "Edge Properties \(for" >/dev/null && fail "the sheet stayed"
[ "$(shown)" = "$windows" ] || fail "the viewer stayed after the command"
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/cancelled.R80"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work" || exit 1
PYTHONPATH="$here/lib" python3 - "$work/out" <<'PY'
import sys
from plnr_r80 import fail, outlines
out = sys.argv[1]

keyed, removed = outlines(out, "keyed.R80", "removed.R80")
if len(keyed) < 3 or len(removed) != len(keyed) - 1 or any(p not in keyed for p in removed):
    fail("remove point: %d points after %d" % (len(removed), len(keyed)))
read = lambda n: open(out + "/" + n, "rb").read()
if read("undone.R80") != read("keyed.R80"):
    fail("undo did not bring the keyed file back")
if read("cancelled.R80") != read("keyed.R80"):
    fail("a cancelled sheet changed the file")
print("ok")
PY
