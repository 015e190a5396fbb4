#!/usr/bin/env bash
# The main window at a start without a project, on a real X display with
# real keys: its drawing area shows the background colour of the settings
# (black here, where the window's own background would be white), the bars
# around it their grey; the File menu opened over the drawing with Alt+F and
# closed with Esc leaves the same picture; Alt+F4 ends the program with 0.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import convert compare
xvfb_project "screen=0"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1 out=$2
plnr_start "$prog"
# the colour at window point ($2, $3) of picture $1, as rrggbb
colour_at() { convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }
look() {
  import -window "$w" "$out/$1.png"
  local at c
  for at in "450 350" "200 200" "800 550"; do
    c=$(colour_at "$1" $at)
    [ "$c" = 000000 ] || fail "$2: the drawing area at $at shows $c, not the background colour 000000"
  done
  c=$(colour_at "$1" 20 300)
  [ "$c" != 000000 ] && [ "$c" != ffffff ] || fail "$2: the toolbar at 20 300 shows $c"
}
sleep 1
look start "at start"
settled_shot screen_start 900x700+0+0
step alt+f
settled_shot screen_menu 900x700+0+0
same screen_start screen_menu && fail "Alt+F showed no File menu"
step Escape
step Escape
look after_menu "after the File menu"
settled_shot screen_after 900x700+0+0
same screen_start screen_after || fail "the window after the File menu differs from the window at start"
xdotool key alt+F4
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "plnr still runs after Alt+F4"
wait "$pid"
rc=$?
[ $rc -eq 0 ] || fail "plnr ended with $rc"
echo "start look: drawing area black, bars grey, same after the File menu; closed with 0"
INNER
xvfb_session "$session" "$work/prog" "$work/out"
