#!/usr/bin/env bash
# The border editing modes on a real X display with real keys and clicks,
# without a project and without the grid (border_snapval=0):
# - Setup > Borders > Add Line (Alt+O, Right, B, A): two clicks add a line, Esc
#   ends the mode and "A.B80" holds one 48-byte record;
# - Delete Line (B, D there): a click on the line removes it, Esc writes
#   the empty border.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_project border_snapval=0 current_border=0 "repeat_cmds=$(printf '0%.0s' $(seq 1 60))"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1
plnr_start "$prog"
size() { stat -c %s "$prog/A.B80" 2>/dev/null || echo none; }
click() { xdotool mousemove --window "$w" "$1" "$2"; sleep 0.3; xdotool click 1; sleep 0.5; }
border() { step alt+o; step Right; step b; step "$1"; }   # Output, then Setup > Borders
border a
click 250 300
click 450 300
step Escape
[ "$(size)" = 48 ] || fail "A.B80 is $(size) bytes after adding a line, not 48"
border d
click 350 300
step Escape
[ "$(size)" = 0 ] || fail "A.B80 is $(size) bytes after deleting the line, not 0"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" || exit 1
echo "border line added and deleted by clicks"
