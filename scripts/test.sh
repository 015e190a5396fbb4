#!/usr/bin/env bash
# Fresh Debian machine: install what is needed, then run the suite headless
# twice: every test program built with ASan/UBSan and leak detection
# (scripts/sanitize.sh; the display scripts, timed against real input, run
# in the plain build only, so that both runs fit CI's time on two cores),
# then the whole plain suite, whose ctest summary closes the output. The
# exit status is non-zero when either run failed. PLNR_SANITIZE=0 leaves the
# sanitizer run out; PLNR_ASAN_CTEST overrides what it leaves out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLNR_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" --tests
status=0
if [ "${PLNR_SANITIZE:-1}" != 0 ]; then
  asan_ctest=${PLNR_ASAN_CTEST-"-LE display"}
  PLNR_ASAN_CTEST=$asan_ctest bash "$root/scripts/sanitize.sh" || status=$?
  if [ $status -ne 0 ]; then echo "The sanitizer run failed (status $status); the plain run follows."; fi
fi
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
plain=0
ctest --output-on-failure -j "$(nproc)" --timeout 600 || plain=$?
[ $plain -eq 0 ] || status=$plain
# The set-up above installs every tool the tests use: a test that still
# reports a missing tool ("skipped: needs ...") did not run where it must.
log=$build/Testing/Temporary/LastTest.log
if [ -f "$log" ] && grep -aq "skipped: needs" "$log"; then
  echo "Tests skipped for a missing tool:"
  grep -a "skipped: needs" "$log" | sort | uniq -c
  [ $status -ne 0 ] || status=1
fi
exit $status
