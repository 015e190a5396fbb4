#!/usr/bin/env bash
# Import DXF Image making roof sections from closed outlines, on a real X
# display with real keys:
# - View > Import DXF Image, PLAN typed and Enter; in the options
#   "Automatically Create Roof Sections" and "Use Any Layer" ticked by their
#   mnemonics, Enter: a section and its shape file for each of 12 squares;
# - Ctrl+Z: the shape files made are gone, the section list as before;
# - Ctrl+Y: they are back, byte for byte as the import left them.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_project snapval=0
for i in $(seq 0 11); do
  x=$((50 * (i % 4))) y=$((50 * (i / 4)))
  echo "$x $y $((x + 40)) $y $((x + 40)) $((y + 40)) $x $((y + 40))"
done | dxf_outlines "$work/prog/PLAN.dxf"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
shapes() { (cd "$2.DIR" && ls | grep -i '\.R80$' | xargs -r md5sum | sort); }
plnr_start "$1" "$2"
shapes "$@" >"$out/before.txt"
cp "$2.DIR/FILE00.S80" "$out/before.S80"
dxf_open_dialog
typed PLAN
step Return
dxf_options_dialog
step alt+a
step alt+u
step Return
caption_shown "Import DXF Image Options" 0 || fail "Enter did not close the options dialog"
sleep 2
shapes "$@" >"$out/imported.txt"
made=$(comm -13 "$out/before.txt" "$out/imported.txt" | wc -l)
[ "$made" -eq 12 ] || fail "the import made $made shape files, not 12"
cp "$2.DIR/FILE00.S80" "$out/imported.S80"
step ctrl+z
sleep 1
shapes "$@" >"$out/undone.txt"
cmp -s "$out/before.txt" "$out/undone.txt" || fail "Undo did not take away the shape files the import made"
cmp -s "$out/before.S80" "$2.DIR/FILE00.S80" || fail "Undo did not put the section list back"
step ctrl+y
sleep 1
shapes "$@" >"$out/redone.txt"
cmp -s "$out/imported.txt" "$out/redone.txt" || fail "Redo did not bring back the shape files as the import left them"
cmp -s "$out/imported.S80" "$2.DIR/FILE00.S80" || fail "Redo did not bring back the section list"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
echo "12 sections made from outlines, taken away by Undo and brought back by Redo"
