#!/usr/bin/env bash
# Move Item and Copy Item on a real X display with real keys and clicks: a
# section is keyed in and a 4 by 4 ft skylight placed; Change > Item > Move
# takes the lone item, the mouse carries it 50 pixels to the right and a
# click drops it; Change > Item > Copy carries a copy 50 pixels down and a
# click drops it. The shape file must then hold the moved skylight and its
# copy, each four corners of a square and a separator of type 20.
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
step alt+c i m                                    # Change > Item > Move...
xdotool mousemove --window "$w" 380 280; sleep 0.3
xdotool mousemove --window "$w" 430 280; sleep 0.3
xdotool click 1; sleep 0.5
step alt+c i c                                    # Change > Item > Copy
xdotool mousemove --window "$w" 430 330; sleep 0.3
xdotool mousemove --window "$w" 430 380; sleep 0.3
xdotool click 1; sleep 0.5
step Escape
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 "$here/moveitem_files.py" "$work/ROOF1.DIR"
