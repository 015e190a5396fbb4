#!/usr/bin/env bash
# Area items on a real X display with real keys and clicks: a section is
# keyed in; Add > Items 2 > Skylight asks its size in AddObjectDlg (4 by 4
# ft typed, Enter), one click places the rectangle and Esc ends the
# command; Add > Items 2 > Walkway with "Enter Polygon" takes a click, a
# typed step right and one up, and Q with the first closing choice. The
# section's shape file must then hold both in list 2 as the offscreen run
# stores them.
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
keyed_section
placed_skylight 330 280
step alt+a 2 w                                    # Add > Items 2 > Walkway...
xdotool search --sync --onlyvisible --name '^Add Walkway$' >/dev/null || fail "no AddObjectDlg"
step alt+p                                        # Enter Polygon...
xdotool mousemove --window "$w" 400 280; sleep 0.3
xdotool click 1; sleep 0.5
step r; typed 10; step Return
step u; typed 5; step Return
step q; step Return                               # CLOSE: Sloped
step Escape
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 "$here/areaitems_files.py" "$work/ROOF1.DIR" walkway
