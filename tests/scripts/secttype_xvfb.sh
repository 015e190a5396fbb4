#!/usr/bin/env bash
# Rename and the type dialogs on a real X display with real keys: section
# "A" is added by keys, Change > Roof Section > Rename replaces the selected
# name with "north" and Enter, Ctrl+Z and Ctrl+Y take it back and again
# (the drawing as before, then as renamed); Change Type asks for Interior with no
# possible encloser and is refused; Change Multiple Types marks all and
# keeps them Regular. Only the name may have changed in FILE00.S80.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3 import compare
xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
keyed_section
area=560x400+100+60
cp "$2.DIR/FILE00.S80" "$out/before.S80"; shot before $area
step alt+c r n            # Change > Roof Section > Rename...
typed north               # replaces the selected "A"
step Return
cp "$2.DIR/FILE00.S80" "$out/renamed.S80"; shot renamed $area
same before renamed && fail "the drawing did not change"
step ctrl+z
cp "$2.DIR/FILE00.S80" "$out/undone.S80"; shot undone $area
same before undone || fail "Undo did not give the old label back"
step ctrl+y
shot redone $area
same renamed redone || fail "Redo did not give the new label back"
step alt+c r t            # Change Type...: the type box has the focus
step Down                 # Interior
step Return               # OK: nothing can enclose it
step Return               # the message box
step alt+c r h            # Change Multiple Types...
step alt+m                # Mark All
step alt+t                # to the type box, so that Enter means OK
step Return               # OK: Regular
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
python3 - "$work/out/before.S80" "$work/out/renamed.S80" "$work/ROOF1.DIR/FILE00.S80" "$work/out/undone.S80" <<'PY'
import sys
before, renamed, final, undone = (open(p, 'rb').read() for p in sys.argv[1:])
def fail(why):
    print("FAIL:", why)
    sys.exit(1)
if len(before) != 2 * 88 or len(renamed) != len(before):
    fail("section list of %d and %d bytes" % (len(before), len(renamed)))
name = lambda b: b[88 + 42:88 + 63].split(b'\0')[0]
if name(before) != b"A" or name(renamed) != b"NORTH":
    fail("names %r, %r" % (name(before), name(renamed)))
if before[:88 + 42] != renamed[:88 + 42] or before[88 + 63:] != renamed[88 + 63:]:
    fail("more than the name changed")
# The flag byte may carry the changed mark; links, kind and name may not.
masked = lambda b: bytes(c & ~0x40 if i % 88 == 41 else c for i, c in enumerate(b))
if masked(undone) != masked(before):
    fail("Undo did not give the old list back")
if masked(final) != masked(renamed):
    fail("the refused and the Regular type changes changed the list")
print("ok")
PY
