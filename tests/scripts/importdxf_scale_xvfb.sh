#!/usr/bin/env bash
# Import DXF Image with the open dialog's preview on (as it starts) and a
# scale typed, on a real X display with real keys: View > Import DXF Image,
# the drawing's name, Alt+S and 2 in the scale field, Enter; in the options
# dialog Space ticks "Automatically Create Roof Sections", Enter. The
# 180 x 120 unit outline on layer SHAPE becomes a section of 180 x 120
# times 12.5 / 2 world units (2 inches per foot), read from its shape file
# after File > Exit.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_project snapval=0
echo "0 0 180 0 180 120 0 120" | dxf_outlines "$work/prog/FRAME.dxf"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
dxf_open_dialog
xdotool search --onlyvisible --name '^Preview:' >/dev/null 2>&1 || fail "the preview is not up"
typed FRAME
step alt+s
step ctrl+a
typed 2
step Return
dxf_options_dialog
step space
step Return
caption_shown "Import DXF Image Options" 0 || fail "Enter did not close the options dialog"
sleep 1
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
python3 - "$work/ROOF1.DIR" "$here/lib" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
import plnr_r80
pts = [p for p in plnr_r80.outline(sys.argv[1] + "/FILE01.R80") if p[0] != -2.0]
if len(pts) != 4:
    plnr_r80.fail("the section has %d corners, not 4: %s" % (len(pts), pts))
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
w, h = max(xs) - min(xs), max(ys) - min(ys)
if abs(w - 180 * 6.25) > 1e-6 or abs(h - 120 * 6.25) > 1e-6:
    plnr_r80.fail("the section is %g x %g world units, not 1125 x 750 (2 in/ft typed)" % (w, h))
PY
echo "the typed scale of 2 in/ft was the import's with the preview on"
