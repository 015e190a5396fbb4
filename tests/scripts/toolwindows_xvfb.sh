#!/usr/bin/env bash
# The tool windows come back as they were, under the window manager
# $XVFB_WM (none when unset; CTest runs it under openbox and metacity too):
# File > Open Project's preview is opened and closed ten times and the
# world map closed and opened again by its button ten times, across three
# starts of plnr. Every time each stands where it stood first, at the same
# outer and client size (the window manager's frame lies outside what is
# saved, never taken out of it again), and the saved placements stay as
# the first exit left them. At the first start the preview stands where
# its settings say (0,0 moved into the work area), clear of Open Project.
# A second copy refused meanwhile leaves the saved placements alone.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool xprop xwininfo crudini
xvfb_project snapval=0 worldmap_show=1
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1 roof=$2
ini=$prog/PLNR.INI
# outer X Y W H and client W H of window $1: the frame the window manager
# reports lies around the client area.
geometry() {
  local f
  f=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  xwininfo -id "$1" | awk -v f="${f:-0,0,0,0}" '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2}
    END{split(f, e, ","); print x - e[1], y - e[3], w + e[1] + e[2], h + e[3] + e[4], w, h}'
}
# The geometry of the visible window captioned $1 once it has stopped
# changing (the window manager frames and places it after it shows).
settled() {
  local id= g= last=
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo none; return; }
  for _ in $(seq 1 20); do
    sleep 0.4
    g=$(geometry "$id" 2>/dev/null)
    [ -n "$g" ] && [ "$g" = "$last" ] && break
    last=$g
  done
  echo "$g"
}
placements() { grep -E '^(preview|worldmap)_(x|y|width|height)=' "$ini" | tr -d '\r' | sort | tr '\n' ' '; }
# The map button of the vertical scroll-back bar, in the main window's
# client area: its second square from the top, at the right edge. Clicked
# near its right side: the map, docked beside it, may have a frame that
# takes clicks a few pixels outside what it draws (metacity).
map_button() {
  local cw
  cw=$(xwininfo -id "$w" | awk '/Width:/{print $2}')
  xdotool mousemove --window "$w" $((cw - 4)) 75; sleep 0.3
  xdotool click 1; sleep 0.8
  xdotool mousemove --window "$w" 400 300; sleep 0.3
}
overlap() {  # two "x y w h ..." rectangles
  set -- $1 $2
  [ "$1" -lt $((${7} + ${9})) ] && [ "$7" -lt $(($1 + $3)) ] && [ "$2" -lt $((${8} + ${10})) ] && [ "$8" -lt $(($2 + $4)) ]
}
first_preview= first_map= first_saved=
opens=0 maps=0
for run in 1 2 3; do
  plnr_start "$prog" "$roof"
  map=$(settled '^Map$')
  [ "$map" != none ] || fail "start $run: no map"
  maps=$((maps + 1))
  echo "start $run: map $map"
  [ -n "$first_map" ] || first_map=$map
  [ "$map" = "$first_map" ] || fail "start $run: the map at $map, first at $first_map"
  if [ "$run" = 2 ]; then
    before=$(placements)
    (cd "$prog" && exec ./plnr "$roof") &
    second=$!
    close_window '^Planora$' Return "second copy's message"
    for _ in $(seq 1 100); do kill -0 $second 2>/dev/null || break; sleep 0.1; done
    kill -0 $second 2>/dev/null && { kill $second; fail "the second copy kept running"; }
    [ "$(placements)" = "$before" ] || fail "a refused second copy changed the saved placements: $(placements), were $before"
    # the keyboard back to the main window by a click on its status line
    ch=$(xwininfo -id "$w" | awk '/Height:/{print $2}')
    xdotool mousemove --window "$w" 300 $((ch - 12)) click 1; sleep 0.5
    xdotool mousemove --window "$w" 400 300; sleep 0.3
  fi
  n=3
  [ "$run" = 1 ] && n=4
  for i in $(seq 1 $n); do
    step alt+f o
    caption_shown "Open Project" 1 || fail "File > Open Project opened no dialog"
    preview=$(settled '^Preview:')
    dialog=$(settled '^Open Project$')
    [ "$preview" != none ] && [ "$dialog" != none ] || fail "no preview beside Open Project"
    opens=$((opens + 1))
    echo "  preview $preview over dialog $dialog"
    if [ -z "$first_preview" ]; then
      first_preview=$preview
      # where its settings say: 0,0 moved into the work area
      area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ' | cut -d, -f1,2)
      corner=$(echo "$preview" | cut -d' ' -f1,2)
      [ "$corner" = "$(echo "${area:-0,0}" | tr ',' ' ')" ] ||
        fail "the first preview at $corner, not at the work area's corner ${area:-0,0}"
      overlap "$preview" "$dialog" && fail "the first preview $preview stands over Open Project $dialog"
    fi
    [ "$preview" = "$first_preview" ] || fail "open $opens: the preview at $preview, first at $first_preview"
    close_window '^Open Project$' Escape "Open Project"
    if [ "$i" -lt "$n" ]; then
      map_button
      caption_shown Map 0 || fail "the map button did not close the map"
      map_button
      map=$(settled '^Map$')
      [ "$map" != none ] || fail "the map button did not open the map again"
      maps=$((maps + 1))
      [ "$map" = "$first_map" ] || fail "map $maps: at $map, first at $first_map"
    fi
  done
  step alt+f x
  plnr_ended "File > Exit"
  saved=$(placements)
  echo "saved after start $run: $saved"
  [ -n "$first_saved" ] || first_saved=$saved
  [ "$saved" = "$first_saved" ] || fail "start $run saved $saved, the first $first_saved"
done
echo "preview opened $opens times, map $maps times"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
echo "ok"
