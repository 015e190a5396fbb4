#!/usr/bin/env bash
# Add Roof Section as a new user meets it on a real X display without a
# window manager, with real keys and clicks:
# - in AddRoofDlg a typed "Z" replaces the proposed name "A";
# - after the first value strip closed, Alt+F and a click on "File" open no
#   menu (no new window shows) while the command runs;
# - a strip refuses "abc" with a message box; after Enter answers the box,
#   the keys typed next reach the strip again, and the menus stay greyed;
# - once the command has ended, Alt+F X exits through the menu.
# The stored section "Z" must be 4 ft right, 2 ft up and 3 ft left.
set -u
build=${1:?build folder}
plnr=$build/bin/plnr
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool python3; do
  command -v $tool >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
fail() { echo "FAIL: $*"; kill $pid 2>/dev/null; exit 1; }
shown() { xdotool search --onlyvisible --pid $pid '' 2>/dev/null | sort | tr '\n' ' '; }
xdotool mousemove 400 300; xdotool windowfocus "$w" 2>/dev/null; sleep 0.5
step() { xdotool key --delay 60 "$@"; sleep 0.5; }
typed() { xdotool type --delay 60 "$1"; sleep 0.2; }
step alt+a r              # Add > Roof Section...
typed Z; step Return      # AddRoofDlg: Z over the proposed "A"
xdotool mousemove --window "$w" 300 300; sleep 0.3
xdotool click 1; sleep 0.5                        # the start point
step r; typed 4; step Return                      # the first strip closes
before=$(shown)
step alt+f; [ "$(shown)" = "$before" ] || { step Escape; fail "Alt+F opened the File menu during the command"; }
xdotool mousemove --window "$w" 18 8; sleep 0.3; xdotool click 1; sleep 0.5
[ "$(shown)" = "$before" ] || { step Escape; fail "a click opened the File menu during the command"; }
xdotool mousemove --window "$w" 300 300; sleep 0.3
step u; typed abc; step Return                    # refused
xdotool search --name '^Planora$' >/dev/null 2>&1 || fail "no message box for abc"
step Return                                       # answers the box
xdotool search --onlyvisible --name '^Planora$' >/dev/null 2>&1 && fail "message box still open"
typed 2; step Return                              # must reach the strip
step alt+f; [ "$(shown)" = "$before" ] || { step Escape; fail "Alt+F opened the File menu after a message box"; }
step l; typed 3; step Return
xdotool mousemove --window "$w" 320 320; sleep 0.3
xdotool click 3; sleep 0.5                        # CLOSE:
step Return                                       # Sloped
step alt+f; step x                                # File > Exit
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: File > Exit did not end plnr after the command"; kill $pid; exit 1; fi
wait $pid
INNER
timeout 180 xvfb-run -a -s "-screen 0 1024x768x24" bash "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 "$here/addroof_files.py" "$work/ROOF1.DIR" Z
