#!/usr/bin/env bash
# The cricket commands and dialogs on a real X display: the crickets tests'
# real-display cases answer SnubDlg and the Multiple Width Adjust dialog
# by keys, then run Width Adjust, Valley/Hip Adjust and Add Full Snub Nosed
# Cricket in the program with the strips and walks answered by real keys.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'INNER'
set -u
PLNR_REAL_KEYS=1 PLNR_REAL_DISPLAY=1 QT_QPA_PLATFORM=xcb "$1/tests/test_crickets" \
  --gtest_filter='CrikDlgsReal.*:CrikAdjustReal.*:SnubCmdReal.*' 2>&1 | tail -25
exit "${PIPESTATUS[0]}"
INNER
xvfb_session "$work/session.sh" "$build"
