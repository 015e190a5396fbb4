#!/usr/bin/env bash
# The Cricket Diagram on a real X display: the crickets tests' real-display
# case runs there. Shown, clicked and dragged round, the diagram must leave
# the main window active with the keyboard; the screenshot taken must show
# it on the screen beside the drawing.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'INNER'
set -u
CRIKHELP_SHOT="$2/shot.png" PLNR_REAL_DISPLAY=1 QT_QPA_PLATFORM=xcb "$1/tests/test_crickets" \
  --gtest_filter='CrikHelpReal.*' 2>&1 | tail -25
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || exit "$status"
[ -s "$2/shot.png" ] || { echo "FAIL: no screenshot"; exit 1; }
INNER
xvfb_session "$work/session.sh" "$build" "$work"
