#!/usr/bin/env bash
# The Reports list on a real X display shows every column of the report:
# over a project with one section keyed in, Output > Reports and Alt+A
# (All Sections) fill the list; in a picture of the dialog the report's
# dashed line, 79 dashes, is counted dash by dash.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import convert python3
xvfb_project
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
keyed_section
win() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
step alt+o; step r
r=$(win Reports)
[ -n "$r" ] || fail "Output > Reports opened no Reports dialog"
step alt+a                      # All Sections
sleep 1
import -window "$r" "$out/reports.png" && convert "$out/reports.png" "$out/reports.ppm" ||
  fail "no picture of the Reports dialog"
step Escape
[ -z "$(win Reports)" ] || fail "Escape did not close Reports"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
rpt=$work/ROOF1.DIR/RPT.TXT
[ -s "$rpt" ] || { echo "FAIL: no report written"; exit 1; }
dashes=$(tr -d '\r' <"$rpt" | grep -c '^-\{79\}$')
[ "$dashes" -gt 0 ] || { echo "FAIL: the report has no line of 79 dashes"; exit 1; }
# The dashes of the longest dashed row of the picture: the dashed line's
# (text makes no such chain).
shown=$(python3 "$here/scrollbars_shot.py" dashes "$work/out/reports.ppm")
[ "$shown" = 79 ] || { echo "FAIL: the list shows $shown of the dashed line's 79 dashes"; exit 1; }
exit 0
