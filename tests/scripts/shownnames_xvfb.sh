#!/usr/bin/env bash
# A project under a folder named with a 'u' umlaut and a space, named on the
# command line, on a real X display: the title bar shows the folder as
# written, its ASCII letters upper case, with no bytes of its UTF-8 shown as
# characters of their own; the project's files land in that folder.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_work
folder="$work/Projekte Jürgen"
mkdir -p "$folder/ROOF1.DIR"
xvfb_progdir "$work/prog" "$build/bin/plnr"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
title=$(xdotool getwindowname "$w")
echo "$title" >"$(dirname "$1")/title.txt"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$folder/ROOF1" || exit 1
title=$(cat "$work/title.txt")
want="PROJEKTE JüRGEN/ROOF1]"
case "$title" in
  *"$want") ;;
  *) echo "FAIL: the title bar reads '$title', not ending in '$want'"; exit 1 ;;
esac
[ -s "$folder/ROOF1.DIR/FILE00.I80" ] || { echo "FAIL: the project's files are not in '$folder/ROOF1.DIR'"; exit 1; }
exit 0
