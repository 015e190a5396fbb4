#!/usr/bin/env bash
# A section chosen in the selector bar is drawn as current at once: sections
# A, then B, are added by keys (B is current), then a click on the section
# box drops its list, A is typed and Enter closes the list on it. The
# drawing must then be the one a fresh start of the same project shows once
# A is made current there by a double click in it: A drawn as current with
# the reference marker, B as another section.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import compare
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$1/out
view=800x600+76+50   # the drawing, its world map included
plnr_start "$1/prog" "$1/ROOF1"
keyed_section 150 400
keyed_section 480 400
settled_shot b "$view"
xdotool mousemove --window "$w" 160 32; sleep 0.3
xdotool click 1; sleep 0.5                        # the section box's list drops
typed A; step Return                              # A, and the list's Enter
xdotool mousemove --window "$w" 880 30; sleep 0.5
settled_shot chosen "$view"
same b chosen && fail "the drawing did not change as A was chosen in the selector bar"
step alt+F4
plnr_ended "Alt+F4"

# A fresh start (the root current), then A made current in the drawing
plnr_start "$1/prog" "$1/ROOF1"
xdotool mousemove --window "$w" 350 380; sleep 0.3
xdotool click --repeat 2 --delay 80 1; sleep 0.5
xdotool mousemove --window "$w" 880 30; sleep 0.5
settled_shot fresh "$view"
same chosen fresh || fail "A chosen in the selector bar is not drawn as a fresh start draws A current"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work" || exit 1
echo "PASS: a section chosen in the selector bar is drawn as current"
