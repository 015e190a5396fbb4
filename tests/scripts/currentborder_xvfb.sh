#!/usr/bin/env bash
# Set Current Working Border on a real X display with real keys:
# - Setup > Borders > Set Current Working Border, D typed into the list,
#   Display cleared by its key, 250 typed into the (then greyed) increments
#   and Enter;
# - the dialog again, B typed into the list and Escape: nothing changes.
# After File > Exit "PLNR.INI" holds current_border=3 and border_dots=0.
# (Alt+S is the Settings key, so the Setup menu is reached from Output.)
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project current_border=0 border_dots=1000
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
step alt+o; step Right; step b w
sleep 0.5
d=$(xdotool search --name '^Set Current Working Border$' 2>/dev/null | head -1)
[ -n "$d" ] || fail "no dialog Set Current Working Border"
step d
step alt+d
step alt+i
typed 250
step Return
sleep 0.5
step alt+o; step Right; step b w
step b
step Escape
sleep 0.5
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 - "$work/prog/PLNR.INI" <<'PY'
import sys
vals = {}
for line in open(sys.argv[1], encoding="latin-1"):
    k, _, v = line.strip().partition("=")
    vals[k] = v
got = (vals.get("current_border"), vals.get("border_dots"))
if got != ("3", "0"):
    print(f"FAIL: current_border, border_dots = {got}"); sys.exit(1)
print("border D chosen, reference dots off")
PY
