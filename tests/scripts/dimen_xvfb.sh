#!/usr/bin/env bash
# The dimension commands and Auto Dimension on a real X display with real
# keys and clicks, without snapping (snapval=0):
# - Add Roof Section draws the triangle A from window point (300, 300);
# - Add Horizontal Dimension takes A's first corner by a click and the next
#   corner by F2, the chooser's "Current Roof Section" and the walk; the
#   "Dimension Text" dialog takes a typed text by Enter and a click places
#   the line;
# - Auto Dimension's dialog opens and is answered by Enter (all regular
#   sections); Ctrl+Z takes its run back and Ctrl+Y brings it again.
# "DIMEN.D80" is then read: the typed text in slot 0 and one dimension for
# each of the triangle's three edges.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import
xvfb_project snapval=0 "repeat_cmds=$(printf '0%.0s' $(seq 1 55))"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
dimens() { python3 -c '
import struct, sys
d = open(sys.argv[1] + "/DIMEN.D80", "rb").read()[4:]
print(sum(1 for i in range(len(d) // 64) if struct.unpack_from("<hh", d, 64 * i) == (0, 48)))
' "$1.DIR"; }
# A: a triangle from window point 300,300, 80 right and 40 up.
step alt+a r; step Return; step Return   # AddRoofDlg, then the new section's Roof Properties
xdotool mousemove --window "$w" 300 300; sleep 0.3
xdotool click 1; sleep 0.5
step r; typed 80; step Return
step u; typed 40; step Return
xdotool mousemove --window "$w" 600 500; sleep 0.3
xdotool click 3; sleep 0.5; step Return
# Add Horizontal Dimension: a click on the corner, F2 for the next one.
step alt+v o h
xdotool mousemove --window "$w" 302 299; sleep 0.3; xdotool click 1; sleep 0.5
step F2
xdotool search --onlyvisible --name '^Select List Type$' >/dev/null 2>&1 || fail "no list chooser"
step c
step Tab; step Return
dlg=$(xdotool search --onlyvisible --name '^Dimension Text$' 2>/dev/null | head -1)
[ -n "$dlg" ] || fail "no Dimension Text dialog"
import -window "$dlg" "$out/dimentext.png"
typed "XVFB TEXT"; step Return
xdotool search --onlyvisible --name '^Dimension Text$' >/dev/null 2>&1 && fail "the dialog stayed open"
xdotool mousemove --window "$w" 350 250; sleep 0.3
xdotool mousemove --window "$w" 360 240; sleep 0.3; xdotool click 1; sleep 0.8
[ "$(dimens "$2")" = 1 ] || fail "the dimension was not stored"
# Auto Dimension with its defaults.
step alt+v o a
dlg=$(xdotool search --onlyvisible --name '^Auto Dimension$' 2>/dev/null | head -1)
[ -n "$dlg" ] || fail "no Auto Dimension dialog"
import -window "$dlg" "$out/autodimen.png"
step Return
sleep 0.5
sleep 1; n=$(dimens "$2"); [ "$n" = 4 ] || fail "Auto Dimension gave $n dimensions in all, not 4"
step ctrl+z
[ "$(dimens "$2")" = 1 ] || fail "Undo did not take the run back"
step ctrl+y
[ "$(dimens "$2")" = 4 ] || fail "Redo did not bring the run back"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
python3 - "$work/ROOF1.DIR" <<'PY'
import struct, sys
d = open(sys.argv[1] + "/DIMEN.D80", "rb").read()[4:]
recs = [struct.unpack_from("<hhh2x4d24s", d, 64 * i) for i in range(len(d) // 64)]
live = [r for r in recs if r[0] == 0 and r[1] == 48]
if recs[0][7].rstrip(b"\0") != b"XVFB TEXT" or len(live) != 4:
    print("FAIL: DIMEN.D80 holds", recs)
    sys.exit(1)
print("the typed dimension and three automatic ones are stored")
PY
