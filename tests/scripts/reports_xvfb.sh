#!/usr/bin/env bash
# Reports and List Roof Sections on a real X display with real keys: over a
# project with one section, Output > Reports opens "Reports", Alt+A writes
# the report of all sections, Pg Down and Pg Up take their keys, Alt+P
# opens "Generate Report" where Alt+A and Generate write it again, and
# Escape closes Reports; Project > List Roof Sections opens its list,
# Alt+M marks every section and Enter on OK closes it. The report file must hold
# the section's page.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_project
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
keyed_section
win() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
step alt+o; step r
[ -n "$(win Reports)" ] || fail "Output > Reports opened no Reports dialog"
step alt+a                      # All Sections
step alt+d                      # Pg Down
step alt+u                      # Pg Up
step alt+p                      # Specify Sections...
[ -n "$(win 'Generate Report')" ] || fail "Alt+P opened no Generate Report"
step alt+a                      # Mark All Sections (the focus on its button)
step Tab Tab Tab                # to Generate
step Return
[ -z "$(win 'Generate Report')" ] || fail "Generate did not close Generate Report"
[ -n "$(win Reports)" ] || fail "Generate closed Reports too"
step Escape
[ -z "$(win Reports)" ] || fail "Escape did not close Reports"
step alt+p; step l
[ -n "$(win 'List Roof Sections')" ] || fail "Project > List Roof Sections opened no list"
step alt+m                      # Mark All (the focus on its button)
step Tab Tab                    # to OK
step Return
[ -z "$(win 'List Roof Sections')" ] || fail "Enter did not close List Roof Sections"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
rpt=$work/ROOF1.DIR/RPT.TXT
[ -s "$rpt" ] || { echo "FAIL: no report written"; exit 1; }
grep -q $'\f' "$rpt" || { echo "FAIL: the report has no page"; exit 1; }
exit 0
