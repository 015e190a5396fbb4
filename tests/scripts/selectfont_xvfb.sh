#!/usr/bin/env bash
# The font selection dialog on a real X display with real keys: opened for a
# spreadsheet cell it is captioned "Font Name" and shows "Courier New" for
# the name "courier new"; the user types "Times" into the face list, which
# chooses "Times New Roman", and presses Enter: that face is the answer. A second run left
# with Escape answers 0 and keeps the name.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_work
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
run() { gtest_window test_services FontListReal.DISABLED_SelectFontTakesTheUsersChoice "$1" "Font Name"; }
run "$WORK/chosen.txt"
typed Times
step Return
wait "$pid" || fail "the chosen run failed: $(cat "$WORK/chosen.txt")"
run "$WORK/cancelled.txt"
typed Arial
step Escape
wait "$pid" || fail "the cancelled run failed: $(cat "$WORK/cancelled.txt")"
INNER
export BUILD=$build WORK=$work
xvfb_session "$session" || exit 1
status=0
grep -q 'select_font: 1 "Times New Roman"' "$work/chosen.txt" ||
  { echo "FAIL: chosen: $(grep select_font "$work/chosen.txt")"; status=1; }
grep -q 'select_font: 0 "courier new"' "$work/cancelled.txt" ||
  { echo "FAIL: cancelled: $(grep select_font "$work/cancelled.txt")"; status=1; }
exit $status
