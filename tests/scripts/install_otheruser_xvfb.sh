#!/usr/bin/env bash
# The installer run by a user other than the one who built the medium, with
# no access to the build: a copy of the staged medium as the builder left it
# (owner and modes kept) in a folder that user can read, and a home of its
# own. A New install taken with Enter on every page shows the status panel's
# "Searching [n] ..." text while the search runs, says nothing about files
# left behind, and leaves the tutorial projects and the sample files whole:
# every file equal to the medium's, the user's own, a project's private.
# Then an existing install folder of root's is refused with a message and
# the wizard ends there, nothing written into that folder.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import convert cmp
user=plnrinstall
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: needs root to run the installer as another user"
  exit 77
fi
# A user of its own, made when missing; where none can be made (a passwd
# file that cannot be written), the system's "nobody" serves as well.
if ! id -u "$user" >/dev/null 2>&1; then
  command -v useradd >/dev/null \
    && useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" 2>/dev/null \
    || user=nobody
  id -u "$user" >/dev/null 2>&1 || { echo "skipped: needs a user other than root (useradd failed, no nobody)"; exit 77; }
fi
if command -v runuser >/dev/null; then
  as_user="runuser -u $user --"
else
  xvfb_need setpriv
  as_user="setpriv --reuid=$user --regid=$user --init-groups --"
fi
xvfb_work
chmod 755 "$work"
cp -a "$build/medium" "$work/medium"
mkdir -p "$work/home" "$work/run" "$work/bin" "$work/out" "$work/rootowned"
chown "$user:" "$work/home" "$work/run"
chmod 700 "$work/run"
# The guide is opened by a stand-in that records what it was asked to open.
printf '#!/bin/sh\necho "$1" >>"$HOME/opened.txt"\n' >"$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
work=$1 as_user=$2 user=$3
medium=$work/medium out=$work/out home=$work/home
start() {
  (cd "$medium" && exec $as_user env -i HOME="$home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
    PATH="$work/bin:/usr/bin:/bin" ./install) >"$out/install.log" 2>&1 &
  pid=$!
}
# The next window captioned with the installation title other than $1
# (none: waits up to $2 tenths of a second); sets p and its width pw.
next() {
  p=
  for _ in $(seq 1 "${2:-100}"); do
    p=$(xdotool search --onlyvisible --name '^Planora Installation$' 2>/dev/null | head -1)
    [ -n "$p" ] && [ "$p" != "$1" ] && break
    p=; sleep 0.1
  done
  [ -n "$p" ] || fail "no window after $1"
  pw=$(xdotool getwindowgeometry --shell "$p" | sed -n 's/^WIDTH=//p')
}
press() { xdotool windowfocus "$p" 2>/dev/null; sleep 0.4; xdotool key "$@"; }
panel() { import -window root -crop 565x80+5+5 +repage "$out/$1.png"; }
ended() {
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$1 did not end the installer"
  wait "$pid"; rc=$?; pid=
  [ $rc -eq 0 ] || fail "the installer exited with $rc"
}
# Through the search, whose steps the panel shows; then Install Type.
through_search() {
  next none; press Return                        # Welcome
  next "$p"; search=$p
  sleep 1; panel idle                            # the step text empty
  press Return
  shots=0 shown=0
  for _ in $(seq 1 600); do
    panel during
    shots=$((shots + 1))
    if [ "$shown" = 0 ] && [ "$(compare -metric AE "$out/idle.png" "$out/during.png" null: 2>&1)" != "0" ]; then
      shown=1; cp "$out/during.png" "$out/searching.png"
    fi
    p=$(xdotool search --onlyvisible --name '^Planora Installation$' 2>/dev/null | head -1)
    [ -n "$p" ] && [ "$p" != "$search" ] && break
  done
  next "$search" 600                             # Install Type
}

start
through_search
[ "$shown" = 1 ] || fail "the status panel showed no step text in $shots pictures taken while the search ran"
press Return; next "$p"                          # Install Folder, the default in the home
press Return; next "$p"; overview=$p             # Install Overview
press Return                                     # Install
next "$overview" 600
boxes=0
while [ "$pw" -lt 500 ]; do                      # a message box, not a page
  boxes=$((boxes + 1))
  import -window root "$out/box$boxes.png"
  press Return; next "$p"
done
sleep 0.5; import -window root "$out/readme.png"
press Return; next "$p"                          # the README viewer, closed
press Return                                     # Finish
ended "Finish"
[ $boxes -eq 0 ] || fail "$boxes message boxes during the install (out/box1.png)"
inst=$home/PLNR
[ -d "$inst" ] || fail "no install folder $inst"
for part in "SAMPLE AUXILIARY FILES" "TUTORIAL PROJECTS"; do
  (cd "$medium/$part" && find . -type f) | sort >"$out/want.txt"
  n=0
  while IFS= read -r f; do
    f=${f#./}
    cmp -s "$medium/$part/$f" "$inst/$f" || fail "$part/$f not installed whole"
    [ "$(stat -c %U "$inst/$f")" = "$user" ] || fail "$f is not the installing user's own"
    case "$f" in
      *.DIR/*) [ "$(stat -c %a "$inst/$f")" = 600 ] || fail "$f is $(stat -c %a "$inst/$f"), not private";;
    esac
    n=$((n + 1))
  done <"$out/want.txt"
  echo "$part: $n files installed whole"
done
for d in DEMO.DIR WAREHSE.DIR; do
  [ "$(stat -c %a "$inst/$d")" = 700 ] || fail "$d is $(stat -c %a "$inst/$d"), not private"
done
[ "$(cat "$home/opened.txt" 2>/dev/null)" = "$inst/POSTINFO.PDF" ] || fail "the guide was not opened"

# An existing folder of root's, which this user may read but not write in.
start
through_search
press Return; next "$p"                          # Install Folder
press alt+s; sleep 0.3; xdotool key ctrl+a; xdotool type --delay 30 "$work/rootowned"; sleep 0.3
press Return; next "$p"; overview=$p
press Return
next "$overview" 600
[ "$pw" -lt 500 ] || fail "a folder of root's was taken: a page followed the overview"
import -window root "$out/refused.png"
press Return
ended "OK on the message"
[ -z "$(ls -A "$work/rootowned")" ] || fail "something was written into root's folder"
echo "tutorials and samples installed whole by $user; a folder of root's refused"
INNER
xvfb_session "$session" "$work" "$as_user" "$user"
