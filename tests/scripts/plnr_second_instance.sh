#!/usr/bin/env bash
# A second plnr in the same program folder shows "Planora is already
# running." and exits with 0 while the first keeps running; a copy that was
# killed leaves no lock behind that blocks the next start.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
unset QT_QPA_PLATFORM
# A program folder of its own, so that other runs of build/bin/plnr are not
# taken for a running copy.
folder=$(mktemp -d)
session=$(mktemp)
trap 'rm -rf "$folder" "$session"' EXIT
cp "$build/bin/plnr" "$folder/plnr"
cat >"$session" <<'INNER'
set -u
folder=$1
wait_window() {  # title pattern
  for _ in $(seq 1 100); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
start() { (cd "$folder" && exec ./plnr) & }
fail() { echo "$*"; kill $first 2>/dev/null; exit 1; }

start; first=$!
main=$(wait_window '^PLANORA') || fail "first copy: no window"

start; second=$!
box=$(wait_window '^Planora$') || fail "second copy: no message box"
kill -0 $first 2>/dev/null || fail "first copy ended when the second started"
xdotool windowfocus "$box"; sleep 0.3; xdotool key Return
for _ in $(seq 1 100); do kill -0 $second 2>/dev/null || break; sleep 0.1; done
kill -0 $second 2>/dev/null && { kill $second; fail "second copy still running after OK"; }
wait $second; rc=$?
[ $rc -eq 0 ] || fail "second copy exited with $rc"
kill -0 $first 2>/dev/null || fail "first copy is gone"
[ "$(xdotool search --name '^PLANORA' | wc -l)" -eq 1 ] || fail "not exactly one main window"
echo "second copy refused with exit 0; first still running"

kill -9 $first; wait $first 2>/dev/null
start; third=$!
wait_window '^PLANORA' >/dev/null || { kill $third; echo "no start after a killed copy"; exit 1; }
xdotool search --name '^Planora$' >/dev/null 2>&1 && { kill $third; echo "killed copy still blocks"; exit 1; }
w=$(wait_window '^PLANORA'); xdotool windowfocus "$w"; sleep 0.3; xdotool key alt+F4
for _ in $(seq 1 100); do kill -0 $third 2>/dev/null || break; sleep 0.1; done
wait $third; rc=$?
[ $rc -eq 0 ] || { echo "copy after a killed one exited with $rc"; exit 1; }
echo "start after a killed copy works"
INNER
xvfb_session "$session" "$folder"
