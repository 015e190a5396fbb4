#!/usr/bin/env bash
# Erase Item and Erase All on a real X display with real keys and clicks: a
# section is keyed in and two scuppers placed; Erase > Item, a click on the
# first scupper and Enter in the question leave it as its separator only
# while the second keeps its number; Ctrl+Z brings it back; Erase > All
# with only the items box ticked (Alt+I, Enter) empties list 2. Then the
# section itself goes by Erase > Current Roof Section, comes back with
# Ctrl+Z, and goes again by Erase > Multiple Roof Sections with Mark All.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project snapval=12 "repeat_cmds=$(printf '0%.0s' $(seq 1 55))"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
keyed_section
for x in 330 420; do
  step alt+a 1 u                                  # Add > Items 1 > Scupper...
  xdotool mousemove --window "$w" $x 290; sleep 0.3
  xdotool click 1; sleep 0.5
done
cp "$2.DIR/FILE01.R80" "$out/two.R80"
step alt+e i                                      # Erase > Item...: choose one
xdotool mousemove --window "$w" 330 290; sleep 0.3
xdotool click 1; sleep 0.8
step Return                                       # OK in "About to Erase Item"
cp "$2.DIR/FILE01.R80" "$out/erased.R80"
step ctrl+z
cp "$2.DIR/FILE01.R80" "$out/undone.R80"
step alt+e l                                      # Erase > All...
step alt+i
step Return
cp "$2.DIR/FILE01.R80" "$out/all.R80"
cp "$2.DIR/FILE00.S80" "$out/keyed.S80"
step alt+e r                                      # Erase > Current Roof Section...
step Return                                       # OK in "About to Erase Roof Section"
cp "$2.DIR/FILE00.S80" "$out/erased.S80"
[ -e "$2.DIR/FILE01.R80" ] && fail "the erased section's shape file stayed"
step ctrl+z
[ -e "$2.DIR/FILE01.R80" ] || fail "Undo did not bring the shape file back"
step alt+e m                                      # Erase > Multiple Roof Sections...
step alt+m                                        # Mark All
step alt+s                                        # to the list, so that Enter means OK
step Return
step Return                                       # OK in the warning
cp "$2.DIR/FILE00.S80" "$out/multiple.S80"
step alt+F4
plnr_ended "Alt+F4"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
python3 - "$here" "$work/out" <<'PY'
import os, struct, sys
sys.path.insert(0, sys.argv[1])
import records_layout as rl
out = sys.argv[2]
def fail(text):
    print("FAIL:", text)
    sys.exit(1)
def list2(name):
    data = open(os.path.join(out, name), "rb").read()
    hdr = rl.dec_shphdr(data)
    recs = rl.shape_records(data)
    return data, [(r["x"], r["y"]) for r in (recs[i] for i in rl.walk(recs, hdr["heads"][2]))]
two_bytes, two = list2("two.R80")
if len(two) != 4 or two[1] != (-2.0, -2.0) or two[3] != (-2.0, -2.0):
    fail(f"two scuppers not placed: {two}")
_, erased = list2("erased.R80")
if erased != [two[1], two[2], two[3]]:
    fail(f"after Erase Item list 2 is {erased}")
undone_bytes, _ = list2("undone.R80")
if undone_bytes != two_bytes:
    fail("Undo did not restore the shape file")
_, after_all = list2("all.R80")
if after_all:
    fail(f"Erase All left {after_all}")
sec = lambda name: open(os.path.join(out, name), "rb").read()
keyed, erased, multiple = sec("keyed.S80"), sec("erased.S80"), sec("multiple.S80")
if len(keyed) != 2 * 88 or keyed[88 + 41] & 1:
    fail("the keyed section list is not the root and one live section")
for name, data in (("current", erased), ("multiple", multiple)):
    if len(data) != len(keyed) or not data[88 + 41] & 1:
        fail(f"Erase {name} did not mark the section deleted")
    if struct.unpack_from("<h", data, 6)[0] != -1:
        fail(f"Erase {name} left the section linked under the root")
print("ok")
PY
