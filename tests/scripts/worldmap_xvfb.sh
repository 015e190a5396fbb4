#!/usr/bin/env bash
# The world map on a real X display with real input, over a project with
# one section drawn by keys:
# - the map opens beside the view with its Pan/Zoom strip (Pan pressed);
# - a drag in the map pans the main view, and the main window stays the
#   active one;
# - at exit the settings file keeps the map shown and its placement.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need xvfb-run xdotool xwininfo python3 import convert crudini
xvfb_work
xvfb_progdir "$work/prog" "$build/bin/plnr" snapval=0 worldmap_show=1 worldmap_mode=0 \
  worldmap_x=700 worldmap_y=120 worldmap_width=200 worldmap_height=180
mkdir -p "$work/ROOF1.DIR"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
keyed_section
m=$(xdotool search --name '^Map$' 2>/dev/null | head -1)
[ -n "$m" ] || fail "no Map window"
import -window root "$out/screen.png"
# the client area on the screen (xdotool's geometry counts a window
# manager's frame offset twice)
read -r mx my mw mh < <(xwininfo -id "$m" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
echo "map at $mx,$my size ${mw}x$mh"
convert "$out/screen.png" -crop "${mw}x${mh}+${mx}+${my}" +repage "$out/map.ppm"
python3 - "$out/map.ppm" <<'PY' || fail "the map has no Pan/Zoom strip with Pan pressed"
import sys
d = open(sys.argv[1], 'rb').read()
parts = d.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
px = parts[4]
def at(x, y):
    i = (y * w + x) * 3
    return tuple(px[i:i + 3])
row = h - 12                      # inside the strip
left = {at(x, row) for x in range(4, w // 2 - 4)}
right = {at(x, row) for x in range(w // 2 + 4, w - 4)}
print('strip left', sorted(left)[:4], 'right', sorted(right)[:4])
sys.exit(0 if (0, 255, 255) in left and (0, 255, 255) not in right else 1)
PY
main_before=$(xdotool getwindowfocus)
import -window "$w" "$out/before.png"
# drag from the map's middle to near its top right corner
xdotool mousemove $((mx + mw / 2)) $((my + (mh - 25) / 2)); sleep 0.3
xdotool mousedown 1; sleep 0.2
for i in 1 2 3 4 5 6; do
  xdotool mousemove $((mx + mw / 2 + i * (mw / 2 - 4) / 6)) $((my + (mh - 25) / 2 - i * ((mh - 25) / 2 - 4) / 6))
  sleep 0.1
done
sleep 0.3; xdotool mouseup 1; sleep 0.8
xdotool mousemove --window "$w" 880 30; sleep 0.5
import -window "$w" "$out/after.png"
[ "$(xdotool getwindowfocus)" = "$main_before" ] || fail "the map took the keyboard focus from the main window"
diff=$(compare -metric AE "$out/before.png" "$out/after.png" null: 2>&1 | cut -d' ' -f1)
echo "pixels changed by the pan: $diff"
[ "${diff%.*}" -gt 500 ] || fail "the drag in the map did not pan the view"
cp "$out/screen.png" "$out/worldmap-screen.png"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work" || exit 1
ini=$work/prog/PLNR.INI
[ "$(crudini --get "$ini" SETTINGS worldmap_show)" = 1 ] || { echo "FAIL: worldmap_show not kept"; exit 1; }
[ -n "$(crudini --get "$ini" SETTINGS worldmap_x 2>/dev/null)" ] || { echo "FAIL: no placement kept"; exit 1; }
if [ -n "${PLNR_KEEP_PICTURES:-}" ]; then cp "$work"/*.png "$PLNR_KEEP_PICTURES"/; fi
echo "ok"
