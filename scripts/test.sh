#!/usr/bin/env bash
# Fresh Debian machine: install what is needed, then run the whole suite
# headless, every test once: first everything but the display scripts built
# with ASan/UBSan and leak detection (scripts/sanitize.sh), then the display
# scripts, timed against real input, in the plain build, whose ctest summary
# closes the output. The exit status is non-zero when either run failed.
# PLNR_SANITIZE=0 leaves the sanitizer run out and runs the whole suite in
# the plain build; so does PLNR_ASAN_CTEST, which overrides what the
# sanitizer run leaves out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLNR_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" --tests
status=0
plain_ctest=()
logs=("$build/Testing/Temporary/LastTest.log")
if [ "${PLNR_SANITIZE:-1}" != 0 ]; then
  asan_ctest=${PLNR_ASAN_CTEST-"-LE display"}
  PLNR_ASAN_CTEST=$asan_ctest bash "$root/scripts/sanitize.sh" || status=$?
  if [ $status -ne 0 ]; then echo "The sanitizer run failed (status $status); the plain run follows."; fi
  # What the sanitizer run left out is what the plain run is for.
  [ "$asan_ctest" != "-LE display" ] || plain_ctest=(-L display)
  logs+=("${PLNR_ASAN_DIR:-$root/build-asan}/Testing/Temporary/LastTest.log")
fi
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
plain=0
ctest --output-on-failure -j "$(nproc)" --timeout 600 "${plain_ctest[@]}" || plain=$?
[ $plain -eq 0 ] || status=$plain
# The set-up above installs every tool the tests use: a test that still
# reports a missing tool ("skipped: needs ...") did not run where it must.
for log in "${logs[@]}"; do
  if [ -f "$log" ] && grep -aq "skipped: needs" "$log"; then
    echo "Tests skipped for a missing tool ($log):"
    grep -a "skipped: needs" "$log" | sort | uniq -c
    [ $status -ne 0 ] || status=1
  fi
done
exit $status
