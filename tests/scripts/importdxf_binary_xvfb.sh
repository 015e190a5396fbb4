#!/usr/bin/env bash
# Import DXF Image with files it does not read, on a real X display with
# real keys:
# - a drawing imported first shows as the underlay;
# - a binary DXF file (written by ezdxf): a message box, Enter closes it,
#   and the underlay shown before is still there, unchanged, when the view
#   is drawn again;
# - a drawing of block references only: a message box says why nothing was
#   imported.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import compare
/usr/bin/python3 -c "import ezdxf" 2>/dev/null || { echo "skipped: needs python3-ezdxf"; exit 77; }
xvfb_project snapval=0
/usr/bin/python3 - "$work/prog" <<'PY'
import functools, sys
import ezdxf
folder = sys.argv[1]
doc = ezdxf.new()
msp = doc.modelspace()
for a, b in [((0, 0), (20, 0)), ((20, 0), (20, 15)), ((20, 15), (0, 15)), ((0, 15), (0, 0)), ((0, 0), (20, 15))]:
    msp.add_line(a, b)
doc.saveas(folder + "/PLAN.dxf")
doc.saveas(folder + "/BIN.dxf", fmt="bin")
doc = ezdxf.new()
doc.blocks.new("B").add_line((0, 0), (1, 1))
for i in range(3):
    doc.modelspace().add_blockref("B", (i * 2, 0))
doc.saveas(folder + "/INSERTS.dxf")
PY
head -c 22 "$work/prog/BIN.dxf" | grep -q "AutoCAD Binary DXF" || { echo "FAIL: ezdxf wrote no binary DXF"; exit 1; }
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
draw=600x400+100+150
# Imports the drawing named $1 with the options as they are.
import_named() {
  dxf_open_dialog
  typed "$1"
  step Return
  dxf_options_dialog
  step Return
  caption_shown "Import DXF Image Options" 0 || fail "Enter did not close the options dialog"
}
shot before "$draw"
import_named PLAN
sleep 1
shot imported "$draw"
same before imported && fail "the DXF image did not show"
import_named BIN
caption_shown Planora 1 || fail "no message for the binary DXF file"
step Return
caption_shown Planora 0 || fail "the message box for the binary file stayed"
# The whole view drawn again (Drawing Options, OK): the underlay is still
# there to draw.
step F5
caption_shown "Drawing Options" 1 || fail "no Drawing Options dialog"
step Return
caption_shown "Drawing Options" 0 || fail "Enter did not close Drawing Options"
sleep 1
shot after_binary "$draw"
same imported after_binary || fail "the binary DXF file changed the underlay shown before"
import_named INSERTS
caption_shown Planora 1 || fail "no message for the drawing of block references only"
step Return
caption_shown Planora 0 || fail "the message box for the block references stayed"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || exit 1
echo "a binary DXF file and a drawing of block references were each answered by a message; the underlay stayed"
