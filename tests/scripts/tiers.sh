#!/usr/bin/env bash
# The floors (docs/architecture.md, docs/tiers.md): every file of the
# program includes only headers of its own floor or of the floors below.
# The floor of each folder is read from the table of docs/architecture.md;
# shell/ and model/ span several floors, and their files are sorted into
# them by the lists below (docs/tiers.md names the same tiers).
set -euo pipefail
src=${PLNR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"

# shell/: the services every subsystem uses, and the mode framework; every
# other file of shell/ belongs to the main window and its command bodies
# and must be listed there, so that a new file is placed on purpose.
shell_services='cmdids debugmode drawing filechoice fontlist gdiobjs handles ini messages msgbox point printers progdir repeatcmds rptcolumns runstate scale settings
settings_keys settings_parts settings_table spreadsheet sschoice ssdata ssgrid sspaint'
shell_modes='giline keystep modes panel panes panes_filters panes_workangle prompt refpnt selectcur selectlist
selectmode smartmouse strips strips_layout toolbar toolbar_icons toolbar_table toolbar_wnd'
shell_main='classes cmdnames cmdstep colorsdlg command command_table drawopts filecmds filecmds_view loop main
mainwnd mainwnd_dialogs mainwnd_util mainwnd_view modes_idle modes_table quickmenu quickmenudlg repeatdlg
settingsdlg settingsdlg_dirs settingsdlg_fonts settingsdlg_selectbox settingsdlg_switches setupdlgs shortcuts
shortcutsdlg splash startup'
# model/: the command tier (project open, folders, dialogs, lock, search,
# undo commands, the working angle's command); every other file is of the
# store and geometry.
model_commands='dirbrowser lock opendlg opendlgproc previewwnd projfolder projopen search searchdlg
searchkeys undocmd undo_crik undo_eraseall undo_items undo_many undo_points undo_shapestep undo_helpline
undo_sections workanglecmd workanglerot workangleshow'

# The table's rows: "| floor | folders and what part | ...". Each folder
# (or part of shell/ and model/) gets its floor.
floors=$(awk -F'|' '/^\| [0-9]+ \|/ {
    f = $2 + 0; cell = $3
    while (match(cell, /`[a-z]+\/`/)) {
        dir = substr(cell, RSTART + 1, RLENGTH - 3)
        rest = substr(cell, RSTART + RLENGTH)
        part = ""
        if (dir == "shell") part = rest ~ /^ services/ ? ":services" : rest ~ /^ mode framework/ ? ":modes" : ":main"
        if (dir == "model") part = rest ~ /^ store/ ? ":store" : ":commands"
        print dir part, f
        cell = rest
    }
}' docs/architecture.md)

status=0
report() {  # what found
    if [ -n "$2" ]; then
        echo "$1:"
        printf '%s\n' "$2" | sed 's/^/  /'
        status=1
    fi
}

# Every include of a folder of ours by every file of the program, with the
# floor of the file and of the header: "file header from to".
found=$(grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/[^"]+"' \
        platform/*.cpp platform/*.h shell/*.cpp shell/*.h model/*.cpp model/*.h estimate/*.cpp estimate/*.h \
        view/*.cpp view/*.h import/*.cpp import/*.h output/*.cpp output/*.h edit/*.cpp edit/*.h \
        crickets/*.cpp crickets/*.h |
    sed -E 's@^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*@\1 \2@' |
    awk -v floors="$floors" -v sserv=" $(echo $shell_services) " -v smodes=" $(echo $shell_modes) " \
        -v smain=" $(echo $shell_main) " -v mcmds=" $(echo $model_commands) " '
    BEGIN {
        n = split(floors, f, "\n")
        for (i = 1; i <= n; i++) { split(f[i], kv, " "); floor[kv[1]] = kv[2] }
    }
    function floor_of(path,    dir, stem) {
        dir = path; sub(/\/.*/, "", dir)
        stem = path; sub(/.*\//, "", stem); sub(/\.[^.]*$/, "", stem)
        if (dir == "shell") {
            if (index(sserv, " " stem " ")) return floor["shell:services"]
            if (index(smodes, " " stem " ")) return floor["shell:modes"]
            if (index(smain, " " stem " ")) return floor["shell:main"]
            return "unplaced"
        }
        if (dir == "model") return index(mcmds, " " stem " ") ? floor["model:commands"] : floor["model:store"]
        return dir in floor ? floor[dir] : "other"
    }
    {
        from = floor_of($1); to = floor_of($2)
        if (from == "unplaced") { print "UNPLACED " $1; next }
        if (to == "unplaced") { print "UNPLACED " $2; next }
        if (from == "other" || to == "other") next
        if (to + 0 > from + 0) print $1, $2
    }' | sort -u)

placed=" $(echo $shell_services $shell_modes $shell_main) "
unplaced=$(for f in shell/*.cpp shell/*.h; do
    stem=${f#shell/}
    stem=${stem%.*}
    case "$placed" in *" $stem "*) ;; *) echo "$f" ;; esac
done)
report "a file of shell/ in none of the lists of tests/scripts/tiers.sh" "$unplaced"
upward=$(printf '%s\n' "$found" | grep -v '^UNPLACED ' | sed '/^$/d' || true)

report "a file includes a floor above it" "$(printf '%s\n' "$upward" | sed '/^$/d')"
exit $status
