#!/usr/bin/env bash
# Import Materials on a real X display with real keys. First run: Space
# unmarks the first material in the list, Alt+O and Down choose "Overwrite
# Existing Materials", Enter presses Import, Enter confirms and Enter closes
# the notice: the file holds the two other materials numbered 0 and 1.
# Second run: Alt+U unmarks all, Alt+M goes back to the list and Enter
# imports nothing, with its notice; the file stays as it was.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
xvfb_work
mkdir "$work/prog"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
run() {
  out=$1
  PLNR_MATERIALS_DIR=$WORK/prog "$BUILD/tests/test_estimate" --gtest_also_run_disabled_tests \
    --gtest_filter=MatImportReal.DISABLED_ImportByKeys >"$out" 2>&1 &
  pid=$!
  w=
  for _ in $(seq 1 100); do
    w=$(windows '^Import Materials$' | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no dialog Import Materials: $(cat "$out")"
  xdotool windowfocus "$w" 2>/dev/null
  sleep 0.5
}
run "$WORK/overwrite.txt"
step space                      # the first material unmarked
step alt+o; step Down           # Overwrite Existing Materials
step Return                     # Import
[ "$(windows '^Import Materials$' | wc -l)" -ge 2 ] || fail "Import asked nothing"
step Return                     # OK to overwrite
[ -n "$(windows '^Planora$')" ] || fail "no notice after the import"
step Return
wait "$pid" || fail "the overwrite run failed: $(cat "$WORK/overwrite.txt")"
run "$WORK/none.txt"
step alt+u                      # Unmark All
step alt+m                      # back to the list, where Enter presses Import
step Return
[ -n "$(windows '^Planora$')" ] || fail "no notice that nothing was imported"
step Return
wait "$pid" || fail "the second run failed: $(cat "$WORK/none.txt")"
INNER
export BUILD=$build WORK=$work
xvfb_session "$session" || exit 1
status=0
want=$'import_materials: 1\nmaterial 0:0 Second\nmaterial 1:1 Third'
got=$(grep -E '^(import_materials:|material) ' "$work/overwrite.txt")
[ "$got" = "$want" ] || { echo "FAIL: after the overwrite:"; echo "$got"; status=1; }
got=$(grep -E '^(import_materials:|material) ' "$work/none.txt")
[ "$got" = "$want" ] || { echo "FAIL: after importing nothing:"; echo "$got"; status=1; }
exit $status
