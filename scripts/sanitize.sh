#!/usr/bin/env bash
# The sanitizer configuration: builds with ASan and UBSan into build-asan/ (or
# $PLNR_ASAN_DIR) and runs the whole suite headless with leak detection on.
# Only system libraries are let off (tests/lsan.supp). Extra ctest arguments
# come from $PLNR_ASAN_CTEST (for example "-LE display": no display scripts).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLNR_ASAN_DIR:-$root/build-asan}
PLNR_BUILD_DIR=$build bash "$root/scripts/build.sh" -DPLNR_SANITIZE=ON -DPLNR_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
cd "$build"
# shellcheck disable=SC2086
ctest --output-on-failure -j "${PLNR_JOBS:-$(nproc)}" --timeout 900 ${PLNR_ASAN_CTEST:-}
