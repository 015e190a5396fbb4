#!/usr/bin/env bash
# The prompt confirming a plot output on a real X display: Enter, the
# mnemonic N and Esc answer it, and moved away from outside the program it
# returns to the lower left corner of its owner.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_work
cat >"$session" <<'INNER'
set -u
PLNR_REAL_DISPLAY=1 QT_QPA_PLATFORM=xcb "$1/tests/test_output" --gtest_filter='PlotPromptReal.*' 2>&1 | tail -25
exit "${PIPESTATUS[0]}"
INNER
xvfb_session "$session" "$build"
