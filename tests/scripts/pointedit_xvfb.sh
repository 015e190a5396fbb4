#!/usr/bin/env bash
# Point Adjust and Add Point on a real X display with real keys: a section
# is keyed in; Change > Roof Section > Point Adjust takes a corner by the F2
# walk and A moves it by typed distances; Change > Roof Section > Add Point
# takes an edge by the F2 walk and A places a new point. The files must show
# one point moved, then one record more with the others kept, and two
# Ctrl+Z the file as keyed.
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
step alt+c r p                                    # Change > Roof Section > Point Adjust...
step F2; step Return                              # the walk: the first corner
step a; step ctrl+a; typed 5; step Tab; step ctrl+a; typed 3; step Return
step Escape
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/adjusted.R80"
step alt+c r a                                    # Change > Roof Section > Add Point...
step F2; step Return                              # the walk: the first edge
step a; step ctrl+a; typed 2; step Tab; step ctrl+a; typed 0; step Return
step Escape
cp "$work/ROOF1.DIR/FILE01.R80" "$work/out/added.R80"
step ctrl+z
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

keyed, adjusted, added = outlines(out, "keyed.R80", "adjusted.R80", "added.R80")
if len(keyed) < 3:
    fail("no section keyed: %d records" % len(keyed))
if len(adjusted) != len(keyed):
    fail("point adjust changed the record count")
moved = [i for i in range(len(keyed)) if keyed[i] != adjusted[i]]
if len(moved) != 1:
    fail("point adjust moved %d points" % len(moved))
if len(added) != len(adjusted) + 1:
    fail("add point: %d records after %d" % (len(added), len(adjusted)))
if [p for p in added if p not in adjusted] == [] or any(p not in added for p in adjusted):
    fail("add point did not keep the outline and add one point")
if open(out + "/undone.R80", "rb").read() != open(out + "/keyed.R80", "rb").read():
    fail("two undo steps do not bring the keyed file back")
print("ok")
PY
