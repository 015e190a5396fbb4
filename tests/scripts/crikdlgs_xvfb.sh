#!/usr/bin/env bash
# SnubDlg and the Multiple Width Adjust dialog on a real X display: the
# crickets tests' real-keys case answers them with arrows, Tab, typed
# numbers, Enter and Esc.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'INNER'
set -u
PLNR_REAL_KEYS=1 QT_QPA_PLATFORM=xcb "$1/tests/test_crickets" --gtest_filter='CrikDlgsReal.*' 2>&1 | tail -25
exit "${PIPESTATUS[0]}"
INNER
xvfb_session "$work/session.sh" "$build"
