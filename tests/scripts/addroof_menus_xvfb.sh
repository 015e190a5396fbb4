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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
shown() { xdotool search --onlyvisible --pid $pid '' 2>/dev/null | sort | tr '\n' ' '; }
step alt+a r              # Add > Roof Section...
typed Z; step Return      # AddRoofDlg: Z over the proposed "A"
step Return               # its Roof Properties: OK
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
plnr_ended "File > Exit after the command"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
python3 "$here/addroof_files.py" "$work/ROOF1.DIR" Z
