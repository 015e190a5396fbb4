#!/usr/bin/env bash
# The spreadsheet control on a real X display with real clicks and keys: a
# click on a cell and typing change the cell only when Tab leaves it; an
# upper-case column turns typed letters upper case; the right button in
# the edit box of a Valley/Hip Design cell opens its list, where Down and
# Enter choose "Laced"; a line picked up by its marker and dropped on line
# 0's marker moves there; a click on the header of a free-text column
# opens its Column Change, whose text goes into every line; F2 in a
# Letter Scheme cell opens the sorted list, left with Escape; Enter reaches
# the owner, which commits and closes.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_work
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$WORK/grid.txt
gtest_window test_services SpreadsheetReal.DISABLED_UserEditsTheGrid "$out" Grid
read -r _ lh pw0 pw1 < <(grep '^geometry ' "$out")
[ -n "${pw1:-}" ] || fail "no geometry: $(cat "$out")"
# The control's client area starts at 21,21 in the dialog (its border at 20).
col0=$((21 + 8)); col1=$((21 + 8 + pw0 - 1)); col2=$((col1 + pw1 - 1))
row() { echo $((21 + ($1 + 1) * (lh - 1) - 1 + lh / 2)); }
wait_window() {
  local c
  for _ in $(seq 1 50); do
    c=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$c" ] && { sleep 0.3; return 0; }
    sleep 0.1
  done
  fail "no window captioned $1"
}
click() { xdotool mousemove --window "$w" "$1" "$2"; sleep 0.2; xdotool click "${3:-1}"; sleep 0.5; }
click $((col1 + 10)) "$(row 1)"
typed hello
step Tab
typed xy
step Down
click $((col2 + 10)) "$(row 2)" 3
wait_window "Valley/Hip Design"
step Down
step Return
click 24 "$(row 3)"
click 24 "$(row 0)"
click $((col0 + 10)) 26
wait_window "Column Change"
typed zz
step Return
click $((col1 + 10)) "$(row 4)"
step F2
wait_window "Letter Scheme"
step Escape
click $((col0 + 10)) "$(row 4)"
typed last
step Return
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Enter did not close the grid"
wait "$pid" || fail "the test failed: $(cat "$out")"
exit 0
INNER
export BUILD=$build WORK=$work
xvfb_session "$session" || exit 1
status=0
want=("chooses 2" "line 0: zz b3 c3" "line 1: zz b0 c0" "line 2: zz hello XY" "line 3: zz b2 L"
      "line 4: last b4 c4")
for line in "${want[@]}"; do
  grep -qx "$line" "$work/grid.txt" || { echo "FAIL: no \"$line\" in: $(grep -E '^(line|chooses)' "$work/grid.txt")"; status=1; }
done
exit $status
