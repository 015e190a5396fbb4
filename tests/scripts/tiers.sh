#!/usr/bin/env bash
# The floors (docs/architecture.md, docs/tiers.md): the record store and
# the geometry of model/ include nothing above them (the view, the setup
# tables' and reports' estimate/, import, output, the editing commands,
# crickets, the main window); the files of model/'s command tier may.
# estimate/ includes nothing of import, output, the editing commands,
# crickets, the main window or model/'s command tier.
set -euo pipefail
src=${PLNR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"

# The command tier of model/: project open, folders, dialogs, lock, undo
# commands, and the stand-ins of commands not built yet.
commands='dirbrowser lock opendlg opendlgproc previewwnd projfolder projopen roofnamedlg search searchdlg undocmd
undo_crik undo_eraseall undo_items undo_many undo_points undo_shapestep
undo_helpline undo_sections workanglecmd workanglerot workangleshow'
commands=$(echo $commands)
command_headers=$(for c in $commands; do printf 'model/%s\\.h|' "$c"; done)
command_headers=${command_headers%|}

# Every include of files of a folder that matches the pattern: "file header".
# One grep over the folder: the check runs in every suite run.
includes() {  # folder pattern
    local dir=$1 pattern=$2
    { grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"('"$pattern"')"' "$dir"/*.cpp "$dir"/*.h || true; } |
        sed -E 's@^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*@\1 \2@' |
        awk -v dir="$dir" -v cmds=" $commands " '{
            stem = $1; sub(/.*\//, "", stem); sub(/\.[^.]*$/, "", stem)
            if (dir == "model" && index(cmds, " " stem " ")) next
            print }'
}

status=0
report() {  # what found
    if [ -n "$2" ]; then
        echo "$1:"
        printf '%s\n' "$2" | sed 's/^/  /'
        status=1
    fi
}

report "a store or geometry file of model/ includes a floor above it" \
    "$(includes model '(view|estimate|import|output|edit|crickets)/[^"]+|shell/mainwnd\.h')"
# Files of estimate/ that still include upward: file and header. The list
# may only shrink; the store's list is empty and stays so.
exceptions=$(sort <<'LIST'
LIST
)
found=$(includes estimate '(import|output|edit|crickets)/[^"]+|shell/mainwnd\.h|'"$command_headers" | sort)
report "a file of estimate/ includes a floor above it" \
    "$(comm -23 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$exceptions"))"
report "no longer included, take off the exceptions" \
    "$(comm -13 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$exceptions"))"
exit $status
