#!/usr/bin/env bash
# Dialogs under a window manager (openbox) with real keys and clicks:
# - Add Roof Section "A", then a void "V3" inside it: the list asking for
#   the enclosing section is a modal dialog transient for the main window,
#   centred on the desktop; a click in the drawing leaves the keyboard in the
#   list and starts nothing, a right click and S open no second list;
#   minimised, the list comes straight back with the keyboard; Enter takes
#   "A", and the project holds one section "V3";
# - File > Open Project: the dialog offers no maximising or resizing, its
#   "Preview:" window has the window manager's frame and stays above
#   the dialog.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool xprop xwininfo python3 openbox
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
focused() { printf '%d' "$(xdotool getwindowfocus)"; }
frame() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' '; }
step alt+a r; step Return; step Return           # section "A", Regular
xdotool mousemove --window "$w" 300 300; sleep 0.3
xdotool click 1; sleep 0.5
step r; typed 40; step Return; step u; typed 30; step Return; step l; typed 40; step Return
step q; step s
step alt+a r; step ctrl+a; typed V3; step alt+t; step Down; step Down; step Return; step Return
xdotool mousemove --window "$w" 350 350; sleep 0.3
xdotool click 1; sleep 0.5
step r; typed 3; step Return; step u; typed 3; step Return; step l; typed 3; step Return
step q; step s
caption_shown "Select Enclosing Section" 1 || fail "no enclosing-section list"
sleep 0.5
list=$(xdotool search --onlyvisible --name '^Select Enclosing Section$' | head -1)
props=$(xprop -id "$list" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _NET_WM_STATE)
case $props in *_NET_WM_WINDOW_TYPE_DIALOG*) ;; *) fail "the list is not a dialog: $props" ;; esac
case $props in *_NET_WM_STATE_MODAL*) ;; *) fail "the list is not modal: $props" ;; esac
case $props in *"window id # $(printf '0x%x' "$w")"*) ;; *) fail "the list is not transient for the main window: $props" ;; esac
read -r X Y WIDTH HEIGHT <<<"$(xwininfo -id "$list" | awk '/Absolute upper-left X:/{x=$4}
  /Absolute upper-left Y:/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')"
IFS=, read -r fl fr ft fb <<<"$(frame "$list")"
ex=$(( (1024 - (WIDTH + fl + fr)) / 2 + fl )) ey=$(( (768 - (HEIGHT + ft + fb)) / 2 + ft ))
[ $((X - ex)) -ge -1 ] && [ $((X - ex)) -le 1 ] && [ $((Y - ey)) -ge -1 ] && [ $((Y - ey)) -le 1 ] ||
  fail "the list stands at $X,$Y, centred it would stand at $ex,$ey"
[ "$(focused)" = "$list" ] || fail "the list does not have the keyboard"
xdotool mousemove --window "$w" 600 200; sleep 0.3
xdotool click 1; sleep 1
[ "$(focused)" = "$list" ] || fail "a click on the main window took the keyboard from the list"
xdotool click 3; sleep 0.5; xdotool key s; sleep 1
[ "$(xdotool search --onlyvisible --name '^Select Enclosing Section$' | wc -l)" = 1 ] ||
  fail "a second list opened"
xdotool windowminimize "$list"; sleep 1.5
xprop -id "$list" WM_STATE | grep -q 'window state: Normal' || fail "the minimised list did not come back"
[ "$(focused)" = "$list" ] || fail "after the list came back the keyboard is elsewhere"
xdotool key Return
caption_shown "Select Enclosing Section" 0 || fail "Enter did not close the list"
sleep 0.5
step alt+f o
caption_shown "Open Project" 1 || fail "no Open Project dialog"
caption_shown "Preview:.*" 1 || fail "no preview window"
sleep 0.5
open=$(xdotool search --onlyvisible --name '^Open Project$' | head -1)
pre=$(xdotool search --onlyvisible --name "^Preview:.*" | head -1)
acts=$(xprop -id "$open" _NET_WM_ALLOWED_ACTIONS)
case $acts in *MAXIMIZE*|*RESIZE*) fail "Open Project may be maximised or resized: $acts" ;; esac
IFS=, read -r fl fr ft fb <<<"$(frame "$pre")"
[ "${ft:-0}" -gt 0 ] || fail "the preview has no frame"
stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n')
po=$(printf '%s\n' "$stack" | grep -nix "$(printf '0x%x' "$open")" | cut -d: -f1)
pp=$(printf '%s\n' "$stack" | grep -nix "$(printf '0x%x' "$pre")" | cut -d: -f1)
[ -n "$po" ] && [ -n "$pp" ] && [ "$pp" -gt "$po" ] || fail "the preview is not above Open Project ($pp, $po)"
xdotool windowactivate "$open" 2>/dev/null; sleep 1
stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n')
po=$(printf '%s\n' "$stack" | grep -nix "$(printf '0x%x' "$open")" | cut -d: -f1)
pp=$(printf '%s\n' "$stack" | grep -nix "$(printf '0x%x' "$pre")" | cut -d: -f1)
[ "$pp" -gt "$po" ] || fail "the activated Open Project came above its preview"
step Escape
caption_shown "Open Project" 0 || fail "Esc did not close Open Project"
step alt+F4
plnr_ended "Alt+F4"
INNER
XVFB_WM=openbox xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 - "$work/ROOF1.DIR/FILE00.S80" <<'PY'
import sys
b = open(sys.argv[1], "rb").read()
names = [b[i + 42:i + 63].split(b"\0")[0].decode("latin-1").strip() for i in range(0, len(b), 88)]
if names.count("V3") != 1 or names.count("A") != 1:
    print(f"FAIL: sections {names}")
    sys.exit(1)
PY
