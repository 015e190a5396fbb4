#!/usr/bin/env bash
# Plot on a real X display with real keys: over a project with one section,
# Ctrl+P opens "Plot Preview"; Alt+W draws the Printer Plot preview (the PDF
# printer's page), whose picture must show the drawing and the shaded
# margins; Alt+T and Down choose Export DXF, Alt+P exports, the prompt at
# the preview's lower-left corner takes Alt+Y, the DXF file is written and a
# notice says where.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import convert
xvfb_project 'plot_printer=PDF file,PDF,FILE:'
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$(dirname "$1")/out
plnr_start "$1" "$2"
keyed_section
win() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
step ctrl+p
dlg=$(win '^Plot Preview')
[ -n "$dlg" ] || fail "Ctrl+P opened no Plot Preview"
step alt+w                      # Update Preview
eval "$(xdotool getwindowgeometry --shell "$dlg")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/preview.png"
step alt+t; step Down           # Export DXF
step alt+p                      # Export DXF: the prompt
step alt+y
close_window '^Planora$' Return "notice of where the DXF file went"
sleep 1
[ -z "$(win '^Plot Preview')" ] || fail "Yes did not close Plot Preview"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
[ -s "$work/ROOF1.DXF" ] || { echo "FAIL: no DXF written"; exit 1; }
cp "$work/out/preview.png" "${PLNR_SHOT_DIR:-$work}/plot_preview.png" 2>/dev/null
dark=$(convert "$work/out/preview.png" -colorspace gray -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:)
[ "$dark" -gt 500 ] || { echo "FAIL: the preview shows no drawing ($dark dark pixels)"; exit 1; }
# The unprintable margins are shaded in palette grey 909090.
grey=$(convert "$work/out/preview.png" -fill white +opaque '#909090' -fill black -opaque '#909090' -colorspace gray -format '%[fx:int(w*h*(1-mean))]' info:)
[ "$grey" -gt 500 ] || { echo "FAIL: no shaded margins ($grey grey pixels)"; exit 1; }
exit 0
