#!/usr/bin/env bash
# The floor check finds what it is there to find: each fault below, planted
# in a copy of the tree, fails tiers.sh with its own report, and the copy
# without a plant passes.
# Usage: tiers_plants.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program's folders and the table the check reads, nothing else.
folders=$(awk -F'|' '/^\| [0-9]+ \|/ { cell = $3
    while (match(cell, /`[a-z]+\//)) { print substr(cell, RSTART + 1, RLENGTH - 2); cell = substr(cell, RSTART + RLENGTH) } }' \
    "$src/docs/architecture.md" | sort -u)
mkdir -p "$work/tree/docs" "$work/tree/tests/scripts"
cp "$src/docs/architecture.md" "$src/docs/tiers.md" "$work/tree/docs/"
cp "$src/tests/scripts/tiers.sh" "$work/tree/tests/scripts/"
for d in $folders; do cp -r "$src/$d" "$work/tree/"; done
cp -r "$work/tree" "$work/clean"

check() {  # tree -> output, status
    PLNR_SOURCE_DIR="$1" bash "$1/tests/scripts/tiers.sh" > "$work/out" 2>&1 && return 0 || return 1
}

failed=0
if ! check "$work/tree"; then
    echo "the tree as it is fails the check:"; cat "$work/out"; failed=1
fi

# plant: what is written where, and the report it must give
plants=(
    'install/copy.cpp|#include "edit/addroof.h"|a file includes a floor its folder may not use'
    'install/copy.cpp|#include "view/screen.h"|a file includes a floor its folder may not use'
    'import/dxfimport.cpp|#include "install/copy.h"|a file includes a floor its folder may not use'
    'shell/startup.cpp|#include "install/copy.h"|a file includes a floor its folder may not use'
    'model/section.cpp|#include "view/screen.h"|a file includes a floor its folder may not use'
    'services/msgbox.cpp|#include "model/section.h"|a file includes a floor its folder may not use'
    'platform/files.cpp|#include "services/msgbox.h"|a file includes a floor its folder may not use'
    'view/panel.h|#pragma once|a file name in more than one folder'
    'shell/extra/stray.h|#pragma once|a file in a folder with no floor'
    'view/screen.h|extern void (*planted_repaint_hook)(int);|a hook docs/tiers.md does not name'
)
for p in "${plants[@]}"; do
    IFS='|' read -r file text want <<< "$p"
    rm -rf "$work/tree"; cp -r "$work/clean" "$work/tree"
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%s\n' "$text" >> "$work/tree/$file"
    if check "$work/tree"; then
        echo "planted $text in $file: the check passed"; failed=1
    elif ! grep -q "^$want" "$work/out"; then
        echo "planted $text in $file: not reported as \"$want\":"; cat "$work/out"; failed=1
    fi
done

# A folder inside a folder of another floor, named as such in the table.
rm -rf "$work/tree"; cp -r "$work/clean" "$work/tree"
mkdir -p "$work/tree/shell/inner"; echo '#pragma once' > "$work/tree/shell/inner/inner.h"
sed -i 's/^| 1 | `services\/` |/| 1 | `services\/`, `shell\/inner\/` |/' "$work/tree/docs/architecture.md"
if check "$work/tree" || ! grep -q "^a folder inside a folder of another floor" "$work/out"; then
    echo "a floor-1 folder inside shell/ was not reported:"; cat "$work/out"; failed=1
fi

n=$(( ${#plants[@]} + 2 ))
if [ $failed -eq 0 ]; then echo "$n passed, 0 failed"; else echo "some of $n cases failed"; fi
exit $failed
