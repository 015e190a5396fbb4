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
# The longest chain of dark runs of one length at one pitch in any row of
# the picture: the dashed line's dashes (text makes no such chain).
python3 - "$work/out/reports.ppm" <<'PY' || exit 1
import sys
data = open(sys.argv[1], 'rb').read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
w, h = int(fields[1]), int(fields[2])
px = data[pos + 1:]
best = 0
for y in range(h):
    row = px[y * w * 3:(y + 1) * w * 3]
    dark = [sum(row[x * 3:x * 3 + 3]) < 300 for x in range(w)]
    runs, x = [], 0
    while x < w:
        if dark[x]:
            s = x
            while x < w and dark[x]:
                x += 1
            runs.append((s, x - s))
        else:
            x += 1
    chain = 1
    for i in range(1, len(runs)):
        same = runs[i][1] == runs[i - 1][1] and 0 < runs[i][1] <= 12
        pitch = runs[i][0] - runs[i - 1][0]
        if same and i >= 2 and abs(pitch - (runs[i - 1][0] - runs[i - 2][0])) <= 1:
            chain += 1
        elif same:
            chain = 2
        else:
            chain = 1
        best = max(best, chain)
if best != 79:
    print("FAIL: the list shows %d of the dashed line's 79 dashes" % best)
    sys.exit(1)
PY
exit 0
