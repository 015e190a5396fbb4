#!/usr/bin/env bash
# Two copies of plnr in two program folders: the first opens a project by
# its folder, the second through a symbolic link to that folder, and gets
# the access warning; once the first has ended, the link opens it.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
unset QT_QPA_PLATFORM
area=$(mktemp -d)
session=$(mktemp)
trap 'rm -rf "$area" "$session"' EXIT
mkdir -p "$area/prog1" "$area/prog2" "$area/jobs/ROOF1.DIR" "$area/elsewhere"
cp "$build/bin/plnr" "$area/prog1/plnr"
cp "$build/bin/plnr" "$area/prog2/plnr"
ln -s "$area/jobs/ROOF1.DIR" "$area/elsewhere/Link.DIR"
cat >"$session" <<'INNER'
set -u
area=$1
wait_window() {  # title pattern
  for _ in $(seq 1 100); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
fail() { echo "$*"; kill $first $second 2>/dev/null; exit 1; }
second=
(cd "$area/prog1" && exec ./plnr "$area/jobs/ROOF1.DIR") & first=$!
# The new project asks for its title first: Enter takes the proposals.
t=$(wait_window '^Project Title$') || fail "first copy: no Project Title dialog"
xdotool windowfocus "$t" 2>/dev/null; sleep 0.5; xdotool key Return
# Then the new project's roof properties: Escape keeps the template's.
r=$(wait_window '^Roof Properties') || fail "first copy: no Roof Properties sheet"
xdotool windowfocus "$r" 2>/dev/null; sleep 0.5; xdotool key Escape
wait_window '^PLANORA.*ROOF1' >/dev/null || fail "first copy: no project window"
[ -e "$area/jobs/ROOF1.DIR/PROJECT.LOK" ] || fail "first copy: no lock inside the folder"

(cd "$area/prog2" && exec ./plnr "$area/elsewhere/Link.DIR") & second=$!
warn=$(wait_window '^Access Warning$') || fail "second copy: no access warning through the link"
xdotool windowfocus "$warn"; sleep 0.3; xdotool key Return
sleep 0.5
xdotool search --name '^PLANORA.*(Link|ROOF1)' | wc -l | grep -qx 1 || fail "second copy opened the project"
echo "second copy through the link got the access warning"

kill $second; wait $second 2>/dev/null
w=$(wait_window '^PLANORA.*ROOF1'); xdotool windowfocus "$w"; sleep 0.3; xdotool key alt+F4
for _ in $(seq 1 100); do kill -0 $first 2>/dev/null || break; sleep 0.1; done
kill -0 $first 2>/dev/null && fail "first copy still running after closing"
[ -e "$area/jobs/ROOF1.DIR/PROJECT.LOK" ] && fail "lock inside left behind"

(cd "$area/prog2" && exec ./plnr "$area/elsewhere/Link.DIR") & second=$!
wait_window '^PLANORA.*Link' >/dev/null || fail "the link does not open the released project"
xdotool search --name '^Access Warning$' >/dev/null 2>&1 && fail "warning although released"
kill $second; wait $second 2>/dev/null
echo "released project opens through the link"
INNER
xvfb_session "$session" "$area"
