#!/usr/bin/env bash
# The plan image viewer on a real X display: the import tests' real-display
# case runs there. A click on the shown viewer must leave the main window
# active with the keyboard, and a saved place off the screen must come back
# inside the work area at the next start.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'INNER'
set -u
PLNR_REAL_DISPLAY=1 QT_QPA_PLATFORM=xcb "$1/tests/test_import" --gtest_filter='PlanWindowReal.*' \
  --gtest_also_run_disabled_tests 2>&1 | tail -25
exit "${PIPESTATUS[0]}"
INNER
xvfb_session "$work/session.sh" "$build"
