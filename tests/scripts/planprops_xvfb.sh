#!/usr/bin/env bash
# The plan image's commands on a real X display with real keys and clicks:
# - View > Import Plan Image, the file's name typed in the open dialog and
#   Enter: the scan shows;
# - View > Plan Image Properties: a scale of 0.25 typed, the rotation list
#   one down ("To the Left"), Enter;
# - Plan Image Properties again, Specify Scale, two clicks and a distance
#   typed: the dialog comes back, Esc leaves it;
# - View > Move Plan Image: a locator click, then a click 50 pixels right
#   and 30 down;
# - File > Exit: the project's settings hold the image, its turn, its new
#   scale factor and the move.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_work
mkdir -p "$work/plans" "$work/ROOF1.DIR" "$work/out"
cp "$here/../fixtures/planimage/plan_g4.tif" "$work/plans/PLAN.TIF"
xvfb_progdir "$work/prog" "$build/bin/plnr" snapval=0 plan_usepath=1 "plan_path=$work/plans" plan_extension=1 \
  plan_reminder=0 planwindow_show=0
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
draw=600x400+100+150
shot before "$draw"
step alt+v p
timeout 5 xdotool search --sync --onlyvisible --name '^Import Plan Image$' >/dev/null 2>&1 || fail "no open dialog"
sleep 0.5
typed PLAN
step Return
sleep 1
shot imported "$draw"
same before imported && fail "the plan image did not show"

# Waits up to 5 s for the dialog; fails naming $1 when it does not come.
props_shown() {
  timeout 5 xdotool search --sync --onlyvisible --name '^Plan Image Properties$' >/dev/null 2>&1 ||
    fail "no Plan Image Properties dialog ($1)"
}
props() { step alt+v r; props_shown "$1"; }
props "scale and turn"
step ctrl+a; typed 0.25; step Tab; step Down; step Return
sleep 1
xdotool search --onlyvisible --name '^Plan Image Properties$' >/dev/null 2>&1 && fail "OK left the dialog open"
shot turned "$draw"
same imported turned && fail "the new scale and turn did not show"

props "specify scale"
step alt+f
sleep 0.5
xdotool search --onlyvisible --name '^Plan Image Properties$' >/dev/null 2>&1 && fail "Specify Scale left the dialog open"
xdotool mousemove --window "$w" 300 300; sleep 0.3; xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 420 300; sleep 0.3; xdotool click 1; sleep 1
step ctrl+a; typed 10; step Return
props_shown "back after the measurement"
step Escape
sleep 0.5
shot cancelled "$draw"
same turned cancelled || fail "Esc in the dialog after measuring changed the picture"

step alt+v l
xdotool mousemove --window "$w" 400 300; sleep 0.3; xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 425 315; sleep 0.2
xdotool mousemove --window "$w" 450 330; sleep 0.3; xdotool click 1; sleep 1
shot moved "$draw"
same turned moved && fail "the move did not show"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
python3 - "$work/ROOF1.DIR/SETTINGS.G80" <<'PY' || exit 1
import sys
keys = {}
data = open(sys.argv[1], "rb").read()
for i in range(0, len(data) - 289, 290):
    rec = data[i:i + 290]
    name = rec[:34].split(b"\0")[0].decode()
    keys[name] = rec[34:290].split(b"\0")[0].decode()
def fail(why):
    print("FAIL:", why, keys)
    sys.exit(1)
if not keys.get("plan_name", "").endswith("/PLAN.TIF"):
    fail("plan_name is not the imported file")
if keys.get("plan_rotation") != "1":
    fail("the turn to the left was not kept")
factor = float(keys.get("plan_scalefactor", "nan"))
# 0.25 in/ft against the import's 0.125: half the import's factor, 1 / (8 * 0.125)
if abs(factor - 0.5) > 1e-4:
    fail("the scale factor is not that of 0.25 in/ft")
offx, offy = float(keys.get("plan_offsetx", "0")), float(keys.get("plan_offsety", "0"))
# Right on the screen is smaller world x, down is larger world y.
if not (offx < 0 and offy > 0):
    fail("the move was not kept")
PY
echo "import, properties, specify scale and move ran with real keys; the settings hold them"
