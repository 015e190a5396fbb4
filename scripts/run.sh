#!/usr/bin/env bash
# Fresh Debian machine: install what is needed, build, start plnr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
exec "${PLNR_BUILD_DIR:-$root/build}/bin/plnr" "$@"
