#!/usr/bin/env bash
# The world map takes no keyboard, on a real X display under the window
# manager $XVFB_WM (none when unset; CTest runs it under openbox and
# metacity too): over a project with one section and the map shown, a
# click on the map's title bar and an activation asked of the window
# manager (xdotool windowactivate, as a task bar does) each leave the main
# window active, and Alt+F then opens the main window's File menu; the
# keyboard given to the map directly (xdotool windowfocus) goes back to the
# main window's keys too: its File > Exit ("x") then ends plnr.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool xwininfo xprop
xvfb_project snapval=0 worldmap_show=1 worldmap_mode=0 \
  worldmap_x=700 worldmap_y=120 worldmap_width=200 worldmap_height=180
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
keyed_section
m=$(xdotool search --onlyvisible --name '^Map$' 2>/dev/null | head -1)
[ -n "$m" ] || fail "no Map window"
# The window that has the keyboard: the window manager's active window,
# or without one the X focus.
active() {
  if [ -n "${XVFB_WM:-}" ]; then xdotool getactivewindow 2>/dev/null; else xdotool getwindowfocus 2>/dev/null; fi
}
# Waits up to 3 s for the main window to be the active one again.
main_active() {
  for _ in $(seq 1 30); do
    [ "$(active)" = "$w" ] && return 0
    sleep 0.1
  done
  return 1
}
# A click on the map's title bar; without a window manager, which gives
# it none, into its picture.
read -r mx my mw < <(xwininfo -id "$m" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
  /Width:/{w=$2} END{print x, y, w}')
top=$(xprop -id "$m" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | cut -d, -f3 | tr -d ' ')
xdotool mousemove $((mx + mw / 2)) $((${top:-0} > 0 ? my - top / 2 : my + 20)); sleep 0.3
xdotool click 1; sleep 1
main_active || fail "a click on the map left the main window inactive ($(active), main $w, map $m)"
# Alt+F opens the File menu: Escape closes it again, the main window
# keeps the keyboard.
step alt+f; step Escape; step Escape
main_active || fail "the main window lost the keyboard to its File menu"
xdotool windowactivate "$m" 2>/dev/null; sleep 1
main_active || fail "an activation of the map left the main window inactive ($(active), main $w, map $m)"
# The keyboard given to the map all the same, past the window manager:
# the keys still reach the main window.
xdotool windowfocus "$m" 2>/dev/null; sleep 1
step alt+f; step x
plnr_ended "Alt+F, x after the map was given the keyboard"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
echo "the map handed its activation to the main window, which kept its keys"
