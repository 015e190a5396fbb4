#!/usr/bin/env bash
# plnr opens its window "PLANORA" on an X display (chosen over the offscreen
# platform because DISPLAY is set) and exits with 0 when it is closed: once by
# Alt+F4, once through File > Exit with the menu's mnemonics, and once more
# by Alt+F4 when started with its address space held to 8 GB (ulimit -v).
set -u
build=${1:?build folder}
plnr=$build/bin/plnr
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
unset QT_QPA_PLATFORM
session=$(mktemp)
trap 'rm -f "$session"' EXIT
cat >"$session" <<'INNER'
set -u
plnr=$1; shift
wait_window() {
  for _ in $(seq 1 300); do
    w=$(xdotool search --name '^PLANORA( |$)' 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
run_once() {  # keys to close the window...; $limit: ulimit -v in KB
  (cd "$(dirname "$plnr")" && ulimit -v "${limit:-unlimited}" && exec ./plnr) & pid=$!
  w=$(wait_window) || { echo "no window PLANORA"; kill $pid; return 1; }
  # Without a window manager keys go where the pointer is (or to the focus).
  xdotool mousemove 300 300; xdotool windowfocus "$w" 2>/dev/null; sleep 0.3
  for k in "$@"; do xdotool key "$k"; sleep 0.3; done
  for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "plnr still running after $*"; kill $pid; return 1; fi
  wait $pid; rc=$?
  [ $rc -eq 0 ] || { echo "plnr exited with $rc after $*"; return 1; }
  echo "closed by $*${limit:+ (address space $limit KB)}: exit 0"
}
run_once alt+F4 && run_once alt+f x && limit=8000000 run_once alt+F4
INNER
xvfb_session "$session" "$plnr"
