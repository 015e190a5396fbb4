#!/usr/bin/env bash
# The quick menu and a user shortcut on a real X display with real keys and
# clicks, over an open project:
# - a right click in the drawing opens the quick menu, whose "&Add Roof
#   Section..." is taken with its mnemonic A: the section is drawn;
# - a second right click shows "Previous Command: Add Roof Section..." on
#   top, and Enter on it runs Add Roof Section again;
# - Ctrl+Shift+K, given to Drawing Options in the settings file, opens
#   "Drawing Options", and Escape closes it.
# The two sections are then on the disk, and "PLNR.INI" holds the default
# quick menu written at start.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool crudini
xvfb_project snapval=12 '[SHORTCUTS]' numshortcuts=1 sc_0=K,6000
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
triangle() {  # Add Roof Section has begun: its name dialog, the sheet, then the outline
  step Return; step Return
  xdotool mousemove --window "$w" "$1" 300; sleep 0.3
  xdotool click 1; sleep 0.5
  step r; typed 4; step Return
  step u; typed 2; step Return
  xdotool mousemove --window "$w" 600 500; sleep 0.3
  xdotool click 3; sleep 0.5; step Return
}
xdotool mousemove --window "$w" 500 400; sleep 0.3
xdotool click 3; sleep 0.8
step a                                  # &Add Roof Section...
triangle 300
xdotool mousemove --window "$w" 500 400; sleep 0.3
xdotool click 3; sleep 0.8
step Down; step Return                  # Previous Command: Add Roof Section...
triangle 200
step ctrl+shift+k
dlg=$(xdotool search --onlyvisible --name '^Drawing Options$' 2>/dev/null | head -1)
[ -n "$dlg" ] || fail "Ctrl+Shift+K opened no Drawing Options"
step Escape
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
status=0
for f in FILE01.R80 FILE02.R80; do
  [ -f "$work/ROOF1.DIR/$f" ] || { echo "FAIL: no $f: the quick menu did not run Add Roof Section"; status=1; }
done
ini=$work/prog/PLNR.INI
want="numquickmenuids=7 qm_0=2000 qm_1=-1 qm_2=5200 qm_3=3700 qm_4=-1 qm_5=3500 qm_6=3600 isprevcmd=1"
for kv in $want; do
  got=$(crudini --get "$ini" QUICKMENU "${kv%%=*}" 2>/dev/null | tr -d '\r')
  [ "$got" = "${kv#*=}" ] || { echo "FAIL: [QUICKMENU] ${kv%%=*} is '$got'"; status=1; }
done
exit $status
