#!/usr/bin/env bash
# Split Section on a real X display with real keys and clicks: a keyed
# section, Change > Roof Section > Split, a click on its bottom edge, V for
# a vertical cut, No to bisecting, Yes to the one piece, the name "b"
# typed: FILE00.S80 then holds both sections, whose outlines share the
# vertical cut edge, and Ctrl+Z takes B away.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
keyed_section
step alt+c r l                                    # Change > Roof Section > Split...
xdotool mousemove --window "$w" 330 300; sleep 0.3
xdotool click 1; sleep 0.5                        # the first point, on the bottom edge
step v                                            # vertical
step n                                            # no bisecting
step y                                            # split along this piece
typed b; step Return
cp "$2.DIR/FILE00.S80" "$out/split.S80"
cp "$2.DIR/FILE01.R80" "$out/a.R80"
cp "$2.DIR/FILE02.R80" "$out/b.R80" 2>/dev/null
step ctrl+z
cp "$2.DIR/FILE00.S80" "$out/undone.S80"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
python3 - "$here" "$work/out" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[1])
import records_layout as rl
out = sys.argv[2]
def fail(text):
    print("FAIL:", text)
    sys.exit(1)
def live(name):
    b = open(os.path.join(out, name), "rb").read()
    recs = [b[o:o + 88] for o in range(0, len(b) - 87, 88)]
    return [r[42:63].split(b"\0")[0].decode() for r in recs if not r[41] & 1]
if live("split.S80")[1:] != ["A", "B"]:
    fail(f"after Split the sections are {live('split.S80')}")
if live("undone.S80")[1:] != ["A"]:
    fail(f"after Ctrl+Z the sections are {live('undone.S80')}")
def outline(name):
    data = open(os.path.join(out, name), "rb").read()
    hdr = rl.dec_shphdr(data)
    recs = rl.shape_records(data)
    return [(recs[i]["x"], recs[i]["y"]) for i in rl.walk(recs, hdr["heads"][0])]
a, b = outline("a.R80"), outline("b.R80")
# The keyed section is a right triangle: the cut leaves a triangle and a
# quadrilateral.
if sorted((len(a), len(b))) != [3, 4]:
    fail(f"outlines {a} and {b}")
shared = set(a) & set(b)
if len(shared) != 2 or len({x for x, _ in shared}) != 1:
    fail(f"the cut edge is not shared and vertical: {shared}")
print("ok")
PY
