#!/usr/bin/env bash
# The spreadsheet control's picture against the stored one, pixel for
# pixel: a 3-column, 5-line grid with line markers, one header pressed, the
# edited line cyan, a picked-up line black with white text and the other
# markers yellow drop targets. The interface font is drawn with Liberation
# Sans; without it the picture cannot match and the test skips.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
command -v compare >/dev/null || { echo "skipped: needs compare"; exit 77; }
command -v fc-match >/dev/null || { echo "skipped: needs fc-match"; exit 77; }
[ "$(fc-match -f '%{family}' 'Liberation Sans')" = "Liberation Sans" ] ||
  { echo "skipped: needs the font Liberation Sans"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PLNR_SS_SHOT=$work/grid.png QT_QPA_PLATFORM=offscreen "$build/tests/test_services" \
  --gtest_filter=Spreadsheet.Picture >"$work/log.txt" 2>&1 || { cat "$work/log.txt"; echo "FAIL: the test failed"; exit 1; }
[ -s "$work/grid.png" ] || { echo "FAIL: no picture"; exit 1; }
diff=$(compare -metric AE "$work/grid.png" "$here/../fixtures/spreadsheet/grid.png" "$work/diff.png" 2>&1)
[ "$diff" = "0" ] || { echo "FAIL: $diff pixels differ from tests/fixtures/spreadsheet/grid.png"; exit 1; }
echo "ok"
