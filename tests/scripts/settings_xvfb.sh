#!/usr/bin/env bash
# The Settings hub and some of its dialogs on a real X display with real
# keys and clicks:
# - Alt+S opens "Settings"; Snap Value gets 24 typed and Enter;
# - Dimensions, Time and Date, Directories, Interface and Plotting Settings
#   open with their mnemonics and close with Esc;
# - Selection Box Size takes a click on the fifth picture of its row;
# - Quick Menu inserts "Open Project..." (the first command) at the end;
# - Keyboard Shortcuts gives K to "Open Project..." by typing on the list;
# - Esc closes the hub; Ctrl+S opens "Snap Value" alone, Esc leaves it;
# - Ctrl+Shift+K then runs Open Project, whose dialog Esc closes.
# "PLNR.INI" must hold the choices after File > Exit.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool crudini import
xvfb_project snapval=12 selectboxsize=1
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
step alt+s
[ -n "$(shown Settings)" ] || fail "Alt+S opened no Settings"
step alt+v
[ -n "$(shown 'Snap Value')" ] || fail "no Snap Value dialog"
step ctrl+a; typed 24; step Return
[ -z "$(shown 'Snap Value')" ] || fail "Enter did not close Snap Value"
for d in m:Dimensions\ Settings t:Time\ and\ Date\ Settings d:Directories f:Interface\ Settings l:Plotting\ Settings; do
  step "alt+${d%%:*}"
  win=$(shown "${d#*:}")
  [ -n "$win" ] || fail "no ${d#*:} dialog"
  import -window "$win" "$out/${d%%:*}.png"
  step Escape
  [ -z "$(shown "${d#*:}")" ] || fail "Esc did not close ${d#*:}"
done
step alt+b
box=$(shown 'Selection Box Size')
[ -n "$box" ] || fail "no Selection Box Size dialog"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --window "$box" $(( (WIDTH - 300) / 2 + 4 * 60 + 30 )) 45; sleep 0.3
xdotool click 1; sleep 0.5
import -window "$box" "$out/selectbox.png"
step Return
[ -z "$(shown 'Selection Box Size')" ] || fail "Enter did not close Selection Box Size"
step alt+q
[ -n "$(shown 'Quick Menu')" ] || fail "no Quick Menu dialog"
step Down                               # Open Project...
step alt+i                              # Insert Command, at the end
import -window "$(shown 'Quick Menu')" "$out/quickmenu.png"
step alt+c; step Return                 # back on the list: OK
[ -z "$(shown 'Quick Menu')" ] || fail "OK did not close Quick Menu"
step alt+y
[ -n "$(shown 'Keyboard Shortcuts')" ] || fail "no Keyboard Shortcuts dialog"
step Down; typed k
import -window "$(shown 'Keyboard Shortcuts')" "$out/shortcuts.png"
step Return
[ -z "$(shown 'Keyboard Shortcuts')" ] || fail "OK did not close Keyboard Shortcuts"
step Escape
[ -z "$(shown Settings)" ] || fail "Esc did not close Settings"
step ctrl+s
[ -n "$(shown 'Snap Value')" ] || fail "Ctrl+S opened no Snap Value"
typed 99; step Escape
step ctrl+shift+k
[ -n "$(shown 'Open Project')" ] || fail "Ctrl+Shift+K did not run Open Project"
step Escape
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
ini=$work/prog/PLNR.INI
status=0
check() {  # section key value
  local got
  got=$(crudini --get "$ini" "$1" "$2" 2>/dev/null | tr -d '\r')
  [ "$got" = "$3" ] || { echo "FAIL: [$1] $2 is '$got', not '$3'"; status=1; }
}
check SETTINGS snapval 24
check SETTINGS selectboxsize 4
check QUICKMENU numquickmenuids 8
check QUICKMENU qm_7 1000
check SHORTCUTS numshortcuts 1
check SHORTCUTS sc_0 K,1000
exit $status
