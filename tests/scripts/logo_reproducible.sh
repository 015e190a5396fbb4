#!/usr/bin/env bash
# The logo picture in resources/ is exactly what its generator draws.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$src/scripts/make_logo.py" "$work/ZELLOGO.bmp"
cmp "$work/ZELLOGO.bmp" "$src/resources/bitmaps/ZELLOGO.bmp"
python3 "$src/scripts/make_install_pictures.py" "$work/res"
for f in bitmaps/PlanoraBack.bmp bitmaps/PlanoraLogo.bmp icons/InstallIcon.ico icons/planora.png; do
    cmp "$work/res/$f" "$src/resources/$f"
done
