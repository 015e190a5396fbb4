#!/usr/bin/env bash
# Roof Properties on a real X display with real keys: F7 on the PROJECT of
# a new project opens the sheet with its three tabs; Alt+D and Down choose
# the first deck, Alt+I and Down the first insulation of the bottom layer,
# whose thickness (Alt+H) becomes 2.5 and Tapered (Alt+T) is ticked; Enter
# is OK. A second F7 sets the bottom layer back to "None" (Alt+I, Home) and
# Escape cancels it. The stored record is then read back from FILE00.I80.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
step F7
sheet=$(xdotool search --onlyvisible --name '^Roof Properties for PROJECT$' | head -1)
[ -n "$sheet" ] || fail "F7 opened no sheet captioned Roof Properties for PROJECT"
step alt+d Down           # Deck: the first one
step alt+i Down           # bottom layer: the first insulation
step alt+h ctrl+a; typed 2.5
step alt+t                # Tapered
step Return               # OK
xdotool search --onlyvisible --name '^Roof Properties for PROJECT$' >/dev/null && fail "Enter did not close the sheet"
step F7
step alt+i Home           # None
step Escape               # Cancel
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 - "$work/ROOF1.DIR" <<'PY'
import struct, sys
inf = open(sys.argv[1] + "/FILE00.I80", "rb").read()
sec = open(sys.argv[1] + "/FILE00.S80", "rb").read()
deck, = struct.unpack_from("<h", inf, 698)
ins, = struct.unpack_from("<h", inf, 702)
thick, = struct.unpack_from("<d", inf, 704)
flags = inf[712]
want = (0, 0, 2.5, 0x01)
if (deck, ins, thick, flags) != want:
    print("FAIL: deck, insulation, thickness, flags", (deck, ins, thick, flags), "not", want)
    sys.exit(1)
if not sec[41] & 0x40:
    print("FAIL: the PROJECT is not marked changed")
    sys.exit(1)
PY
