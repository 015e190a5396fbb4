#!/usr/bin/env bash
# How long a zoom or scroll key takes at the program's limit of 500
# sections, on a real X display with real keys: the project the drawing
# benchmarks generate (20 items a section), the main window maximised, Home
# (zoom in), End (zoom out) and the arrows (scroll) pressed one at a time,
# first with 1-pixel pens, then with 2-pixel pens chosen in Drawing Options;
# all of it once without the world map and once with it shown, as a user
# has it (moved below the drawing, where the checks of the picture do not
# look).
# Each key is timed from the moment the program takes it from the display
# until the window is painted again and the program waits for input (the
# busy log, PLNR_BUSY_LOG). The median and the worst of each kind are
# printed; the times are reported, never judged. What is judged is that they
# are real: the project opened whole (every section drawn in its place), no
# message box was raised, each timed key painted the drawing again, and the
# second pass ran with the wider pens.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import convert identify
[ -x "$build/tests/test_view" ] || { echo "skipped: needs $build/tests/test_view"; exit 77; }
# The project's 500 section files are made with the program's syncs: in
# memory where there is room for it.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
xvfb_project worldmap_show=0 planwindow_show=0 crikhelpwindow_show=0 line_thickness=1 \
  worldmap_width=200 worldmap_height=160
sed -i 's/^window_show=0/window_show=1/' "$work/prog/PLNR.INI"
rmdir "$work/ROOF1.DIR"
QT_QPA_PLATFORM=offscreen PLNR_GENPROJECT=$work PLNR_GENPROJECT_N=500 \
  "$build/tests/test_view" --gtest_also_run_disabled_tests \
  --gtest_filter=GenProject.DISABLED_MadeForTheDisplay >"$work/gen.log" 2>&1 ||
  { cat "$work/gen.log"; echo "FAIL: the 500-section project was not made whole"; exit 1; }
export PLNR_BUSY_LOG=$work/busy.log
# A maximised window is the window manager's to make.
export XVFB_WM=${XVFB_WM:-openbox}
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1 proj=$2 out=$3 times=$4 map=$5
plnr_start "$prog" "$proj"
python3 "$times" settle "$PLNR_BUSY_LOG" || fail "the program did not settle after opening the project"
if [ "$map" = 1 ]; then
  # The window manager places the map where it likes: below the drawing,
  # where the checks of the picture do not look.
  mapwin=$(xdotool search --onlyvisible --name '^Map$' | head -1)
  [ -n "$mapwin" ] || fail "the world map is not shown"
  xdotool windowmove "$mapwin" 100 520
  python3 "$times" settle "$PLNR_BUSY_LOG" || fail "the program did not settle after the map moved"
fi
# The window manager maximises the window while the project is being drawn:
# the view is then framed on the current section, the root, every section.
import -window "$w" "$out/maximised.png" && convert "$out/maximised.png" "$out/maximised.ppm"
python3 "$times" whole "$out/maximised.ppm" 500 || fail "the project opened in a maximised window is not shown whole"
# Unzoom: the project's home window, which shows every section
step F4
python3 "$times" settle "$PLNR_BUSY_LOG" || fail "the program did not settle after Unzoom"
import -window "$w" "$out/opened.png" && convert "$out/opened.png" "$out/opened.ppm"
python3 "$times" whole "$out/opened.ppm" 500 || fail "the project is not drawn whole"
keys="Home Home Home Home Home Right Right Right Down Down Down Left Left Left Up Up Up End End End End End"
python3 "$times" keys "$PLNR_BUSY_LOG" "$out/pen1.txt" $keys || fail "the keys with 1-pixel pens were not all timed"
import -window "$w" "$out/pen1.png"
# Drawing Options: Line Width 2
step F5
xdotool search --onlyvisible --name '^Drawing Options$' >/dev/null || fail "F5 opened no Drawing Options"
step alt+i; typed 2; step Return
caption_shown "Drawing Options" 0 || fail "OK did not close Drawing Options"
python3 "$times" settle "$PLNR_BUSY_LOG" || fail "the program did not settle after Drawing Options"
python3 "$times" keys "$PLNR_BUSY_LOG" "$out/pen2.txt" $keys || fail "the keys with 2-pixel pens were not all timed"
import -window "$w" "$out/pen2.png"
step alt+f; step x
plnr_ended "File > Exit"
INNER
ini=$work/prog/PLNR.INI
for map in 0 1; do
  sed -i 's/^line_thickness=[0-9]*/line_thickness=1/; s/^worldmap_show=[0-9]*/worldmap_show='"$map"'/' "$ini"
  out=$work/out$map
  mkdir -p "$out"
  : >"$PLNR_BUSY_LOG"
  xvfb_session "$session" "$work/prog" "$work/ROOF1" "$out" "$here/keytimes.py" "$map" || exit 1
  if [ -n "${PLNR_KEEP_PICTURES:-}" ]; then for f in "$out"/*.png; do cp "$f" "$PLNR_KEEP_PICTURES/map$map-$(basename "$f")"; done; fi
  [ "$(tr -d '\r' <"$ini" | sed -n 's/^line_thickness=//p')" = 2 ] ||
    { echo "FAIL: the second pass did not run with 2-pixel pens"; exit 1; }
  [ "$(tr -d '\r' <"$ini" | sed -n 's/^worldmap_show=//p')" = "$map" ] ||
    { echo "FAIL: the world map was not as the pass set it"; exit 1; }
  [ "$map" = 1 ] && w=" with the world map shown" || w=" without the world map"
  echo "500 sections, the main window maximised at $(identify -format '%w x %h' "$out/opened.png") pixels$w:"
  python3 "$here/keytimes.py" report "$PLNR_BUSY_LOG" "$out/pen1.txt" "1-pixel pens" "$out/pen2.txt" "2-pixel pens"
done
