#!/usr/bin/env bash
# The tablet on a real X display. A pseudo-terminal pair made by socat
# stands in for the tablet's line, given to plnr as "COM1" (usedig=1,
# binary packets). Packets written at the far end must move the real
# pointer (the puck moved right moves it right), button 12 must start Add
# Roof Section, button 1 must place corners where the puck is, and button
# 5 must close the outline without asking: the section's file is then
# stored.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool socat python3
xvfb_project snapval=12 usedig=1 digformat=1
socat pty,raw,echo=0,link="$work/tablet" pty,raw,echo=0,link="$work/line" 2>/dev/null &
spid=$!
trap 'kill $spid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do [ -e "$work/line" ] && [ -e "$work/tablet" ] && break; sleep 0.1; done
[ -e "$work/line" ] || { echo "FAIL: socat made no line"; exit 1; }
export PLNR_COM1="$work/line" TABLET="$work/tablet"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
# One packet: tablet counts x, y and a button (-1 none), then its release.
puck() {
  python3 - "$@" >"$TABLET" <<'PY'
import sys
x, y, b = map(int, sys.argv[1:])
p = [0x80 | (x >> 14 & 3), x >> 7 & 0x7F, x & 0x7F, y >> 14 & 3, y >> 7 & 0x7F, y & 0x7F]
if b >= 0:
    p[0] |= 0x40 | b << 2
sys.stdout.buffer.write(bytes(p))
PY
  sleep 0.4
}
press() { puck "$1" "$2" "$3"; puck "$1" "$2" -1; }
plnr_start "$1" "$2"
puck 16000 15000 -1
eval "$(xdotool getmouselocation --shell)"; x1=$X; y1=$Y
puck 20000 15000 -1
eval "$(xdotool getmouselocation --shell)"; x2=$X; y2=$Y
[ "$x2" -gt "$x1" ] || fail "the puck moved right, the pointer went from $x1 to $x2"
[ "$y2" = "$y1" ] || fail "the puck moved sideways, the pointer went from $y1 to $y2"
press 18000 15000 12                                 # Add Roof Section
step Return; step Return                             # AddRoofDlg, then the Roof Properties
press 16000 13000 1
press 20000 13000 1
press 20000 17000 1
press 20000 17000 5                                  # close Horizontal, no question
sleep 0.5
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
[ -s "$work/ROOF1.DIR/FILE01.R80" ] || { echo "FAIL: no section was stored"; exit 1; }
echo "ok"
