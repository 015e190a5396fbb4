#!/usr/bin/env bash
# A point item on a real X display with real keys and clicks: a section is
# keyed in, Add > Items 1 > Scupper is chosen from the menu bar, one click
# in the drawing places the scupper and Esc ends the command. The section's
# shape file must then hold the scupper in list 2 as the offscreen run
# stores it: the point and its separator, type 4, default sides.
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
step alt+a 1 u                                    # Add > Items 1 > Scupper...
xdotool mousemove --window "$w" 330 290; sleep 0.3
xdotool click 1; sleep 0.5                        # the scupper
step Escape
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 "$here/pointitems_files.py" "$work/ROOF1.DIR"
