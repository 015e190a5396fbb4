#!/usr/bin/env bash
# A home folder named outside ASCII ("Jürgen Müller") on a real X display
# with real keys: File > Save Project As, a new name typed, asks "About to
# Save Project As: " with the folder as the title bar shows it (the
# program's code page, one character for each letter: what the message box
# was given is read from the busy log), and Enter on that box makes the copy
# in the projects folder inside the home folder, as the file system names
# it ("Projekte"). Open Project's Drive box lists the home folder as a
# drive: chosen by keys after another, it leads to the projects folder
# inside it, where a new project is then made.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool iconv
xvfb_work
home="$work/Jürgen Müller"
mkdir -p "$home/ROOF1.DIR" "$home/Projekte"
xvfb_progdir "$work/prog" "$build/bin/plnr" projects_usepath=1 "projects_path=$home/Projekte"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
export HOME=$2 PLNR_BUSY_LOG=$3
plnr_start "$1" "$HOME/ROOF1"
step alt+f; step v
caption_shown 'Save Project As\.\.\.' 1 || fail "no Save Project As dialog"
sleep 0.5
step ctrl+a; typed copy1
step Return
sleep 1
box=$(xdotool search --onlyvisible --name '^Save Project As\.\.\.$' | head -1)
[ -n "$box" ] || fail "no question before the copy"
xdotool windowfocus "$box" 2>/dev/null; sleep 0.3
step Return
caption_shown 'Save Project As\.\.\.' 0 || fail "Enter did not answer the question"
for _ in $(seq 1 50); do xdotool getwindowname "$w" | grep -q COPY1 && break; sleep 0.1; done
xdotool getwindowname "$w" | grep -q COPY1 || fail "the title does not name COPY1: $(xdotool getwindowname "$w")"
# Open Project's Drive box: the drive before the home folder, then the
# home folder again, which is the drive of the projects folder: a new name
# typed there makes the project in the projects folder.
step alt+f; step o
caption_shown "Open Project" 1 || fail "no Open Project dialog"
sleep 0.5
step alt+r; step Up; step Down
step alt+n; step ctrl+a; typed newjob; step Return
answer_newtitle
for _ in $(seq 1 50); do xdotool getwindowname "$w" | grep -q NEWJOB && break; sleep 0.1; done
xdotool getwindowname "$w" | grep -q NEWJOB || fail "the title does not name NEWJOB: $(xdotool getwindowname "$w")"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$home" "$work/busy.log" || exit 1
status=0
# The folder as shown, each of its own letters one Windows-1252
# character, and the new name upper case.
want=$(printf "box About to Save Project As: %s/Projekte/COPY1" "$(printf "%s" "$home" | iconv -f UTF-8 -t CP1252)")
LC_ALL=C grep -qxF "$want" "$work/busy.log" ||
  { echo "FAIL: the question reads '$(grep -a '^box' "$work/busy.log" | iconv -f CP1252 -t UTF-8)'"; status=1; }
[ -s "$home/Projekte/COPY1.DIR/FILE00.I80" ] || { echo "FAIL: no copy in '$home/Projekte/COPY1.DIR'"; ls -R "$work" | head -20; status=1; }
[ -s "$home/Projekte/NEWJOB.DIR/FILE00.I80" ] ||
  { echo "FAIL: the Drive box's home folder did not lead to '$home/Projekte'"; ls -R "$work" | head -20; status=1; }
[ $status = 0 ] && echo "the question named the home folder as shown, the copy made there, the Drive box led home"
exit $status
