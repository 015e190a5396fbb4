#!/usr/bin/env bash
# The setup dialogs on a real X display with real keys, reached through the
# Setup menu (Alt+O, Right):
# - Company Name: "  SMITH ROOFING  " typed over the shown name is in
#   "PLNR.INI" as "SMITH ROOFING" while plnr still runs;
# - Digitizer: the stored 24 x 30 tablet shows as "24 x 36"; Alt+U ticks the
#   box, Alt+F and Down choose "GP-9", Alt+O and Down "COM2", Enter writes
#   the keys at once with the plotter-port keys back at their defaults and
#   opens the tablet's port: COM2 names a missing device here, so its
#   message box shows and Enter answers it;
# - Colors: Alt+B and Down three times make the background Red (its list
#   opened and closed with clicks); after Enter the drawing of the open
#   project is red; a second visit's Default is left with Esc.
# The colour is in "PLNR.INI" after File > Exit.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool crudini import convert
xvfb_project cmpnyname=OLD digheight=24 digwidth=30 digformat=1 digport=1 usedig=0 \
  plotport=4 plotparity=2 plotwordlen=0 plotstopbits=1 singlepen=1 hpgl_size=3 screen=1
export PLNR_COM2=/nonexistent/tablet
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1 out=$2
plnr_start "$prog" "$3"
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
ini() { crudini --get "$prog/PLNR.INI" SETTINGS "$1" 2>/dev/null | tr -d '\r'; }
setup() { step alt+o; step Right; step "$1"; }

setup n
d=$(shown 'Setup Company Name'); [ -n "$d" ] || fail "no Setup Company Name dialog"
typed '  SMITH ROOFING  '
import -window "$d" "$out/company.png"
step Return
[ -z "$(shown 'Setup Company Name')" ] || fail "Enter did not close Setup Company Name"
[ "$(ini cmpnyname)" = "SMITH ROOFING" ] || fail "cmpnyname is '$(ini cmpnyname)'"

setup d
d=$(shown 'Setup Digitizer'); [ -n "$d" ] || fail "no Setup Digitizer dialog"
import -window "$d" "$out/digitizer.png"
step alt+u
step alt+f; step Down
step alt+o; step Down
step Return
[ -z "$(shown 'Setup Digitizer')" ] || fail "Enter did not close Setup Digitizer"
[ -n "$(shown 'Planora')" ] || fail "no message box for the missing tablet port"
step Return
[ -z "$(shown 'Planora')" ] || fail "Enter did not close the message box"
for kv in usedig=1 digformat=0 digheight=24 digwidth=36 digport=2 plotport=2 plotparity=0 \
  plotwordlen=1 plotstopbits=0 singlepen=0 hpgl_size=1; do
  [ "$(ini "${kv%%=*}")" = "${kv#*=}" ] || fail "${kv%%=*} is '$(ini "${kv%%=*}")', not ${kv#*=}"
done

setup c
d=$(shown 'Setup Colors'); [ -n "$d" ] || fail "no Setup Colors dialog"
step alt+b; step Down; step Down; step Down
# A click opens the list with the chosen entry over the field; a second
# click there keeps it.
xdotool mousemove --window "$d" 186 68; sleep 0.3
xdotool click 1; sleep 0.5
import -window root "$out/colors_open.png"
xdotool click 1; sleep 0.5
step Return
[ -z "$(shown 'Setup Colors')" ] || fail "Enter did not close Setup Colors"
sleep 0.5
import -window "$w" "$out/main_red.png"
px=$(convert "$out/main_red.png" -format '%[pixel:p{450,400}]' info:)
case "$px" in red|"srgb(255,0,0)") ;; *) fail "the drawing is $px after choosing Red" ;; esac
setup c
[ -n "$(shown 'Setup Colors')" ] || fail "no Setup Colors dialog the second time"
xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab Tab Tab; sleep 0.3
step space                              # Default
step Escape
[ -z "$(shown 'Setup Colors')" ] || fail "Esc did not close Setup Colors"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/out" "$work/ROOF1"
rc=$?
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
[ $rc -eq 0 ] || exit 1
got=$(crudini --get "$work/prog/PLNR.INI" SETTINGS screen | tr -d '\r')
[ "$got" = 4 ] || { echo "FAIL: screen is '$got' after exit, not 4"; exit 1; }
[ "$(crudini --get "$work/prog/PLNR.INI" SETTINGS cmpnyname | tr -d '\r')" = "SMITH ROOFING" ] ||
  { echo "FAIL: the company name did not survive the exit"; exit 1; }
echo "setup dialogs: company name, digitizer and colours stored"
