#!/usr/bin/env bash
# Help Grid Properties on a real X display with real keys and clicks,
# without snapping (snapval=0):
# - the width typed (the field is selected when the dialog opens) and Enter:
#   the grid shows on the drawing;
# - Position Help Grid: a click on the drawing brings the dialog back, Enter
#   moves the grid;
# - Specify Angle: two clicks bring the dialog back; Esc keeps the grid;
# - a right click while picking brings the dialog back; Esc.
# After File > Exit "PLNR.INI" holds the new width and the grid shown.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare crudini
xvfb_project snapval=0 helpgrid_length=40
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
area=400x300+150+150
xdotool mousemove --window "$w" 850 650; sleep 0.3
shot empty "$area"
step alt+v g
typed 40; step Return
sleep 0.5
xdotool mousemove --window "$w" 850 650; sleep 0.3
shot grid "$area"
same empty grid && fail "the help grid did not show"
step alt+v g
step alt+p
xdotool mousemove --window "$w" 317 333; sleep 0.3; xdotool click 1; sleep 0.8
step Return
sleep 0.5
xdotool mousemove --window "$w" 850 650; sleep 0.3
shot moved "$area"
same grid moved && fail "Position Help Grid did not move the grid"
step alt+v g
step alt+s
xdotool mousemove --window "$w" 300 300; sleep 0.3; xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 500 400; sleep 0.3; xdotool click 1; sleep 0.8
step Escape
sleep 0.5
step alt+v g
step alt+p
xdotool mousemove --window "$w" 400 400; sleep 0.3; xdotool click 3; sleep 0.8
step Escape
sleep 0.5
xdotool mousemove --window "$w" 850 650; sleep 0.3
shot kept "$area"
same moved kept || fail "Esc after picking changed the grid"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
ini=$work/prog/PLNR.INI
width=$(crudini --get "$ini" SETTINGS helpgrid_width)
visible=$(crudini --get "$ini" SETTINGS helpgrid_visible)
length=$(crudini --get "$ini" SETTINGS helpgrid_length)
angle=$(crudini --get "$ini" SETTINGS helpgrid_angle)
python3 - "$width" "$length" "$angle" "$visible" <<'PY'
import sys
w, l, a, v = sys.argv[1:]
if float(w) != 40.0 or float(l) != 40.0 or float(a) != 0.0 or v.strip() != "1":
    print(f"FAIL: PLNR.INI holds width {w}, length {l}, angle {a}, visible {v}")
    sys.exit(1)
print("the grid's settings were kept")
PY
