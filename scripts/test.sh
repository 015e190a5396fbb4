#!/usr/bin/env bash
# Fresh Debian machine: install what is needed, build, run the whole suite headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLNR_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" --tests
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
# The set-up above installs every tool the tests use: a test that still
# reports a missing tool ("skipped: needs ...") did not run where it must.
log=$build/Testing/Temporary/LastTest.log
if [ -f "$log" ] && grep -aq "skipped: needs" "$log"; then
  echo "Tests skipped for a missing tool:"
  grep -a "skipped: needs" "$log" | sort | uniq -c
  [ $status -ne 0 ] || status=1
fi
exit $status
