#!/usr/bin/env bash
# The splash screen on a real X display:
# - with "SPLASH.TXT" naming a 100 x 80 red picture and a time of 3 s,
#   plnr shows the splash (the picture whole, unscaled) and no main window;
#   the splash closes by itself after its time and "PLANORA" follows;
# - a second copy in the same folder shows the splash too, then "Planora is
#   already running.", and ends with 0 after Enter;
# - a file that allows closing (60 s) is closed at once with Esc.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool convert import
xvfb_project
convert -size 100x80 xc:red BMP3:"$work/prog/pic.bmp"
printf 'PIC.BMP\r\nLine one\r\n\r\n\r\n3000\r\n0\r\n' >"$work/prog/SPLASH.TXT"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
prog=$1 out=$2
# The visible windows of a process, and its splash: a window without a
# caption of its own (the toolkit names it after the program), smaller than
# the screen.
windows() { xdotool search --onlyvisible --pid "$1" '' 2>/dev/null; }
splash_of() {
  local id WIDTH
  for id in $(windows "$1"); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in ''|plnr) ;; *) continue ;; esac
    eval "$(xdotool getwindowgeometry --shell "$id" | grep WIDTH)"
    [ "$WIDTH" -lt 1000 ] && { echo "$id"; return 0; }
  done
  return 1
}
wait_splash() {  # pid
  for _ in $(seq 1 50); do splash_of "$1" && return 0; sleep 0.1; done
  return 1
}
main_shown() { xdotool search --onlyvisible --name '^PLANORA( |$)' >/dev/null 2>&1; }
red_pixels() { convert "$1" -fill black -fuzz 2% +opaque red -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:; }

(cd "$prog" && exec ./plnr) &
pid=$!
start=$(date +%s%N)
s=$(wait_splash $pid) || fail "no splash window"
sleep 0.5
main_shown && fail "the main window shows with the splash"
import -window "$s" "$out/splash.png"
n=$(red_pixels "$out/splash.png")
[ "$n" = 8000 ] || fail "the picture shows $n red pixels, not 100 x 80"
for _ in $(seq 1 100); do main_shown && break; sleep 0.1; done
main_shown || fail "no main window after the splash"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$ms" -ge 2900 ] || fail "the main window came after $ms ms, before the splash's 3000"
windows $pid | grep -qx "$s" && fail "the splash is still shown with the main window"
echo "splash for about $ms ms, then the main window"

(cd "$prog" && exec ./plnr) &
second=$!
wait_splash $second >/dev/null || fail "the second copy shows no splash"
box=
for _ in $(seq 1 100); do
  box=$(xdotool search --onlyvisible --name '^Planora$' 2>/dev/null | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the second copy did not say it is already running"
xdotool windowfocus "$box"; sleep 0.3; xdotool key Return
for _ in $(seq 1 100); do kill -0 $second 2>/dev/null || break; sleep 0.1; done
kill -0 $second 2>/dev/null && { kill $second; fail "the second copy still runs after OK"; }
wait $second || fail "the second copy ended with $?"
echo "second copy: splash, then already running"

w=$(xdotool search --onlyvisible --name '^PLANORA( |$)' | head -1)
xdotool windowfocus "$w"; sleep 0.3; xdotool key alt+f; sleep 0.3; xdotool key x
plnr_ended "File > Exit"

printf '\r\nLine one\r\nLine two\r\nLine three\r\n60000\r\n1\r\n' >"$prog/SPLASH.TXT"
(cd "$prog" && exec ./plnr) &
pid=$!
s=$(wait_splash $pid) || fail "no closable splash"
import -window "$s" "$out/splash_closable.png"
xdotool windowfocus "$s"; sleep 0.3; xdotool key Escape
for _ in $(seq 1 30); do main_shown && break; sleep 0.1; done
main_shown || fail "Esc did not close the closable splash"
w=$(xdotool search --onlyvisible --name '^PLANORA( |$)' | head -1)
xdotool windowfocus "$w"; sleep 0.3; xdotool key alt+f; sleep 0.3; xdotool key x
plnr_ended "File > Exit"
echo "Esc closes a closable splash"
INNER
xvfb_session "$session" "$work/prog" "$work/out"; rc=$?
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
exit $rc
