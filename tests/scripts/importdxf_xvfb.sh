#!/usr/bin/env bash
# Import DXF Image and Move DXF Image on a real X display with real keys:
# - View > Import DXF Image, the drawing's name typed in the open dialog
#   and Enter, Enter in the options dialog: the underlay shows;
# - View > Move DXF Image and Esc: the picture is as it was after the
#   import (the image stays where it was, no rubber band left behind);
# - Move DXF Image, A, 10 and 5 typed, Enter: the image moved.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_project snapval=0
python3 - "$work/prog/PLAN.dxf" <<'PY'
import sys
lines = [(0, 0, 20, 0), (20, 0, 20, 15), (20, 15, 0, 15), (0, 15, 0, 0), (0, 0, 20, 15)]
out = ["  0", "SECTION", "  2", "ENTITIES"]
for x1, y1, x2, y2 in lines:
    out += ["  0", "LINE", "  8", "0", " 10", str(x1), " 20", str(y1), " 11", str(x2), " 21", str(y2)]
out += ["  0", "ENDSEC", "  0", "EOF"]
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
draw=600x400+100+150
shot before "$draw"
dxf_open_dialog
typed PLAN
step Return
dxf_options_dialog
step Return
caption_shown "Import DXF Image Options" 0 || fail "Enter did not close the options dialog"
sleep 1
shot imported "$draw"
same before imported && fail "the DXF image did not show"
step alt+v v
sleep 0.5
step Escape
sleep 1
shot moved "$draw"
same imported moved || fail "Esc in Move DXF Image changed the picture"
step alt+v v
sleep 0.5
step a; step ctrl+a; typed 10; step Tab; step ctrl+a; typed 5; step Return
sleep 1
shot adjusted "$draw"
same imported adjusted && fail "A with typed lengths did not move the image"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
echo "the DXF image showed, stayed after Esc and moved by A"
