#!/usr/bin/env bash
# A user's own letters on a real X display with real keys, under a home
# folder named outside ASCII ("Jürgen Müller", HOME too), once with the US layout
# (the letters it lacks on spare keys of their own, mapped before the
# program starts: xdotool's own mapping of the moment is taken back before
# a program under a busy window manager has read it) and
# once with the German layout (setxkbmap de: ö, ß and ° have keys):
# - Project > Title, Address: "Köln Weiß 10°" typed, OK; the project's
#   files hold it in the program's code page, and so does the take-off
#   report (Output > Reports, All Sections) on its address line;
# - View > Notes > Add: the same typed as the note's text; the note stored
#   holds it;
# - Settings > Directories, Initial Projects: the home folder typed and
#   "Köln Weiß 10°" pasted after it (copied from the Address), OK; "PLNR.INI"
#   holds the folder as the file system names it (UTF-8);
# - the next start's File > Open Project makes a new project "NEWJOB" in
#   that folder, and the title bar names it as written, and so does the
#   Plot Preview (Ctrl+P).
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool setxkbmap xkbcomp crudini python3
xvfb_work
export LETTERS_HOME="$work/Jürgen Müller"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
layout=$1 prog=$2 project=$3
home=$LETTERS_HOME
export HOME=$home
if [ "$layout" != us ]; then
  setxkbmap "$layout" || { echo "skipped: no keyboard layout $layout"; exit 77; }
else
  xkb_own_keys "Köln Weiß 10°$home" || fail "could not map keys for the letters"
fi
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
plnr_start "$prog" "$project"
step alt+p t
caption_shown "Project Title" 1 || fail "no Project Title"
sleep 1                                 # the dialog has the keyboard
step alt+d; step ctrl+a
typed "Köln Weiß 10°"
step ctrl+a; step ctrl+c
step Return
caption_shown "Project Title" 0 || fail "Enter did not close Project Title"
# The take-off report of all sections, with the address on its first page.
keyed_section
step alt+o; step r
caption_shown Reports 1 || fail "Output > Reports opened no Reports dialog"
step alt+a
step Escape
caption_shown Reports 0 || fail "Escape did not close Reports"
# A note's text typed.
step alt+v n a
caption_shown Note 1 || fail "Add Note opened no Note dialog"
sleep 0.5
typed "Köln Weiß 10°"; step Tab; step ctrl+a; typed 0; step Return
caption_shown Note 0 || fail "Enter did not close the Note dialog"
xdotool mousemove --window "$w" 290 290; sleep 0.3
xdotool mousemove --window "$w" 300 300; sleep 0.3; xdotool click 1; sleep 0.8
step alt+s
caption_shown Settings 1 || fail "Alt+S opened no Settings"
step alt+d
caption_shown Directories 1 || fail "no Directories dialog"
sleep 1
step Tab; step ctrl+a
typed "$home/"
step ctrl+v
step Return
caption_shown Directories 0 || fail "Enter did not close Directories"
step Escape
caption_shown Settings 0 || fail "Esc did not close Settings"
step alt+f; step x
plnr_ended "File > Exit"
set_path=$(crudini --get "$prog/PLNR.INI" SETTINGS projects_path 2>/dev/null | tr -d '\r')
[ "$set_path" = "$home/Köln Weiß 10°" ] || fail "Directories stored '$set_path' as the projects folder"
# The folder set is where the next project is made.
plnr_start "$prog"
step alt+f; step o
caption_shown "Open Project" 1 || fail "no Open Project dialog"
typed NEWJOB; step Return
answer_newtitle
for _ in $(seq 1 50); do [ -n "$(shown 'PLANORA.*NEWJOB.*')" ] && break; sleep 0.1; done
title=$(xdotool getwindowname "$w")
# upper case in its ASCII letters only
want="Project [$(printf '%s' "$home/Köln Weiß 10°/NEWJOB" | LC_ALL=C tr a-z A-Z)]"
case $title in *"    $want"*) ;; *) fail "the title bar shows '$title', not '$want'";; esac
# The Plot Preview names the project as the title bar does.
keyed_section
step ctrl+p
caption_shown "Plot Preview .*" 1 || fail "Ctrl+P opened no Plot Preview"
preview=$(xdotool getwindowname "$(shown 'Plot Preview .*')")
[ "$preview" = "Plot Preview    $want" ] || fail "the Plot Preview is captioned '$preview', not 'Plot Preview    $want'"
step Escape
caption_shown "Plot Preview .*" 0 || fail "Esc did not close the Plot Preview"
step alt+f; step x
plnr_ended "File > Exit"
INNER
status=0
for layout in us de; do
  rm -rf "$LETTERS_HOME"
  mkdir -p "$LETTERS_HOME/ROOF1.DIR" "$LETTERS_HOME/Köln Weiß 10°"
  xvfb_progdir "$LETTERS_HOME/prog" "$build/bin/plnr" projects_usepath=1 snapval=0 \
    "repeat_cmds=$(printf '0%.0s' $(seq 1 55))"
  xvfb_session "$session" "$layout" "$LETTERS_HOME/prog" "$LETTERS_HOME/ROOF1"
  rc=$?
  [ $rc = 77 ] && { echo "layout $layout skipped"; continue; }
  [ $rc = 0 ] || { echo "FAIL: layout $layout"; status=1; continue; }
  # The address, in the program's code page, in the project's files.
  LC_ALL=C grep -rqF "$(printf 'K\366ln Wei\337 10\260')" "$LETTERS_HOME/ROOF1.DIR" ||
    { echo "FAIL ($layout): the address is not in the project's files"; status=1; }
  LC_ALL=C grep -aqF "$(printf 'ADDRESS: K\366ln Wei\337 10\260 ')" "$LETTERS_HOME/ROOF1.DIR/RPT.TXT" ||
    { echo "FAIL ($layout): the report's address line does not hold the address"; status=1; }
  note=$(python3 -c '
import sys
d = open(sys.argv[1], "rb").read()[4:]
print(" ".join(d[i + 40:i + 64].rstrip(b"\0").decode("cp1252") for i in range(0, len(d), 64) if d[i] == 1))
' "$LETTERS_HOME/ROOF1.DIR/DIMEN.D80" 2>&1)
  [ "$note" = "Köln Weiß 10°" ] || { echo "FAIL ($layout): the note holds '$note'"; status=1; }
  got=$(crudini --get "$LETTERS_HOME/prog/PLNR.INI" SETTINGS projects_path 2>/dev/null | tr -d '\r')
  [ "$got" = "$LETTERS_HOME/Köln Weiß 10°" ] ||
    { echo "FAIL ($layout): projects_path is '$got'"; status=1; }
  [ -d "$LETTERS_HOME/Köln Weiß 10°/NEWJOB.DIR" ] ||
    { echo "FAIL ($layout): no NEWJOB.DIR in the folder set"; ls -R "$LETTERS_HOME" | head -30; status=1; }
done
[ $status = 0 ] && echo "typed and pasted letters kept, the folder used"
exit $status
