#!/usr/bin/env bash
# Printer Setup on a real X display with real keys, over a private print
# server whose one queue "PlnrQueue" is listed beside the PDF printer.
# The remembered report printer is gone: its message comes first, then the
# dialog shows the first printer. Escape keeps both settings; the second
# time Up picks "PDF file" for the report printer, Tab and Up the same for
# the plot printer, and Enter stores them. The settings written at exit
# must hold the choice.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
. "$here/lib/cups.bash"
xvfb_need Xvfb xdotool
xvfb_project "report_printer=Gone Queue,Laser,CUPS" "plot_printer=PlnrQueue,Raw,CUPS"
cups_start
trap 'cups_stop; rm -rf "$work"' EXIT
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
plnr_start "$1" "$2"
dialog() { xdotool search --onlyvisible --name '^Printer Setup$' 2>/dev/null | head -1; }
message() { xdotool search --onlyvisible --name '^PLANORA$' 2>/dev/null | grep -v "^$w\$" | head -1; }
open_setup() {
  step alt+f; step p
  [ -n "$(message)" ] || fail "no message for the report printer that is gone"
  [ -z "$(dialog)" ] || fail "the dialog came before the message"
  step Return
  [ -z "$(message)" ] || fail "a second message: the queue of the plot printer is not listed"
  [ -n "$(dialog)" ] || fail "Printer Setup did not open"
}
open_setup
step Escape
[ -z "$(dialog)" ] || fail "Escape did not close Printer Setup"
open_setup
step Up                         # report printer: PDF file
step Tab; step Up               # plot printer: PDF file
step Return
[ -z "$(dialog)" ] || fail "Enter did not close Printer Setup"
[ -z "$(message)" ] || fail "a message after OK"
step alt+f; step x
plnr_ended "File > Exit"
INNER
CUPS_SERVER=$CUPS_SERVER xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
ini=$work/prog/PLNR.INI
val() { tr -d '\r' <"$ini" | sed -n "s/^$1=//p"; }
status=0
check() { [ "$(val "$1")" = "$2" ] || { echo "FAIL: $1 is '$(val "$1")', not '$2'"; status=1; }; }
check report_printer "PDF file,PDF,FILE:"
check plot_printer "PDF file,PDF,FILE:"
exit $status
