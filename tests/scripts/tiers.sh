#!/usr/bin/env bash
# The tiers of model/ (docs/tiers.md): the record store and the geometry
# include nothing of the view, of the editing commands or of the main
# window. Files of the command tier above them may. Today's exceptions are
# listed and the list may only shrink.
set -euo pipefail
src=${PLNR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"

# The command tier of model/: project open, folders, dialogs, lock, undo
# commands, and the stand-ins of commands not built yet.
commands='dirbrowser lock opendlg opendlgproc previewwnd projfolder projopen roofnamedlg search searchdlg undocmd
undo_crik undo_eraseall undo_items undo_many undo_points undo_shapestep
undo_helpline undo_sections workanglecmd workanglerot workangleshow'

# Store and geometry files that still include upward: file and header.
exceptions=$(sort <<'LIST'
model/enclosing.cpp edit/rooflistdlg.h
model/section.cpp view/redraw.h
model/section.cpp view/transform.h
model/shapefile.cpp view/transform.h
model/split.cpp view/sectdraw.h
LIST
)

found=$(for f in model/*.cpp model/*.h; do
    stem=$(basename "${f%.*}")
    case " $(echo $commands) " in *" $stem "*) continue ;; esac
    sed -nE 's@^[[:space:]]*#[[:space:]]*include[[:space:]]+"((view|edit)/[^"]+|shell/mainwnd\.h)".*@\1@p' "$f" |
        while read -r h; do echo "$f $h"; done
done | sort)

status=0
new=$(comm -23 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$exceptions"))
if [ -n "$new" ]; then
    echo "a store or geometry file includes the view, the editing commands or the main window:"
    printf '%s\n' "$new" | sed 's/^/  /'
    status=1
fi
gone=$(comm -13 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$exceptions"))
if [ -n "$gone" ]; then
    echo "no longer included, take off the exceptions:"
    printf '%s\n' "$gone" | sed 's/^/  /'
    status=1
fi
exit $status
