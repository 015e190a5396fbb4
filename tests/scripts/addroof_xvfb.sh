#!/usr/bin/env bash
# Add Roof Section on a real X display with real keys and clicks: plnr opens
# a new project named on its command line, Add > Roof Section names the
# section "A", a click in the drawing places the start point, then 4 ft
# right, 2 ft up and 3 ft left are typed, and a right click offers the
# closing choices, of which Enter takes Sloped. The stored section list,
# outline and roof properties are then checked.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
step alt+a r              # Add > Roof Section...
step Return               # AddRoofDlg: the proposed name "A", Regular
step Return               # its Roof Properties: OK
xdotool mousemove --window "$w" 300 300; sleep 0.3
xdotool click 1; sleep 0.5                        # the start point
step r; typed 4; step Return
step u; typed 2; step Return
step l; typed 3; step Return
xdotool mousemove --window "$w" 320 320; sleep 0.3
xdotool click 3; sleep 0.5                        # CLOSE:
step Return                                       # the first choice, Sloped
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 "$here/addroof_files.py" "$work/ROOF1.DIR"
