#!/usr/bin/env bash
# The Inspect commands on a real X display with real keys and the mouse,
# over a triangle drawn by keys from the window point 300,300:
# - View > Inspect > Roof Section marks the first corner; four keys walk
#   the three corners and the box line and end the command, and the
#   drawing is as before;
# - View > Inspect > Edge Properties: the pointer on the first edge brings
#   up one more window of plnr (the viewer); a click on it leaves the main
#   window active; the pointer off every edge takes it away; back on the
#   edge it shows again, and Esc, typed while it shows, reaches the main
#   window: the command ends, the viewer goes and the drawing is as before.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import compare
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
shown() { xdotool search --onlyvisible --pid $pid '' 2>/dev/null | sort | tr '\n' ' '; }
keyed_section
draw=400x300+200+100
shot before "$draw"
step alt+v i s                                      # Inspect > Roof Section
shot first "$draw"
same before first && fail "the first corner is not marked"
step space; step space; step space                  # the other corners, the box
step space                                          # ends the command
shot walked "$draw"
same before walked || fail "markers stayed after the walk"
windows=$(shown)
step alt+v i e                                      # Inspect > Edge Properties
xdotool mousemove --window "$w" 340 300; sleep 0.8  # on the first edge
now=$(shown)
[ "$now" != "$windows" ] || fail "no viewer beside the edge"
viewer=$(comm -13 <(echo $windows | tr ' ' '\n' | sort) <(echo $now | tr ' ' '\n' | sort) | head -1)
[ -n "$viewer" ] || fail "no new window"
xdotool mousemove --window "$viewer" 4 4; sleep 0.3
xdotool click 1; sleep 0.8
[ "$(xdotool getwindowfocus)" = "$w" ] || fail "a click on the viewer took the focus"
xdotool mousemove --window "$w" 700 550; sleep 0.8  # on no edge
[ "$(shown)" = "$windows" ] || fail "the viewer stayed off the edges"
xdotool mousemove --window "$w" 340 300; sleep 0.8
[ "$(shown)" != "$windows" ] || fail "no viewer the second time"
step Escape
[ "$(shown)" = "$windows" ] || fail "Esc did not reach the main window"
xdotool mousemove --window "$w" 880 30; sleep 0.5
shot edges "$draw"
same before edges || fail "the edge mark stayed"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
