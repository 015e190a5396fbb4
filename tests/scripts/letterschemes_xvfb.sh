#!/usr/bin/env bash
# The letter-scheme manager on a real X display with real keys:
# - "roof" typed in the name field and Enter create a scheme: Enter takes
#   Single Slope, Alt+X and Alt+A set a maximum thickness of 1 in and no
#   repetition, Enter generates, Enter in the editor saves: ROOF holds the
#   panels A and B;
# - "multi" typed and Enter, Down and Enter choose Multi Slope, Alt+A adds a
#   zone to 1 in on ROOF (offered in the zone's list), Enter keeps it, Alt+D
#   and Enter generate, Esc leaves the editor: nothing is saved;
# - Esc closes the manager.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_work
[ -n "${PLNR_KEEP_SHOTS:-}" ] && trap 'cp "$work"/*.png "$PLNR_KEEP_SHOTS"/ 2>/dev/null; rm -rf "$work"' EXIT
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
gtest_window test_estimate LtrManagerReal.DISABLED_ManagerByKeys "$WORK/log.txt" "Setup Letter Schemes"
typed roof
step Return
[ -n "$(shown 'Generate New Letter Scheme')" ] || fail "no Generate New Letter Scheme dialog"
step Return
[ -n "$(shown 'Setup Single Slope Letter Scheme: ROOF')" ] || fail "no single-slope set-up for ROOF"
step alt+x; step ctrl+a; typed 1
step alt+a; step ctrl+a; typed 0
step Return
[ -n "$(shown 'Setup Letter Scheme: ROOF     New Letter Scheme \(4 x 4\)')" ] || fail "no editor for ROOF: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|') $(tail -5 "$WORK/log.txt")"
step Return
[ -z "$(shown 'Setup Letter Scheme: ROOF     New Letter Scheme \(4 x 4\)')" ] || fail "Enter did not close the editor"
step ctrl+a; typed multi
step Return
[ -n "$(shown 'Generate New Letter Scheme')" ] || fail "no Generate New Letter Scheme dialog the second time"
step Down
step Return
[ -n "$(shown 'Setup Multi Slope Letter Scheme: MULTI')" ] || fail "Down and Enter did not choose Multi Slope"
step alt+a
[ -n "$(shown 'Zone Information')" ] || fail "no Zone Information dialog"
step ctrl+a; typed 1
step Return
[ -z "$(shown 'Zone Information')" ] || fail "Enter did not close Zone Information"
import -window root "$WORK/multi.png" 2>/dev/null
step alt+d                # off the Add button, so that Enter means Generate Scheme
step Return
[ -n "$(shown 'Setup Letter Scheme: MULTI     New Letter Scheme \(4 x 4\)')" ] || fail "no editor for MULTI: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
step Escape
[ -z "$(shown 'Setup Letter Scheme: MULTI     New Letter Scheme \(4 x 4\)')" ] || fail "Esc did not close the editor"
import -window root "$WORK/manager.png" 2>/dev/null
step Escape
wait "$pid" || fail "the manager run failed: $(cat "$WORK/log.txt")"
INNER
export BUILD=$build WORK=$work
xvfb_session "$session" || exit 1
want='scheme ROOF type 0 panels 2: A 0-0.5 B 0.5-1'
got=$(grep '^scheme' "$work/log.txt")
[ "$got" = "$want" ] || { echo "FAIL: schemes: '$got', not '$want'"; cat "$work/log.txt"; exit 1; }
