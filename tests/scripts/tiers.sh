#!/usr/bin/env bash
# The floors (docs/architecture.md, docs/tiers.md): every file of the
# program includes only headers of the floors its folder may use.
# A file's floor is its folder's, read from the table of
# docs/architecture.md; a file in a folder the table does not name fails.
# Usage: tiers.sh [BUILD_DIR]; PLNR_SOURCE_DIR names another tree to check.
set -euo pipefail
src=${PLNR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"

# The table's rows: "| floor | `folder/`, `folder/` | what | may use | ...":
# each folder its floor, its row, the highest floor it may use ("floors
# 0-N", "platform" 0, "Qt" none but its own, "everything" its own and
# below) and whether it may use the other folders of its row ("and each
# other").
floors=$(awk -F'|' '/^\| [0-9]+ \|/ {
    f = $2 + 0; cell = $3; use = $5
    bound = -1
    if (use ~ /everything/) bound = f
    else if (match(use, /floors 0-[0-9]+/)) bound = substr(use, RSTART + 9, RLENGTH - 9) + 0
    else if (use ~ /platform/) bound = 0
    peers = use ~ /each other/ ? 1 : 0
    while (match(cell, /`[a-z]+(\/[a-z]+)*\/`/)) {
        print substr(cell, RSTART + 1, RLENGTH - 3), f, NR, bound, peers
        cell = substr(cell, RSTART + RLENGTH)
    }
}' docs/architecture.md)
[ -n "$floors" ] || { echo "no floors read from docs/architecture.md"; exit 1; }

folders=$(printf '%s\n' "$floors" | cut -d' ' -f1)
top=$(printf '%s\n' "$folders" | cut -d/ -f1 | sort -u)

# Every source file below the floors' top folders.
files=$(for d in $top; do find "$d" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.def' \); done | sort)

status=0
report() {  # what found
    if [ -n "$2" ]; then
        echo "$1:"
        printf '%s\n' "$2" | sed 's/^/  /'
        status=1
    fi
}

floor_awk='
    BEGIN {
        n = split(floors, f, "\n")
        for (i = 1; i <= n; i++) {
            split(f[i], kv, " ")
            floor[kv[1]] = kv[2]; row[kv[1]] = kv[3]; bound[kv[1]] = kv[4]; peers[kv[1]] = kv[5]
        }
    }
    function dir_of(path,    dir) { dir = path; sub(/\/[^\/]*$/, "", dir); return dir }
    function floor_of(path,    dir) {
        dir = dir_of(path)
        return dir in floor ? floor[dir] : "none"
    }'

unplaced=$(printf '%s\n' "$files" | awk -v floors="$floors" "$floor_awk"'
    { if (floor_of($0) == "none") print }')
report "a file in a folder with no floor in docs/architecture.md" "$unplaced"

# A reader takes a sub-folder for a part of its parent: a folder of program
# code inside another stands on its parent's floor.
nested=$(printf '%s\n' "$floors" | awk '
    { floor[$1] = $2; order[NR] = $1 }
    END {
        for (i = 1; i <= NR; i++) {
            d = order[i]; p = d
            while (sub(/\/[^\/]*$/, "", p))
                if (p in floor) { if (floor[p] != floor[d]) print d, "(floor " floor[d] ") inside", p, "(floor " floor[p] ")"; break }
        }
    }')
report "a folder inside a folder of another floor" "$nested"

# Every include of a folder of ours, with the floor of the file and of the
# header: a header its folder's row may not use, or in no floor, is reported.
# The installer, a program of its own, stands above every floor of the
# program (none includes it) and uses only the few below it that its row
# names.
upward=$(printf '%s\n' "$files" | xargs grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/[^"]+"' |
    sed -E 's@^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*@\1 \2@' |
    awk -v floors="$floors" "$floor_awk"'
    {
        from = floor_of($1); to = floor_of($2)
        if (from == "none") next
        top = $2; sub(/\/.*/, "", top)
        if (to == "none") {
            # A header of a folder of the floors that has no floor of its own.
            for (d in floor) { t = d; sub(/\/.*/, "", t); if (t == top) { print $1, $2, "(no floor)"; next } }
            next
        }
        a = dir_of($1); b = dir_of($2)
        if (a == b || to + 0 <= bound[a] + 0 || (peers[a] && row[a] == row[b])) next
        print $1, $2
    }' | sort -u)
report "a file includes a floor its folder may not use" "$upward"

# One name, one file: a reader who meets "panel.h" in two folders takes
# them for one thing.
twice=$(printf '%s\n' "$files" | awk '{
        name = $0; sub(/.*\//, "", name); sub(/\.[^.]*$/, "", name)
        dir = $0; sub(/\/[^\/]*$/, "", dir)
        if (!((name, dir) in seen)) { seen[name, dir] = 1; where[name] = where[name] " " dir "/"; n[name]++ }
    }
    END { for (k in n) if (n[k] > 1) print k ":" where[k] }' | sort)
report "a file name in more than one folder" "$twice"

# Every pointer to a function a header declares for another file to set (a
# hook) is named in docs/tiers.md, with who sets it and why.
hooks=$(printf '%s\n' "$files" | grep '\.h$' | xargs grep -hoE 'extern [^;]*\(\*[A-Za-z_0-9]+\)|extern [A-Z_]+_HOOK [a-z_0-9]+' |
    sed -E 's/.*\(\*([A-Za-z_0-9]+)\)$/\1/; s/^extern [A-Z_]+_HOOK //' | sort -u)
unnamed=$(for h in $hooks; do grep -q "\`$h\`" docs/tiers.md || echo "$h"; done)
report "a hook docs/tiers.md does not name" "$unnamed"
exit $status
