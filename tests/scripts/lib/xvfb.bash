# Shared steps of the tests that drive plnr on a real X display (Xvfb) with
# real keys and clicks. A test sources it, and its session script, run
# on the new display, sources it again through $XVFB_LIB.
XVFB_LIB=${BASH_SOURCE[0]}
export XVFB_LIB

# xdotool's search ends with an X error (BadWindow) when a window it is
# looking at goes away meanwhile, as a closing splash or dialog does; it then
# says nothing, as when nothing matches. Such a search is made again, so a
# window that is there is not missed.
xdotool() {
  [ "${1:-}" = search ] || { command xdotool "$@"; return; }
  local err rc
  err=$(mktemp)
  for _ in 1 2 3 4 5; do
    command xdotool "$@" 2>"$err"; rc=$?
    [ $rc -ne 0 ] && grep -q '^X Error' "$err" || break
  done
  cat "$err" >&2
  rm -f "$err"
  return $rc
}

# A DXF drawing $1 of closed outlines on layer SHAPE, one on each line of
# standard input as its corners' x y pairs.
dxf_outlines() {
  python3 -c '
import sys
out = ["  0", "SECTION", "  2", "ENTITIES"]
for line in sys.stdin:
    v = line.split()
    if not v:
        continue
    out += ["  0", "LWPOLYLINE", "  8", "SHAPE", " 70", "1"]
    for x, y in zip(v[0::2], v[1::2]):
        out += [" 10", x, " 20", y]
out += ["  0", "ENDSEC", "  0", "EOF"]
open(sys.argv[1], "w").write("\n".join(out) + "\n")
' "$1"
}

# Ends the test as skipped (77) when a tool is missing.
xvfb_need() {
  local t
  for t in "$@"; do
    command -v "$t" >/dev/null || { echo "skipped: needs $t"; exit 77; }
  done
}

# A program folder $1 of its own with the build's plnr $2 and a 900 x 700
# window at the top left, so that the build's settings stay as they are;
# further arguments are settings lines.
xvfb_progdir() {
  local dir=$1 plnr=$2 line
  shift 2
  mkdir -p "$dir"
  cp "$plnr" "$dir/plnr"
  {
    printf '[SETTINGS]\r\nwindow_show=0\r\nwindow_x=0\r\nwindow_y=0\r\nwindow_width=900\r\nwindow_height=700\r\n'
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } >"$dir/PLNR.INI"
}

# A work folder $work removed at exit, and $session, the session script to
# write in it.
xvfb_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  session=$work/session.sh
}

# The usual set-up of a test: a work folder $work removed at exit, in it
# the program folder "prog" (the arguments are settings lines), an empty
# project folder "ROOF1.DIR" and a folder "out" for pictures; $session names
# the session script to write. Needs $build, the build folder.
xvfb_project() {
  xvfb_work
  xvfb_progdir "$work/prog" "$build/bin/plnr" "$@"
  mkdir -p "$work/ROOF1.DIR" "$work/out"
}

# Runs session script $1 with the remaining arguments on a new display.
xvfb_session() {
  local script=$1 dfile xpid display status
  shift
  unset QT_QPA_PLATFORM
  # The server picks a free display itself and tells which: many of these
  # tests run at once, and choosing a number beforehand races with the others.
  # Without -noreset the server resets whenever its last client leaves (the
  # probe below, or any xdotool call before plnr is up), and a client that
  # connects during the reset is refused.
  dfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dfile" 2>/dev/null &
  xpid=$!
  for _ in $(seq 1 100); do [ -s "$dfile" ] && break; sleep 0.1; done
  display=$(head -1 "$dfile")
  rm -f "$dfile"
  # and waits until a client is served there
  local up=
  if [ -n "$display" ]; then
    for _ in $(seq 1 100); do
      DISPLAY=:$display xdotool getdisplaygeometry >/dev/null 2>&1 && { up=1; break; }
      sleep 0.1
    done
  fi
  if [ -z "$up" ]; then
    kill "$xpid" 2>/dev/null
    echo "FAIL: Xvfb did not start (display '${display}')"
    return 1
  fi
  local wmpid=
  if [ -n "${XVFB_WM:-}" ]; then
    xvfb_start_wm "$display" || { kill "$xpid" 2>/dev/null; return 1; }
  fi
  DISPLAY=:$display timeout 180 bash "$script" "$@"
  status=$?
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  return $status
}

