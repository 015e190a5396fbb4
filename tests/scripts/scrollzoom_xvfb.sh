#!/usr/bin/env bash
# Scrolling and Zoom on a real X display with real input, over a project
# with one section drawn by keys:
# - the window shows both scroll-back bars with their buttons (zoom button
#   at the right end of the lower bar, plan and map buttons above the
#   right one);
# - after Home has zoomed in, the horizontal thumb is dragged to the right
#   with the mouse: the thumb follows and the section moves left by as
#   many view widths as the thumb moved thumb lengths;
# - View > Zoom and a box dragged around the section by two clicks make the
#   box the view: the section grows by the box's ratio to the drawing area.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import convert
xvfb_project snapval=0 worldmap_show=0 dragthumb_update=1
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
reader=$4
plnr_start "$1" "$2"
shot() { import -window "$w" "$out/$1.png" && convert "$out/$1.png" "$out/$1.ppm"; }
ask() { python3 "$reader" "$1" "$out/$2.ppm" "${@:3}"; }
keyed_section
shot bars
read -r t0 t1 g0 g1 by <<<"$(ask thumb bars)" || fail "no horizontal scroll bar in the picture"
[ "$t0" != none ] || fail "no horizontal scroll bar in the picture"
W=$(identify -format %w "$out/bars.png")
# the zoom button right of the groove, the plan and map buttons at the top right
[ "$(ask busy bars $((g1 + 4)) $((by - 5)) $((W - 1)) $((by + 5)))" -gt 2 ] || fail "no zoom button"
[ "$(ask busy bars $((W - 14)) 50 $((W - 1)) 80)" -gt 2 ] || fail "no plan and map buttons"
cp "$out/bars.png" "$out/keep-bars.png"
area() { ask box "$1" 80 60 $((W - 30)) $((by - 14)); }
step Home; step Home
shot zoomed
read -r a0 a1 gg0 gg1 by <<<"$(ask thumb zoomed)"
read -r l0 tp0 r0 b0 <<<"$(area zoomed)"
[ "$l0" != none ] || fail "the section is not in the view"
# drag the thumb 60 pixels right
cx=$(((a0 + a1) / 2))
xdotool mousemove --window "$w" "$cx" "$by"; sleep 0.3
xdotool mousedown 1; sleep 0.2
for dx in 10 20 30 40 50 60; do xdotool mousemove --window "$w" $((cx + dx)) "$by"; sleep 0.1; done
sleep 0.3; xdotool mouseup 1; sleep 0.5
xdotool mousemove --window "$w" 880 30; sleep 0.5
shot dragged
read -r d0 d1 dd0 dd1 dy <<<"$(ask thumb dragged)"
read -r l1 tp1 r1 b1 <<<"$(area dragged)"
[ "$l1" != none ] || fail "the section left the view"
echo "thumb $a0-$a1 -> $d0-$d1, section $l0-$r0 -> $l1-$r1"
[ $((d0 - a0)) -ge 40 ] || fail "the thumb did not follow the drag ($a0 -> $d0)"
[ "$tp1" = "$tp0" ] || fail "a horizontal drag moved the view vertically ($tp0 -> $tp1)"
python3 - "$a0" "$a1" "$d0" "$l0" "$l1" "$W" <<'PY' || fail "the view did not follow the thumb"
import sys
a0, a1, d0, l0, l1, W = map(int, sys.argv[1:])
draw = W - 74 - 18                     # the drawing area's width, about
want = (d0 - a0) / (a1 - a0 + 1) * draw  # thumb lengths moved, in view widths
got = l0 - l1                            # the section moves left
print('section moved %d pixels, %.0f expected' % (got, want))
sys.exit(0 if abs(got - want) <= max(12, 0.15 * want) else 1)
PY
# View > Zoom: a box 20 pixels around the section
step alt+v z
xdotool mousemove --window "$w" $((l1 - 20)) $((tp1 - 20)); sleep 0.3; xdotool click 1; sleep 0.3
xdotool mousemove --window "$w" $((r1 + 20)) $((b1 + 20)); sleep 0.3; xdotool click 1; sleep 0.8
xdotool mousemove --window "$w" 880 30; sleep 0.5
shot boxed
read -r l2 tp2 r2 b2 <<<"$(area boxed)"
echo "section $l1,$tp1-$r1,$b1 -> $l2,$tp2-$r2,$b2"
python3 - "$l1" "$tp1" "$r1" "$b1" "$l2" "$tp2" "$r2" "$b2" "$W" "$by" <<'PY' || fail "the zoom box did not become the view"
import sys
l1, t1, r1, b1, l2, t2, r2, b2, W, by = map(int, sys.argv[1:])
dw, dh = W - 74 - 18, by - 8 - 48      # the drawing area, about
bw, bh = r1 - l1 + 40, b1 - t1 + 40
want = min(dw / bw, dh / bh) * (r1 - l1)
got = r2 - l2
print('section %d pixels wide, %.0f expected' % (got, want))
sys.exit(0 if abs(got - want) <= 0.12 * want else 1)
PY
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work" "$here/scrollbars_shot.py" || exit 1
if [ -n "${PLNR_KEEP_PICTURES:-}" ]; then cp "$work"/*.png "$PLNR_KEEP_PICTURES"/; fi
