#!/usr/bin/env bash
# The title-header commands of the Project menu on a real X display with
# real keys (Alt+P, H):
# - Edit Values: Enter keeps the values; the project header is made from
#   the default one (13 records);
# - Edit Notes: "HELLO" typed into note 1, Tab to OK and Enter write
#   "HDRNOTE1.TXT";
# - Edit Layout: the sheet opens on page A and Esc closes it unchanged;
# - Reset to Default Layout: Enter in the question resets the header.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
proj=$2
plnr_start "$1" "$2"
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
records() { python3 -c '
import os, sys
d = open(sys.argv[1], "rb").read()
print((len(d) - 2) // 440, int.from_bytes(d[:2], "little", signed=True))
' "$proj.DIR/MULT.H80"; }
step alt+p h v
[ -n "$(shown 'Project Header Values')" ] || fail "no Project Header Values dialog"
step Return
[ -z "$(shown 'Project Header Values')" ] || fail "Enter did not close Project Header Values"
[ "$(records)" = "13 12" ] || fail "MULT.H80 holds '$(records)', not 13 records with word 12"
step alt+p h n
[ -n "$(shown 'Project Header Notes')" ] || fail "no Project Header Notes sheet"
typed HELLO
step Tab
step Return
[ -z "$(shown 'Project Header Notes')" ] || fail "Tab and Enter did not close Project Header Notes"
[ "$(cat "$2.DIR/HDRNOTE1.TXT" 2>/dev/null)" = "HELLO" ] || fail "note 1 is '$(cat "$2.DIR/HDRNOTE1.TXT" 2>/dev/null)'"
cp "$2.DIR/MULT.H80" "$2.DIR/before.bin"
step alt+p h l
[ -n "$(shown 'Project Header Layout')" ] || fail "no Project Header Layout sheet"
step Escape
[ -z "$(shown 'Project Header Layout')" ] || fail "Esc did not close Project Header Layout"
cmp -s "$2.DIR/MULT.H80" "$2.DIR/before.bin" || fail "Esc in the layout sheet changed MULT.H80"
step alt+p h r
[ -n "$(shown 'Reset Project Header')" ] || fail "no Reset Project Header question"
step Return
[ "$(records)" = "13 12" ] || fail "after the reset MULT.H80 holds '$(records)'"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
echo "header values, notes, layout and reset by keys"
