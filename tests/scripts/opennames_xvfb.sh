#!/usr/bin/env bash
# A project named with an 'A' acute (a byte of its UTF-8 has no character
# in the code page) in a folder named with a 'u' umlaut, on a real X display: Open Project lists it as the code page shows it, the
# entry chosen with the keys opens that very folder (the title bar names
# it), and no folder is made under the code page's bytes.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_work
folder="$work/Projekte Jürgen"
mkdir -p "$folder/Árbol.DIR"
xvfb_progdir "$work/prog" "$build/bin/plnr" "projects_usepath=1" "projects_path=$folder"
# The project made first, named on the command line.
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$folder/Árbol" || exit 1
[ -s "$folder/Árbol.DIR/FILE00.I80" ] || { echo "FAIL: the project was not made in '$folder/Árbol.DIR'"; exit 1; }
# Then opened again from the open dialog's list: its one entry, by the keys.
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1"
step alt+f; step o
caption_shown "Open Project" 1 || fail "no open dialog"
sleep 0.5
xdotool windowfocus "$(xdotool search --onlyvisible --name '^Open Project$' | head -1)" 2>/dev/null
sleep 0.5
step Down
step Return
caption_shown "Open Project" 0 || fail "the open dialog did not close"
title=
for _ in $(seq 1 50); do
  title=$(xdotool getwindowname "$w")
  case "$title" in *"]") break ;; esac
  sleep 0.1
done
echo "$title" >"$(dirname "$1")/title.txt"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" || exit 1
title=$(cat "$work/title.txt")
want="PROJEKTE JüRGEN/ÁRBOL]"
case "$title" in
  *"$want") ;;
  *) echo "FAIL: the title bar reads '$title', not ending in '$want'"; exit 1 ;;
esac
made=$(cd "$folder" && ls -d ./*.DIR | LC_ALL=C sort | tr '\n' ' ')
[ "$made" = "./Árbol.DIR " ] || { echo "FAIL: the projects folder holds '$made', not only 'Árbol.DIR'"; exit 1; }
exit 0
