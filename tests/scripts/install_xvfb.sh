#!/usr/bin/env bash
# The installer on a real X display: started from a copy of the staged
# medium without a product file, or naming an unknown product, it shows only
# "ERROR: Product information not found." titled "Install", and Enter ends
# it with exit code 0. Then the overwrite question is answered with real
# keys (Alt+A Yes to All, Esc No) by the installer tests.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/medium" "$work/medium"
session=$work/session.sh
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
medium=$1 tests=$2
refused() {  # what the product file holds ("" for none)
  rm -f "$medium/PRODUCT.TXT"
  [ -n "$1" ] && printf '%s\r\n' "$1" >"$medium/PRODUCT.TXT"
  (cd "$medium" && exec ./install) &
  pid=$!
  box=
  for _ in $(seq 1 100); do
    box=$(xdotool search --name '^Install$' 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box titled Install (product '$1')"
  xdotool search --name 'PLANORA INSTALL' >/dev/null 2>&1 && fail "a frame was shown"
  xdotool windowfocus "$box"; sleep 0.3; xdotool key Return
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "install still running after OK"
  wait "$pid"; rc=$?
  [ $rc -eq 0 ] || fail "install exited with $rc (product '$1')"
  pid=
}
refused ""
refused "Elsewhere"
cd "$tests" && QT_QPA_PLATFORM=xcb PLNR_REAL_KEYS=1 ./test_install --gtest_filter='InstallCopy.RealDisplayConfirmKeys' 2>&1 | grep -A4 Failure | head -40
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "real keys on the overwrite question"
echo "refused with exit 0; overwrite question answered by keys"
INNER
xvfb_session "$session" "$work/medium" "$build/tests"
