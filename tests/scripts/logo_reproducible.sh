#!/usr/bin/env bash
# The logo picture in resources/ is exactly what its generator draws.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$src/scripts/make_logo.py" "$work/ZELLOGO.bmp"
cmp "$work/ZELLOGO.bmp" "$src/resources/bitmaps/ZELLOGO.bmp"
