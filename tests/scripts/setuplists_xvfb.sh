#!/usr/bin/env bash
# The Setup editors of items, edge types, edge properties and materials on a
# real X display with real keys, reached through the Setup menu (Alt+O,
# Right):
# - User-Defined Items: Alt+D adds an item, its name typed in Name is in
#   "PLNR.MAT" after Enter;
# - Edge Types and Edge Properties: Esc leaves "PLNR.MAT" byte for byte;
# - Standard Items: an abbreviation typed for New Drain is in "PLNR.INI"
#   after Enter;
# - Materials: Esc leaves "PLNR.MAT" as it was; Add and Enter in the grid
#   save "New Material".
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool crudini import cmp
xvfb_project
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1 out=$2
plnr_start "$prog" "$3"
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
ini() { crudini --get "$prog/PLNR.INI" SETTINGS "$1" 2>/dev/null | tr -d '\r'; }
setup() { step alt+o; step Right; step "$1"; }
in_mat() { grep -q "$1" "$prog/PLNR.MAT"; }

[ -f "$prog/PLNR.MAT" ] || fail "no PLNR.MAT at start-up"
setup u
d=$(shown 'Setup User-Defined Items'); [ -n "$d" ] || fail "no Setup User-Defined Items dialog"
step alt+d
step alt+n; step ctrl+a
typed 'Vent Hood'
import -window "$d" "$out/useritems.png"
step Return
[ -z "$(shown 'Setup User-Defined Items')" ] || fail "Enter did not close Setup User-Defined Items"
in_mat 'Vent Hood' || fail "the new item is not in PLNR.MAT"

cp "$prog/PLNR.MAT" "$out/before.mat"
setup e
d=$(shown 'Setup Edge Types'); [ -n "$d" ] || fail "no Setup Edge Types dialog"
step alt+d
step Escape
[ -z "$(shown 'Setup Edge Types')" ] || fail "Esc did not close Setup Edge Types"
setup g
d=$(shown 'Setup Edge Properties'); [ -n "$d" ] || fail "no Setup Edge Properties dialog"
step alt+d
step Escape
[ -z "$(shown 'Setup Edge Properties')" ] || fail "Esc did not close Setup Edge Properties"
cmp -s "$prog/PLNR.MAT" "$out/before.mat" || fail "Esc changed PLNR.MAT"

setup i
d=$(shown 'Setup Standard Items'); [ -n "$d" ] || fail "no Setup Standard Items dialog"
step alt+a; step ctrl+a
typed 'ND'
step Return
[ -z "$(shown 'Setup Standard Items')" ] || fail "Enter did not close Setup Standard Items"
[ "$(ini newdrain_abbrev)" = ND ] || fail "newdrain_abbrev is '$(ini newdrain_abbrev)'"

setup m
d=$(shown 'Setup Materials'); [ -n "$d" ] || fail "no Setup Materials sheet"
step alt+a
step Escape
[ -z "$(shown 'Setup Materials')" ] || fail "Esc did not close Setup Materials"
cmp -s "$prog/PLNR.MAT" "$out/before.mat" || fail "Esc in Setup Materials changed PLNR.MAT"
in_mat 'New Material' && fail "a cancelled material is in PLNR.MAT"
setup m
d=$(shown 'Setup Materials'); [ -n "$d" ] || fail "no Setup Materials sheet the second time"
step alt+a
import -window "$d" "$out/materials.png"
step Return
[ -z "$(shown 'Setup Materials')" ] || fail "Enter did not close Setup Materials"
in_mat 'New Material' || fail "the added material is not in PLNR.MAT"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/out" "$work/ROOF1"
rc=$?
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
[ $rc -eq 0 ] || exit 1
echo "setup editors: items, edge types, edge properties and materials"