# The window manager $XVFB_WM (openbox, metacity) started on display :$1,
# as every desktop has one; sets wmpid once it manages the screen.
xvfb_start_wm() {
  command -v "$XVFB_WM" >/dev/null || { echo "skipped: needs $XVFB_WM"; exit 77; }
  DISPLAY=:$1 "$XVFB_WM" >/dev/null 2>&1 &
  wmpid=$!
  for _ in $(seq 1 100); do
    DISPLAY=:$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "FAIL: $XVFB_WM did not start"
  kill "$wmpid" 2>/dev/null
  return 1
}

# --- inside a session ---

# A new project is made after its title dialog, whose proposed scale and
# template Enter takes; its PROJECT Roof Properties sheet, which follows,
# Escape leaves as the template made them.
answer_newtitle() {
  close_window '^Project Title$' Return "new project's Project Title dialog"
  close_window '^Roof Properties for PROJECT$' Escape "new project's PROJECT Roof Properties sheet"
}

# Waits for the window named by pattern $1, then presses key $2 on it until
# it goes; $3 says what it is.
close_window() {
  local t= gone=
  for _ in $(seq 1 100); do
    t=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$t" ] && break
    sleep 0.1
  done
  [ -n "$t" ] || fail "no $3"
  # Under load the focus may come late: tried again until it closes.
  for _ in 1 2 3 4 5; do
    xdotool windowfocus "$t" 2>/dev/null
    sleep 0.5
    xdotool key "$2"
    for _ in $(seq 1 20); do
      xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || { gone=1; break; }
      sleep 0.1
    done
    [ -n "$gone" ] && break
  done
  [ -n "$gone" ] || fail "$2 did not close the $3"
}

