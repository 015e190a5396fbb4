#!/usr/bin/env bash
# Add Cricket and Add Sequence of Full Crickets on a real X display: the
# crickets tests' real-display cases run there. The commands are reached by
# their numbers (they have no menu item); the base is clicked, V, 6 and
# Enter and then Escape and Ctrl+Z typed with xdotool; in the width strip of
# the sequence Enter and G are typed, and one Ctrl+Z takes the walk back;
# a cricket is copied by a click, mirrored by the Right arrow and moved by A
# with typed distances. The cricket's file after the store is checked with the
# independent reader: one Full cricket, four points and the separator -6.0,
# its side points 3 ft from the base's middle, square to it.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One program run per process: each test starts plnr afresh.
cat >"$work/session.sh" <<'INNER'
set -u
for t in FullByRealClicksAndKeys FullSequenceByRealKeysInTheStrip CopyMirrorAndMoveByRealInput; do
  ADDCRIK_KEEP="$2" PLNR_REAL_DISPLAY=1 QT_QPA_PLATFORM=xcb "$1/tests/test_crickets" \
    --gtest_filter="AddCricketReal.$t" 2>&1 | tail -25
  [ "${PIPESTATUS[0]}" = 0 ] || exit 1
done
INNER
xvfb_session "$work/session.sh" "$build" "$work" || exit 1
python3 - "$here" "$work" <<'PY'
import math, struct, sys
sys.path.insert(0, sys.argv[1])
import records_layout as rl
work = sys.argv[2]

def fail(t):
    print("FAIL:", t)
    sys.exit(1)

try:
    data = open(work + "/stored.R80", "rb").read()
    inf = open(work + "/FILE00.I80", "rb").read()
except OSError as e:
    fail("no file kept: %s" % e)
hdr = rl.dec_shphdr(data)
recs = rl.shape_records(data)
crik = [recs[i] for i in rl.walk(recs, hdr["heads"][4])]
if len(crik) != 5:
    fail("list 4 holds %d records, not 5" % len(crik))
p1, p3, p2, p5, sep = [(r["x"], r["y"]) for r in crik]
if sep != (-2.0, -6.0):
    fail("separator %r" % (sep,))
# One foot is 100 / scale drawing units, the scale of the project's first
# roof-properties record.
scale, = struct.unpack_from("<f", inf, 0)
foot = 100.0 / scale
mid = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
d3, d5 = math.dist(p3, mid), math.dist(p5, mid)
if abs(d3 - 3 * foot) > 1e-6 or abs(d5 - 3 * foot) > 1e-6:
    fail("side points %g and %g from the middle, not 3 ft (%g)" % (d3, d5, 3 * foot))
along = (p2[0] - p1[0]) * (p3[0] - mid[0]) + (p2[1] - p1[1]) * (p3[1] - mid[1])
if abs(along) > 1e-6 * math.dist(p1, p2) * d3:
    fail("the tip is not square to the base")
print("ok")
PY
