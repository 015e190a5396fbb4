#!/usr/bin/env bash
# The installer carries only the floors it uses: no function of the
# program's floors above the store (the views, the imports and outputs,
# the editing commands, the top floor) is defined in "install".
# Usage: install_floors.sh BUILD_DIR
set -euo pipefail
build=$1
install=$build/bin/install
[ -x "$install" ] || { echo "no installer at $install"; exit 1; }

above=("$build"/libplnr_{views,io,edit,top}.a)
for lib in "${above[@]}"; do [ -f "$lib" ] || { echo "no library $lib"; exit 1; }; done

defined() { nm -C --defined-only "$@" 2>/dev/null | awk '$2 == "T" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u; }
program=$(defined "${above[@]}")
[ -n "$program" ] || { echo "nothing read from the program's libraries"; exit 1; }
carried=$(comm -12 <(defined "$install") <(printf '%s\n' "$program"))
if [ -n "$carried" ]; then
    echo "the installer defines $(printf '%s\n' "$carried" | wc -l) functions of the program's upper floors, among them:"
    printf '%s\n' "$carried" | head -20 | sed 's/^/  /'
    exit 1
fi
echo "1 passed, 0 failed"
