#!/usr/bin/env bash
# The selection modes and Measure Distance on a real X display with real
# keys and clicks, without snapping (snapval=0):
# - Add Roof Section draws A from window point (300, 300); a second section
#   B is started, Ctrl+R is pressed and a click a few pixels beside A's
#   first corner takes that corner: the cursor must jump onto it, so that
#   a click without moving the mouse starts B exactly on A's corner;
# - the "Section:" label and a click inside A make A current again: the
#   section box then looks as it did when A was current before;
# - Measure Distance takes A's corner by a click and its next corner by F2,
#   the chooser's "Current Roof Section" and the walk; its dialog opens and
#   closes with Enter, and the two markers are gone from the drawing.
# The stored outlines are then checked: B starts on A's first corner.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_project snapval=0
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
section() {  # name: Add Roof Section from the window point 300,300
  step alt+a r; step Return; step Return   # AddRoofDlg, then the new section's Roof Properties
  xdotool mousemove --window "$w" 300 300; sleep 0.3
  xdotool click 1; sleep 0.5
  step r; typed "$1"; step Return
  step u; typed "$2"; step Return
  xdotool mousemove --window "$w" 600 500; sleep 0.3
  xdotool click 3; sleep 0.5; step Return    # CLOSE: Sloped
}
box=168x17+80+24   # the selector bar's section box
section 80 40
shot boxA "$box"
# B: the reference point on A's first corner, then a click where the cursor is.
step alt+a r; step Return; step Return   # AddRoofDlg, then the new section's Roof Properties
xdotool mousemove --window "$w" 300 300; sleep 0.3
eval "$(xdotool getmouselocation --shell)"; cx=$X; cy=$Y
xdotool mousemove --window "$w" 304 297; sleep 0.3
step ctrl+r
xdotool click 1; sleep 0.5
eval "$(xdotool getmouselocation --shell)"
[ "$X,$Y" = "$cx,$cy" ] || fail "the cursor is at $X,$Y, not on the corner at $cx,$cy"
xdotool click 1; sleep 0.5                          # B's start, on the corner
step r; typed 2; step Return
step u; typed 1; step Return
xdotool mousemove --window "$w" 600 500; sleep 0.3
xdotool click 3; sleep 0.5; step Return
shot boxB "$box"
same boxA boxB && fail "the section box did not change to B"
# Section: and a click inside A, away from B.
xdotool mousemove --window "$w" 37 32; sleep 0.3; xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 400 250; sleep 0.3; xdotool click 1; sleep 0.8
shot boxA2 "$box"
same boxA boxA2 || fail "Section: and a click in A did not make A current"
# Measure Distance: A's corner by a click, the next corner by the walk.
draw=300x300+200+150
step alt+v m
xdotool mousemove --window "$w" 600 500; sleep 0.5
shot before "$draw"
xdotool mousemove --window "$w" 303 298; sleep 0.3; xdotool click 1; sleep 0.5
step F2
xdotool search --onlyvisible --name '^Select List Type$' >/dev/null 2>&1 || fail "no list chooser"
step c                                              # &Current Roof Section
step Tab; step Return                               # the walk: the next corner
dlg=$(xdotool search --onlyvisible --name '^Measure Distance$' 2>/dev/null | head -1)
[ -n "$dlg" ] || fail "no Measure Distance dialog"
import -window "$dlg" "$out/measure.png"
step Return
xdotool search --onlyvisible --name '^Measure Distance$' >/dev/null 2>&1 && fail "the dialog stayed open"
xdotool mousemove --window "$w" 600 500; sleep 0.5
shot after "$draw"
same before after || fail "the point markers stayed on the drawing"
step Escape                                         # ends the repeated command
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
python3 - "$work/ROOF1.DIR" <<'PY'
import struct, sys
proj = sys.argv[1]
def outline(name):
    shp = open(f"{proj}/{name}", "rb").read()
    head = struct.unpack_from("<5h", shp, 2)[0]
    r = shp[512 + 232 * head:512 + 232 * (head + 1)]
    return struct.unpack_from("<2d", r, 8)
a, b = outline("FILE01.R80"), outline("FILE02.R80")
if a != b:
    print(f"FAIL: B starts at {b}, not on A's first corner {a}")
    sys.exit(1)
print("B starts on A's first corner", a)
PY
