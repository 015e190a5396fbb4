#!/usr/bin/env bash
# Set Working Angle on a real X display with real keys and clicks:
# - Specify, then a right click while picking brings the dialog back; Esc;
# - 30 typed (the field is selected when the dialog opens), the Rotate box
#   ticked by its key and Enter: the project is rotated.
# After File > Exit "SETTINGS.G80" (290-byte records) holds "projectangle"
# written as "30.0000".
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
step alt+v k
step alt+s
xdotool mousemove --window "$w" 400 400; sleep 0.3; xdotool click 3; sleep 0.8
step Escape
sleep 0.5
step alt+v k
typed 30
step alt+r
step Return
sleep 1
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
python3 - "$work/ROOF1"* <<'PY'
import glob, os, sys
for d in sys.argv[1:]:
    p = os.path.join(d, "SETTINGS.G80")
    if os.path.exists(p):
        break
else:
    print("FAIL: no SETTINGS.G80"); sys.exit(1)
data = open(p, "rb").read()
found = None
for off in range(0, len(data) - 289, 290):
    name = data[off:off + 34].split(b"\0")[0]
    if name == b"projectangle":
        found = data[off + 34:off + 290].split(b"\0")[0]
if found != b"30.0000":
    print(f"FAIL: projectangle is {found!r}"); sys.exit(1)
print("the project was rotated to 30 degrees")
PY
