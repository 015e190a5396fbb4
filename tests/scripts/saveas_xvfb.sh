#!/usr/bin/env bash
# File > Save Project As on a real X display with real keys, the new name
# typed in lower case: Enter takes the name, Enter answers OK to "About to
# Save Project As", and the copy is open afterwards under the upper-case
# folder the program made, with no message box on the way.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_project "projects_usepath=1" "projects_path=WILL_BE_SET"
sed -i "s|projects_path=WILL_BE_SET|projects_path=$work|" "$work/prog/PLNR.INI"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
step alt+f; step v                # File > Save Project As...
xdotool search --sync --onlyvisible --name '^Save Project As\.\.\.$' >/dev/null || fail "no Save Project As dialog"
step ctrl+a; typed newroof
step Return                       # OK
sleep 1
box=$(xdotool search --onlyvisible --name '^Save Project As\.\.\.$' | head -1)
[ -n "$box" ] || fail "no question before the copy"
xdotool windowfocus "$box" 2>/dev/null; sleep 0.3
step Return                       # OK: About to Save Project As
sleep 1
xdotool search --onlyvisible --name '^Planora$' >/dev/null 2>&1 && fail "a message box came up after the copy"
xdotool getwindowname "$w" | grep -q NEWROOF || fail "the title does not name NEWROOF: $(xdotool getwindowname "$w")"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
status=0
[ -f "$work/NEWROOF.DIR/FILE00.R80" ] || { echo "FAIL: no NEWROOF.DIR/FILE00.R80"; status=1; }
[ -f "$work/NEWROOF.DIR/NEWROOF.PLK" ] || { echo "FAIL: no NEWROOF.DIR/NEWROOF.PLK"; status=1; }
[ -e "$work/newroof.DIR" ] && { echo "FAIL: a lower-case newroof.DIR was made"; status=1; }
grep -q "^pp_1=$work/NEWROOF" <(tr -d '\r' <"$work/prog/PLNR.INI") ||
  { echo "FAIL: NEWROOF is not the most recent project"; status=1; }
exit $status
