#!/usr/bin/env bash
# Fresh Debian machine: install what is needed, build, run the whole suite headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLNR_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" --tests
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
