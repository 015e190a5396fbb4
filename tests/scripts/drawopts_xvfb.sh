#!/usr/bin/env bash
# Drawing Options on a real X display with real keys: F5 opens "DrawDlg" over
# an open project; Alt+N clears "Show Notes", a typed "3" in "Line Width"
# chooses 3 pixels, a typed point item size replaces the shown one, and
# Enter stores them. A second F5 left with Escape stores nothing. The
# settings written at exit must hold the choices.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_project show_notes=1 show_arrows=1 line_thickness=1 draw_pointobjectsize=2
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
dialog() { xdotool search --onlyvisible --name '^Drawing Options$' 2>/dev/null | head -1; }
step F5
[ -n "$(dialog)" ] || fail "F5 opened no Drawing Options"
step alt+n                      # Show Notes off
step alt+i; typed 3             # Line Width 3
step alt+z; step ctrl+a; typed 1.5   # Point Item Size
step Return
[ -z "$(dialog)" ] || fail "OK did not close Drawing Options"
step F5
[ -n "$(dialog)" ] || fail "the second F5 opened no Drawing Options"
step alt+s                      # Show Arrows off, then cancelled
step Escape
[ -z "$(dialog)" ] || fail "Escape did not close Drawing Options"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
ini=$work/prog/PLNR.INI
val() { tr -d '\r' <"$ini" | sed -n "s/^$1=//p"; }
status=0
check() { [ "$(val "$1")" = "$2" ] || { echo "FAIL: $1 is '$(val "$1")', not '$2'"; status=1; }; }
check show_notes 0
check show_arrows 1
check line_thickness 3
check draw_pointobjectsize 1.5000
exit $status
