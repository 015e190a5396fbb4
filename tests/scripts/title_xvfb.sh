#!/usr/bin/env bash
# Project Title and Default Project Templates on a real X display with real
# keys:
# - the scale field starts selected: ".25" replaces it; Alt+P types the
#   project name; Alt+C goes to the comments, where Enter makes a new line;
#   Tab leaves them for OK, Enter presses it: 4 ft per drawing inch, the name
#   and two comment lines stored;
# - in the template manager "steep" typed and Alt+O open the Roof Properties
#   sheet of the new template STEEP, Esc cancels it (the template stays, with
#   the default record), Esc closes the manager.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
session=$work/session.sh
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
gtest_window test_estimate TitleReal.DISABLED_ByKeys "$WORK/log.txt" "Project Title"
typed .25
step alt+p
typed "Roof A"
step alt+c
typed one
step Return
typed two
step Tab
step Return
[ -z "$(shown 'Project Title')" ] || fail "Enter on OK did not close Project Title"
for _ in $(seq 1 50); do [ -n "$(shown 'Setup Default Templates')" ] && break; sleep 0.1; done
[ -n "$(shown 'Setup Default Templates')" ] || fail "no Setup Default Templates: $(cat "$WORK/log.txt")"
typed steep
step alt+o
[ -n "$(shown 'Setup Default Template: STEEP')" ] || fail "Alt+O did not open the sheet of STEEP"
step Escape
[ -z "$(shown 'Setup Default Template: STEEP')" ] || fail "Esc did not close the sheet"
step Escape
[ -z "$(shown 'Setup Default Templates')" ] || fail "Esc did not close the manager"
wait "$pid" || fail "the run failed: $(cat "$WORK/log.txt")"
INNER
export BUILD=$build WORK=$work
xvfb_session "$session" || exit 1
want='scale 4 project Roof A comments one|two
template DEFAULT 944
template STEEP 944'
got=$(grep -E '^(scale|template)' "$work/log.txt")
[ "$got" = "$want" ] || { echo "FAIL: got '$got', not '$want'"; cat "$work/log.txt"; exit 1; }
