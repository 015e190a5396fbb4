#!/usr/bin/env bash
# Every function of the program's libraries is defined under its name once.
# A second definition with another parameter list links without a word, and
# callers silently reach the wrong one (a stand-in beside the real function).
# Usage: one_definition.sh BUILD_DIR
set -euo pipefail
build=$1
# The installer's library too: its test program links it beside the whole
# program, and it links the store's floor.
libs=("$build"/libplnr_{platform,services,store,views,io,edit,top,installcore}.a)

# Overloads that are meant. The list may only shrink: a name that is no
# longer defined twice must be taken off it.
allowed=$(sort <<'NAMES'
pl_qstring
prompt_menuselect
NAMES
)

twice=$(nm -C --defined-only "${libs[@]}" | awk '$2 == "T"' |
    sed -E 's/^[0-9a-f]+ T //; s/\(.*//' | sort | uniq -d)

status=0
new=$(comm -23 <(printf '%s\n' "$twice" | sed '/^$/d') <(printf '%s\n' "$allowed"))
if [ -n "$new" ]; then
    echo "defined more than once:"
    while read -r name; do
        nm -C -A --defined-only "${libs[@]}" | awk -v n="$name" '$2 == "T" && index($3, n "(") == 1' |
            sed -E 's/^[^:]*:([^:]*):[0-9a-f]+ T /  \1: /'
    done <<< "$new"
    status=1
fi
gone=$(comm -13 <(printf '%s\n' "$twice" | sed '/^$/d') <(printf '%s\n' "$allowed"))
if [ -n "$gone" ]; then
    echo "no longer defined twice, take off the list:" $gone
    status=1
fi
exit $status
