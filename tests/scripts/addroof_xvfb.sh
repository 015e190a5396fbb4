#!/usr/bin/env bash
# Add Roof Section on a real X display with real keys and clicks: plnr opens
# a new project named on its command line, Add > Roof Section names the
# section "A", a click in the drawing places the start point, then 4 ft
# right, 2 ft up and 3 ft left are typed, and a right click offers the
# closing choices, of which Enter takes Sloped. The stored section list,
# outline and roof properties are then checked.
set -u
build=${1:?build folder}
plnr=$build/bin/plnr
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: needs xvfb-run and xdotool"
  exit 77
fi
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program folder of its own, so that the build's settings stay as they are.
mkdir -p "$work/prog" "$work/ROOF1.DIR"
cp "$plnr" "$work/prog/plnr"
printf '[SETTINGS]\r\nwindow_show=0\r\nwindow_x=0\r\nwindow_y=0\r\nwindow_width=900\r\nwindow_height=700\r\nsnapval=12\r\n' \
  >"$work/prog/PLNR.INI"
session=$work/session.sh
cat >"$session" <<'INNER'
set -u
prog=$1 proj=$2
(cd "$prog" && exec ./plnr "$proj") & pid=$!
w=
for _ in $(seq 1 100); do
  w=$(xdotool search --name '^PLANORA( |$)' 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.1
done
[ -n "$w" ] || { echo "no window PLANORA"; kill $pid; exit 1; }
xdotool mousemove 400 300; xdotool windowfocus "$w" 2>/dev/null; sleep 0.5
step() { xdotool key --delay 60 "$@"; sleep 0.5; }
typed() { xdotool type --delay 60 "$1"; sleep 0.2; }
step alt+a r              # Add > Roof Section...
step Return               # AddRoofDlg: the proposed name "A", Regular
xdotool mousemove --window "$w" 300 300; sleep 0.3
xdotool click 1; sleep 0.5                        # the start point
step r; typed 4; step Return
step u; typed 2; step Return
step l; typed 3; step Return
xdotool mousemove --window "$w" 320 320; sleep 0.3
xdotool click 3; sleep 0.5                        # CLOSE:
step Return                                       # the first choice, Sloped
step alt+F4
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "plnr still running"; kill $pid; exit 1; fi
wait $pid
INNER
timeout 180 xvfb-run -a -s "-screen 0 1024x768x24" bash "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 "$here/addroof_files.py" "$work/ROOF1.DIR"
