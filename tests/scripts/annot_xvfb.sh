#!/usr/bin/env bash
# Annotations on a real X display: a project whose "DIMEN.D80" (written by
# the independent script) holds long dimensions across the whole view opens
# with them drawn; Drawing Options with "Show Dimensions" cleared hides
# them, and set again shows the same picture as before.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_project show_notes=1 show_dimensions=1 show_arrows=1
python3 - "$work/ROOF1.DIR/DIMEN.D80" <<'PY'
import struct, sys
rec = struct.Struct("<hhh2x4d24s")
with open(sys.argv[1], "wb") as f:
    f.write(struct.pack("<4x"))
    for i, k in enumerate(range(-40, 41)):
        y = 25.0 * k
        f.write(rec.pack(0, 48, i, -1e5, y, 1e5, y, b"DIM"))
PY
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
shot() { import -window root -crop 500x400+150+150 +repage "$out/$1.png"; }
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)" = "0" ]; }
dialog() { xdotool search --onlyvisible --name '^Drawing Options$' 2>/dev/null | head -1; }
xdotool mousemove --window "$w" 890 690; sleep 0.5
shot shown
step F5
[ -n "$(dialog)" ] || fail "F5 opened no Drawing Options"
step alt+d; step Return          # Show Dimensions off
sleep 0.5
shot hidden
same shown hidden && fail "clearing Show Dimensions left the picture as it was"
step F5
[ -n "$(dialog)" ] || fail "the second F5 opened no Drawing Options"
step alt+d; step Return          # and on again
sleep 0.5
shot again
same shown again || fail "the dimensions did not come back as they were"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out"
status=$?
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
exit $status
