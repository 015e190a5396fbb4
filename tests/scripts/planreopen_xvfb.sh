#!/usr/bin/env bash
# A moved plan image framed when the project is opened again, on a real X
# display with real keys and clicks: Import Plan Image (placed at the
# drawing's lower bounds), Move Plan Image 100 x 50 pixels right and down
# (below them), File > Exit; the program started again on the project must
# show the whole image with room around it, however late the display (a
# window manager) gives the window its size.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import convert
xvfb_work
mkdir -p "$work/plans" "$work/ROOF1.DIR" "$work/out"
# A 6 x 4 inch plan framed by a thick black outline.
convert -size 600x400 xc:white -fill none -stroke black -strokewidth 8 -draw "rectangle 4,4 595,395" \
  -monochrome -density 100 -units PixelsPerInch -compress Group4 "$work/plans/PLAN.TIF"
xvfb_progdir "$work/prog" "$build/bin/plnr" plan_usepath=1 "plan_path=$work/plans" plan_extension=1 \
  plan_reminder=0 planwindow_show=0 worldmap_show=0
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$(dirname "$1")/out
# The drawing area of the main window, as a region of the screen, with a few
# pixels of the bars around it left out.
drawing() {
  eval "$(xdotool getwindowgeometry --shell "$w")"
  echo "$((WIDTH - 96))x$((HEIGHT - 102))+$((X + 76))+$((Y + 50))"
}
plnr_start "$1" "$2"
step alt+v p                    # Import Plan Image
caption_shown "Import Plan Image" 1 || fail "no Import Plan Image dialog"
sleep 0.5
typed PLAN; step Return
caption_shown "Import Plan Image" 0 || fail "the plan was not imported"
sleep 1
step alt+v l                    # Move Plan Image: the locator, then 100 x 50 pixels right and down
xdotool mousemove --window "$w" 450 350; sleep 0.3; xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 550 400; sleep 0.3; xdotool click 1; sleep 0.5
step alt+f; step x
plnr_ended "File > Exit"
plnr_start "$1" "$2"
sleep 2
settled_shot reopened "$(drawing)"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
cp "$work/out/"*.png "${PLNR_SHOT_DIR:-$work}/" 2>/dev/null
# The black outline's box in the drawing area, and the area's size.
read -r x y bw bh pw ph <<<"$(convert "$work/out/reopened.png" -fill white +opaque black -trim \
  -format '%X %Y %w %h %W %H' info: | sed 's/+//g')"
echo "outline ${bw}x${bh} at $x,$y in the drawing's ${pw}x${ph}"
# The whole outline shows, inside the drawing with room around it, at the
# size a view framing it gives.
[ "$x" -ge 2 ] && [ "$y" -ge 2 ] && [ $((x + bw)) -le $((pw - 2)) ] && [ $((y + bh)) -le $((ph - 2)) ] ||
  { echo "FAIL: the reopened view does not show the whole moved image"; exit 1; }
[ $((bw * 100)) -ge $((bh * 148)) ] && [ $((bw * 100)) -le $((bh * 152)) ] ||
  { echo "FAIL: the outline shown is not the image's 6 x 4 inches (${bw}x${bh})"; exit 1; }
[ $((bw * 10)) -ge $((pw * 6)) ] || { echo "FAIL: the view does not frame the image (${bw} of ${pw} pixels)"; exit 1; }
exit 0