# Starts plnr in program folder $1 with the remaining arguments and waits
# for its main window: sets pid and w, and puts the pointer and focus on it.
# $PLNR_WRAP, when set, is a command plnr runs under (strace and the like).
plnr_start() {
  local prog=$1
  shift
  (cd "$prog" && exec ${PLNR_WRAP:-} ./plnr "$@") &
  pid=$!
  w=
  for _ in $(seq 1 100); do
    w=$(xdotool search --name '^PLANORA( |$)' 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no window PLANORA"
  # A project that does not exist yet is made after its title dialog, whose
  # proposed scale and template Enter takes.
  local last=${!#}
  if [ $# -gt 0 ] && [ -d "$last.DIR" ] && [ ! -e "$last.DIR/FILE00.I80" ]; then
    answer_newtitle
  fi
  xdotool mousemove 400 300
  xdotool windowfocus "$w" 2>/dev/null
  sleep 0.5
}

# Runs test $2 of the build's test program $1 (tests/<name>, disabled
# tests included) with its output in file $3, and waits for its window
# captioned $4: sets pid and w, with the focus on the window.
gtest_window() {
  local prog=$1 filter=$2 log=$3 caption=$4
  QT_QPA_PLATFORM=xcb "$BUILD/tests/$prog" --gtest_also_run_disabled_tests --gtest_filter="$filter" >"$log" 2>&1 &
  pid=$!
  w=
  for _ in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no window captioned $caption"
  xdotool windowfocus "$w" 2>/dev/null
  sleep 0.5
}

# Add Roof Section by keys: a triangle from the window point 300,300 (or
# $1,$2), 80 feet right and 40 up; then the pointer off the drawing.
keyed_section() {
  step alt+a r; step Return; step Return   # AddRoofDlg, then the section's Roof Properties
  xdotool mousemove --window "$w" "${1:-300}" "${2:-300}"; sleep 0.3
  xdotool click 1; sleep 0.5
  step r; typed 80; step Return
  step u; typed 40; step Return
  xdotool mousemove --window "$w" 600 500; sleep 0.3
  xdotool click 3; sleep 0.5; step Return
  xdotool mousemove --window "$w" 880 30; sleep 0.5
}

# Add > Items 2 > Skylight, 4 by 4 ft typed into its dialog, placed by a
# click at the window point $1,$2; then Esc for the next one's dialog.
placed_skylight() {
  step alt+a 2 k
  xdotool search --sync --onlyvisible --name '^Add Skylight$' >/dev/null || fail "no AddObjectDlg"
  step ctrl+a; typed 4; step Tab; step ctrl+a; typed 4; step Return
  xdotool mousemove --window "$w" "$1" "$2"; sleep 0.3
  xdotool click 1; sleep 0.5
  step Escape; step Escape
}

# A region (WxH+X+Y) of the screen saved as $out/$1.png, and whether two
# saved regions are the same pixel for pixel.
shot() { import -window root -crop "$2" +repage "$out/$1.png"; }
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)" = "0" ]; }
# The same once the screen has stopped changing (up to 6 s): a loaded
# machine may still be drawing when a fixed pause ends.
settled_shot() {
  shot "$1" "$2"
  for _ in $(seq 1 20); do
    sleep 0.3
    shot "$1.next" "$2"
    same "$1" "$1.next" && { rm -f "$out/$1.next.png"; return 0; }
    mv "$out/$1.next.png" "$out/$1.png"
  done
}

fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
step() { xdotool key --delay 60 "$@"; sleep 0.5; }

# Waits up to 10 s for a window captioned $1 to show ($2 1) or to go ($2 0).
caption_shown() {
  for _ in $(seq 1 100); do
    if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then [ "$2" = 1 ] && return 0
    else [ "$2" = 0 ] && return 0; fi
    sleep 0.1
  done
  return 1
}
typed() { xdotool type --delay 60 "$1"; sleep 0.2; }

# Keys of their own, on key codes the layout leaves empty, for the letters
# of text $1 outside ASCII. xdotool types a letter the layout lacks by
# mapping a spare key for the moment of the key press and taking it back
# at once; a program that fetches the new mapping late (a window manager
# busy with the same change) finds the key empty again and gets no letter.
# Mapped before the program starts, every key press finds its letter.
xkb_own_keys() {
  local map
  map=$(mktemp)
  xkbcomp -w0 "$DISPLAY" "$map" || { rm -f "$map"; return 1; }
  python3 - "$map" "$1" <<'PY' >"$map.new" || { rm -f "$map" "$map.new"; return 1; }
import re, sys
s = open(sys.argv[1]).read()
codes = re.findall(r'<(\w+)>\s*=\s*(\d+);', re.search(r'xkb_keycodes.*?\n};', s, re.S).group(0))
at = s.index('xkb_symbols')
used = set(re.findall(r'key\s+<(\w+)>', s[at:]))
spare = [n for n, c in sorted(codes, key=lambda nc: -int(nc[1])) if n not in used]
letters = sorted({c for c in sys.argv[2] if ord(c) > 127})
if len(letters) > len(spare):
    sys.exit('no spare keys for ' + ''.join(letters))
keys = ''.join('    key <%s> { [ 0x%x ] };\n' % (spare[i], ord(c) if ord(c) < 256 else 0x1000000 + ord(c))
               for i, c in enumerate(letters))
end = s.index('\n};', at)
sys.stdout.write(s[:end] + '\n' + keys + s[end:])
PY
  xkbcomp -w0 "$map.new" "$DISPLAY"
  local rc=$?
  rm -f "$map" "$map.new"
  return $rc
}

# View > Import DXF Image: its open dialog up.
dxf_open_dialog() {
  step alt+v x
  caption_shown "Import DXF Image" 1 || fail "no open dialog"
  sleep 0.5
}
# The options dialog that follows the open dialog, up and with the focus:
# without a window manager the dialog that follows a closing one may wait
# for it, as the main window does at start.
dxf_options_dialog() {
  caption_shown "Import DXF Image Options" 1 || fail "no options dialog"
  xdotool windowfocus "$(xdotool search --onlyvisible --name '^Import DXF Image Options$' | head -1)" 2>/dev/null
  sleep 0.5
}

# Waits up to 10 s for plnr to end; $1 says what should have ended it.
plnr_ended() {
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$1 did not end plnr"
  wait "$pid"
}
