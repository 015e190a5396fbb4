#!/usr/bin/env bash
# File > Search For Project on a real X display with real keys: the search
# settings name a tree of projects; Enter searches, the result list takes
# the one project whose comments hold the text, a click selects it and
# shows it in the preview window (switched off and on with Alt+W first),
# Alt+O opens it, and the search settings are in PLNR.INI after File > Exit.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool python3
xvfb_project "search_path=WILL_BE_SET" "search_doname=0" "search_dohdrvals=0" "search_doprojcomments=1" \
  "search_dosubdirs=1" "preview_show=1"
python3 "$here/../project/search_tree.py" fixed "$work/tree"
sed -i "s|search_path=WILL_BE_SET|search_path=$work/tree|" "$work/prog/PLNR.INI"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
step alt+f; step r                # File > Search For Project...
xdotool search --onlyvisible --name '^Search For Project$' >/dev/null 2>&1 || fail "no SearchDlg"
typed bluebird                    # the text box has the focus
step Return                       # &Search
sleep 1
step alt+w; step alt+w            # the preview off and on again
d=$(xdotool search --onlyvisible --name '^Search For Project$' | head -1)
xdotool mousemove --window "$d" 100 208; sleep 0.3
xdotool click 1; sleep 0.5        # the first result
xdotool search --onlyvisible --name '^Preview: Delta$' >/dev/null 2>&1 || fail "no preview of Delta"
step alt+o                        # &Open
answer_newtitle                   # Delta has no project files yet
sleep 1
xdotool search --onlyvisible --name '^Search For Project$' >/dev/null 2>&1 && fail "SearchDlg stayed open"
xdotool search --name '^PLANORA' getwindowname 2>/dev/null | grep -qi delta || fail "Delta was not opened"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
status=0
ini=$(tr -d '\r' <"$work/prog/PLNR.INI")
for line in "search_string=bluebird" "search_path=$work/tree" "search_doprojcomments=1" "search_dosubdirs=1" \
  "search_doname=0" "preview_show=1"; do
  grep -qxF "$line" <<<"$ini" || { echo "FAIL: PLNR.INI lacks $line"; status=1; }
done
ls "$work/tree/sub/Delta.DIR" | grep -qi '^FILE00' || { echo "FAIL: Delta was not opened as a project"; status=1; }
exit $status
