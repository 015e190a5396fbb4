#!/usr/bin/env bash
# A user's own letters on a real X display with real keys, under a home
# folder named outside ASCII ("Jürgen Müller"), once with the US layout
# (xdotool types a letter it has no key for through a key of its own) and
# once with the German layout (setxkbmap de: ö, ß and ° have keys):
# - Project > Title, Address: "Köln Weiß 10°" typed, OK; the project's
#   files hold it in the program's code page;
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
xvfb_need Xvfb xdotool setxkbmap crudini
xvfb_work
export LETTERS_HOME="$work/Jürgen Müller"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
layout=$1 prog=$2 project=$3
home=$LETTERS_HOME
if [ "$layout" != us ]; then
  setxkbmap "$layout" || { echo "skipped: no keyboard layout $layout"; exit 77; }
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
  xvfb_progdir "$LETTERS_HOME/prog" "$build/bin/plnr" projects_usepath=1
  xvfb_session "$session" "$layout" "$LETTERS_HOME/prog" "$LETTERS_HOME/ROOF1"
  rc=$?
  [ $rc = 77 ] && { echo "layout $layout skipped"; continue; }
  [ $rc = 0 ] || { echo "FAIL: layout $layout"; status=1; continue; }
  # The address, in the program's code page, in the project's files.
  LC_ALL=C grep -rqF "$(printf 'K\366ln Wei\337 10\260')" "$LETTERS_HOME/ROOF1.DIR" ||
    { echo "FAIL ($layout): the address is not in the project's files"; status=1; }
  got=$(crudini --get "$LETTERS_HOME/prog/PLNR.INI" SETTINGS projects_path 2>/dev/null | tr -d '\r')
  [ "$got" = "$LETTERS_HOME/Köln Weiß 10°" ] ||
    { echo "FAIL ($layout): projects_path is '$got'"; status=1; }
  [ -d "$LETTERS_HOME/Köln Weiß 10°/NEWJOB.DIR" ] ||
    { echo "FAIL ($layout): no NEWJOB.DIR in the folder set"; ls -R "$LETTERS_HOME" | head -30; status=1; }
done
[ $status = 0 ] && echo "typed and pasted letters kept, the folder used"
exit $status
