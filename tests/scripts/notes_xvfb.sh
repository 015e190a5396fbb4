#!/usr/bin/env bash
# The note and arrow commands on a real X display with real keys and
# clicks, without snapping (snapval=0) and without repeating:
# - Add Note: the "Note" dialog takes a typed text and angle by Enter, the
#   box follows the mouse and a click places it;
# - Add Arrow: a click for the head, another for the tail;
# - Change Note: a click on the note, the dialog answered by Enter with a
#   new text, a right click keeps it at its place;
# - Ctrl+Z takes the change back; Delete Arrow removes the arrow by a click.
# "DIMEN.D80" is then read by an independent reader.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import
xvfb_project snapval=0 "repeat_cmds=$(printf '0%.0s' $(seq 1 55))"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
# kind state text of each slot, one line each
slots() { python3 -c '
import struct, sys
d = open(sys.argv[1] + "/DIMEN.D80", "rb").read()[4:]
for i in range(len(d) // 64):
    k, s = struct.unpack_from("<hh", d, 64 * i)
    print(k, s, d[64 * i + 40:64 * i + 64].rstrip(b"\0").decode("latin-1"))
' "$1.DIR"; }
note_dialog() {
    dlg=$(xdotool search --onlyvisible --name '^Note$' 2>/dev/null | head -1)
    [ -n "$dlg" ] || fail "no Note dialog ($1)"
    import -window "$dlg" "$out/note-$1.png"
}
# Add Note: text, then the angle field.
step alt+v n a
note_dialog add
typed "XVFB NOTE"; step Tab; step ctrl+a; typed 0; step Return
xdotool search --onlyvisible --name '^Note$' >/dev/null 2>&1 && fail "the dialog stayed open"
xdotool mousemove --window "$w" 290 290; sleep 0.3
xdotool mousemove --window "$w" 300 300; sleep 0.3; xdotool click 1; sleep 0.8
[ "$(slots "$2")" = "1 48 XVFB NOTE" ] || fail "the note was not stored: $(slots "$2")"
# Add Arrow: head, then tail.
step alt+v a a
xdotool mousemove --window "$w" 200 200; sleep 0.3; xdotool click 1; sleep 0.5
xdotool mousemove --window "$w" 260 200; sleep 0.3; xdotool click 1; sleep 0.8
[ "$(slots "$2" | sed -n 2p)" = "2 48 " ] || fail "the arrow was not stored: $(slots "$2")"
# Change Note: a click on the note's text, a new text, right click.
step alt+v n c
xdotool mousemove --window "$w" 306 296; sleep 0.3; xdotool click 1; sleep 0.5
note_dialog change
step ctrl+a; typed "CHANGED"; step Return
xdotool mousemove --window "$w" 400 350; sleep 0.3; xdotool click 3; sleep 0.8
[ "$(slots "$2" | sed -n 1p)" = "1 48 CHANGED" ] || fail "the note was not changed: $(slots "$2")"
step ctrl+z
[ "$(slots "$2" | sed -n 1p)" = "1 48 XVFB NOTE" ] || fail "Undo did not bring the old text back"
# Delete Arrow: a click on its shaft.
step alt+v a d
xdotool mousemove --window "$w" 230 200; sleep 0.3; xdotool click 1; sleep 0.8
[ "$(slots "$2" | sed -n 2p)" = "2 49 " ] || fail "the arrow was not deleted: $(slots "$2")"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
echo "notes and arrows added, changed, undone and deleted"
