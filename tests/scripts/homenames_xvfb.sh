#!/usr/bin/env bash
# A home folder named outside ASCII ("Jürgen Müller") on a real X display
# with real keys: File > Save Project As, a new name typed, asks "About to
# Save Project As: " with the folder as the title bar shows it (the
# program's code page, one character for each letter: what the message box
# was given is read from the busy log), and Enter on that box makes the copy
# in the projects folder inside the home folder, as the file system names
# it ("Projekte"). Import DXF Image's Drive box lists the home folder as a
# drive under its name as written: its open list, beside the same list
# under a home folder "Jurgen Muller", differs only in the dots over the
# letters u (a name shown byte for byte would move the text after them);
# chosen by typing the start of its entry, it leads to the projects folder
# inside it, where the drawing typed is found.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool iconv python3 xwininfo import compare
xvfb_work
home="$work/Jürgen Müller"
mkdir -p "$home/ROOF1.DIR" "$home/Projekte" "$work/Jurgen Muller/ROOF1.DIR" "$work/out"
xvfb_progdir "$work/prog" "$build/bin/plnr" projects_usepath=1 "projects_path=$home/Projekte" \
  import_usepath=1 "import_path=$work/prog"
printf '0 0 20 0 20 15 0 15\n' | dxf_outlines "$home/Projekte/PLAN.dxf"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1 out=$3
# Import DXF Image's open dialog with its Drive box's list open, saved as
# picture $1: the dialog and the list beside it down to its bottom.
drive_list_shot() {
  dxf_open_dialog
  step alt+r; step F4
  local d x y h
  d=$(xdotool search --onlyvisible --name '^Import DXF Image$' | head -1)
  read -r x y h < <(xwininfo -id "$d" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Height:/{h=$2} END{print x, y, h}')
  settled_shot "$1" "$((1024 - x))x$h+$x+$y"
  step Escape
}
export HOME=$2 PLNR_BUSY_LOG=$out/busy.log
plnr_start "$prog" "$HOME/ROOF1"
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
drive_list_shot drives-own
# Import DXF Image starts in the program folder. The Drive box's entry of
# the home folder, chosen by typing its start, leads to the projects folder
# inside it, where the drawing typed is then found.
typed "${HOME%%/J*}/J"
step alt+x; step ctrl+a; typed PLAN; step Return
caption_shown "Import DXF Image Options" 1 ||
  fail "the Drive box did not lead to the projects folder's drawing"
dxf_options_dialog
step Escape
caption_shown "Import DXF Image Options" 0 || fail "Escape did not close the options dialog"
step alt+f; step x
plnr_ended "File > Exit"
# The same under a home folder named in ASCII letters of the same widths.
export HOME=$4
plnr_start "$prog" "$HOME/ROOF1"
drive_list_shot drives-ascii
step Escape
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$home" "$work/out" "$work/Jurgen Muller" || exit 1
status=0
# The folder as shown, each of its own letters one Windows-1252
# character, and the new name upper case.
want=$(printf "box About to Save Project As: %s/Projekte/COPY1" "$(printf "%s" "$home" | iconv -f UTF-8 -t CP1252)")
LC_ALL=C grep -qxF "$want" "$work/out/busy.log" ||
  { echo "FAIL: the question reads '$(grep -a '^box' "$work/out/busy.log" | iconv -f CP1252 -t UTF-8)'"; status=1; }
# The Drive box's list shows the home folder's name as written: beside the
# same list under "Jurgen Muller" only the dots of its four letters u
# differ (one character each, of the same width), no text moved along.
differ=$(compare -metric AE "$work/out/drives-own.png" "$work/out/drives-ascii.png" null: 2>&1 | cut -d' ' -f1)
echo "pixels apart in the Drive box's lists: $differ"
[ "${differ%.*}" -gt 0 ] && [ "${differ%.*}" -lt 150 ] ||
  { echo "FAIL: the Drive box's list under the home folder differs by $differ pixels from the one under 'Jurgen Muller'"; status=1; }
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
[ -s "$home/Projekte/COPY1.DIR/FILE00.I80" ] || { echo "FAIL: no copy in '$home/Projekte/COPY1.DIR'"; ls -R "$work" | head -20; status=1; }
[ $status = 0 ] && echo "the question and the Drive box showed the home folder as written, the copy made there, the Drive box led home"
exit $status
