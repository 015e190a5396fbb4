#!/usr/bin/env bash
# Under a German desktop locale (decimal comma) on a real X display with
# real keys: a new project takes its proposed scale, a section drawn with
# typed lengths and exported as DXF from the Plot Preview give the same
# files, byte for byte, as the same run in the C locale.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool cmp
locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' || { echo "skipped: needs the de_DE.UTF-8 locale (scripts/setup.sh)"; exit 77; }
xvfb_work
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
keyed_section
step ctrl+p
[ -n "$(xdotool search --onlyvisible --name '^Plot Preview' | head -1)" ] || fail "Ctrl+P opened no Plot Preview"
step alt+t; step Down           # Export DXF
step alt+p                      # Export DXF: the prompt
step alt+y
close_window '^Planora$' Return "notice of where the DXF file went"
sleep 1
step alt+f; step x
plnr_ended "File > Exit"
INNER
unset LC_ALL LC_NUMERIC LANGUAGE
for loc in C de_DE.UTF-8; do
  mkdir -p "$work/$loc/ROOF1.DIR"
  xvfb_progdir "$work/$loc/prog" "$build/bin/plnr"
  LANG=$loc xvfb_session "$session" "$work/$loc/prog" "$work/$loc/ROOF1" || { echo "FAIL: the run under LANG=$loc"; exit 1; }
  [ -s "$work/$loc/ROOF1.DXF" ] || { echo "FAIL: no DXF written under LANG=$loc"; exit 1; }
  [ -s "$work/$loc/prog/PLNR.INI" ] || { echo "FAIL: no settings under LANG=$loc"; exit 1; }
done
status=0
for f in ROOF1.DXF $(cd "$work/C" && ls ROOF1.DIR/*.[A-Z]80); do
  cmp -s "$work/C/$f" "$work/de_DE.UTF-8/$f" || { echo "FAIL: $f differs between LANG=C and LANG=de_DE.UTF-8"; status=1; }
done
# The settings name the folders, which differ; their numbers must not.
diff <(sed "s|$work/C|W|g" "$work/C/prog/PLNR.INI") <(sed "s|$work/de_DE.UTF-8|W|g" "$work/de_DE.UTF-8/prog/PLNR.INI") ||
  { echo "FAIL: PLNR.INI differs between the locales"; status=1; }
exit $status
