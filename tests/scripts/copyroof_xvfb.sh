#!/usr/bin/env bash
# Copy and Mirror Section on a real X display with real keys: a keyed
# section is copied as "b" (Change > Roof Section > Copy, the name typed,
# Enter), the Move that follows is left with a right click and its warning
# answered; then Mirror with the Left arrow makes "m", placed with Esc,
# and Ctrl+Z takes the mirror away again.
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
step alt+c r c                                    # Change > Roof Section > Copy...
typed b; step Return
xdotool mousemove --window "$w" 500 450; sleep 0.3
xdotool click 3; sleep 0.8                        # leave Move where the copy is
step Return                                       # the copy warning
cp "$2.DIR/FILE00.S80" "$out/copied.S80"
step alt+c r m                                    # Change > Roof Section > Mirror...
step Left
typed m; step Return
step Escape
cp "$2.DIR/FILE00.S80" "$out/mirrored.S80"
step ctrl+z
cp "$2.DIR/FILE00.S80" "$out/undone.S80"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
python3 - "$work/out" <<'PY'
import os, sys
out = sys.argv[1]
def fail(text):
    print("FAIL:", text)
    sys.exit(1)
def live(name):
    b = open(os.path.join(out, name), "rb").read()
    recs = [b[o:o + 88] for o in range(0, len(b) - 87, 88)]
    return [r[42:63].split(b"\0")[0].decode() for r in recs if not r[41] & 1]
copied, mirrored, undone = live("copied.S80"), live("mirrored.S80"), live("undone.S80")
if copied[1:] != ["A", "B"]:
    fail(f"after Copy the sections are {copied}")
if mirrored[1:] != ["A", "B", "M"]:
    fail(f"after Mirror the sections are {mirrored}")
if undone[1:] != ["A", "B"]:
    fail(f"after Ctrl+Z the sections are {undone}")
print("ok")
PY
