#!/usr/bin/env bash
# The installer on a real X display: started from a copy of the staged
# medium without a product file, or naming an unknown product, it shows only
# "ERROR: Product information not found." titled "Install", and Enter ends
# it with exit code 0. Then the overwrite question is answered with real
# keys (Alt+A Yes to All, Esc No) by the installer tests, a Custom install
# is walked through every page by keys, and the folder browser is descended
# by Enter and left by Esc. Last the wizard runs: a screenshot shows the maximised frame with its tiled background,
# the status panel at the top left and the Welcome page centred; Enter goes
# to the Search page, Alt+B back to Welcome, Esc ends the installer with
# nothing written to its home. A second copy started meanwhile only says
# that the installation is already running.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import convert
xvfb_work
cp -r "$build/medium" "$work/medium"
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
medium=$1 tests=$2
refused() {  # what the product file holds ("" for none)
  rm -f "$medium/PRODUCT.TXT"
  [ -n "$1" ] && printf '%s\r\n' "$1" >"$medium/PRODUCT.TXT"
  (cd "$medium" && exec ./install) &
  pid=$!
  box=
  for _ in $(seq 1 100); do
    box=$(xdotool search --name '^Install$' 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box titled Install (product '$1')"
  xdotool search --name 'PLANORA INSTALL' >/dev/null 2>&1 && fail "a frame was shown"
  xdotool windowfocus "$box"; sleep 0.3; xdotool key Return
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "install still running after OK"
  wait "$pid"; rc=$?
  [ $rc -eq 0 ] || fail "install exited with $rc (product '$1')"
  pid=
}
refused ""
refused "Elsewhere"
# Each in a process of its own, so that no window of one is left for the next.
for t in InstallCopy.RealDisplayConfirmKeys InstallRun.RealDisplayKeysThroughEveryPage \
         InstallBrowser.RealDisplayKeys; do
  (cd "$tests" && QT_QPA_PLATFORM=xcb PLNR_REAL_KEYS=1 ./test_install --gtest_filter="$t" 2>&1) >"$out/$t.log"
  [ $? -eq 0 ] || { grep -A4 Failure "$out/$t.log" | head -40; fail "real keys: $t"; }
done

page() {  # waits for a page other than $1; sets p
  p=
  for _ in $(seq 1 100); do
    p=$(xdotool search --name '^Planora Installation$' 2>/dev/null | head -1)
    [ -n "$p" ] && [ "$p" != "$1" ] && break
    p=; sleep 0.1
  done
  [ -n "$p" ] || fail "no page after $1"
}
printf 'Planora\r\n' >"$medium/PRODUCT.TXT"
(cd "$medium" && exec ./install) &
pid=$!
page none; welcome=$p
sleep 1
frame=$(xdotool search --name '^PLANORA INSTALL$' | head -1)
[ -n "$frame" ] || fail "no frame window"
eval "$(xdotool getwindowgeometry --shell "$frame")"
[ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || fail "frame ${WIDTH}x${HEIGHT}, not the whole screen"
eval "$(xdotool getwindowgeometry --shell "$welcome")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
[ $((cx - 512)) -le 20 ] && [ $((512 - cx)) -le 20 ] && [ $((cy - 384)) -le 30 ] && [ $((384 - cy)) -le 30 ] \
  || fail "page not centred: centre $cx,$cy"
import -window root "$out/wizard.png"
pixel() { convert "$out/wizard.png" -format "%[pixel:p{$1,$2}]" info:; }
# The panel's grey right of its texts, the logo's frame at its left, and
# the tiled background far from both.
case "$(pixel 560 80)" in *192,192,192*|*silver*) ;; *) fail "no grey panel at the top left: $(pixel 560 80)";; esac
case "$(pixel 10 10)" in *192,192,192*|*silver*) ;; *) fail "no logo frame at 10,10: $(pixel 10 10)";; esac
[ "$(pixel 1000 740)" = "$(pixel 900 665)" ] || fail "background not tiled in steps of 100 x 75"
# A second copy meanwhile shows only its message, and OK ends it with 0.
(cd "$medium" && exec ./install) &
second=$!
box=
for _ in $(seq 1 100); do
  for w in $(xdotool search --name '^Planora Installation$' 2>/dev/null); do
    [ "$w" != "$welcome" ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the second copy showed no message"
xdotool windowfocus "$box"; sleep 0.3; xdotool key Return
for _ in $(seq 1 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && { kill "$second"; fail "second copy still running after OK"; }
wait "$second" || fail "second copy did not exit with 0"
[ "$(xdotool search --name '^PLANORA INSTALL$' | wc -l)" -eq 1 ] || fail "not exactly one frame"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended"
xdotool windowfocus "$welcome"; sleep 0.3; xdotool key Return
page "$welcome"; search=$p
xdotool windowfocus "$search"; sleep 0.3; xdotool key alt+b
page "$search"; back=$p
xdotool windowfocus "$back"; sleep 0.3; xdotool key Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "install still running after Esc"
wait "$pid"; rc=$?; pid=
[ $rc -eq 0 ] || fail "install exited with $rc after Esc"
[ -z "$(ls -A "$HOME")" ] || fail "something was written to the home folder"
echo "refused with exit 0; overwrite question answered by keys; wizard shown and cancelled"
INNER
mkdir -p "$work/home" "$work/out"
HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work \
  out=$work/out xvfb_session "$session" "$work/medium" "$build/tests"
