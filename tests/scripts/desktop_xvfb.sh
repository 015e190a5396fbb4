#!/usr/bin/env bash
# The desktop's own behaviours on a real X display without a window
# manager, with real keys, clicks and wheel notches:
# - F1 in Notes Settings after Tab, Tab (the focus on a button) opens help;
# - the help window opens clear of the main window's menu bar and toolbar;
# - tabbing onto a button of Project Title shows the focus on it;
# - F10 then S opens the Setup menu (M then runs Materials);
# - F1 while the Format list of Setup Digitizer is dropped down, and F1 in
#   the strip Add Roof Section shows for a typed length, each open a help
#   page of their own (not the page shown before, nor the contents);
# - keys typed at once after Alt+A R reach AddRoofDlg: the section is named
#   by them;
# - a wheel notch over the drawing scrolls it by the scroll bar's line step;
# - under a modal dialog the main window's scroll bar and menu bar keep their
#   look, and clicks on them open and scroll nothing.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool import compare
xvfb_project
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
eval "$(xdotool getwindowgeometry --shell "$w")"
MX=$X; MY=$Y

# F1 after Tab, Tab in a dialog of the settings hub
step alt+s
[ -n "$(shown Settings)" ] || fail "Alt+S opened no Settings"
step alt+n
[ -n "$(shown 'Notes Settings')" ] || fail "no Notes Settings"
step Tab; step Tab
step F1; sleep 0.5
help=$(shown 'Planora Help')
[ -n "$help" ] || fail "F1 after Tab, Tab in Notes Settings opened no help"
# clear of the menu bar and of the toolbar on the left (both about 50 pixels)
eval "$(xdotool getwindowgeometry --shell "$help")"
[ "$Y" -ge $((MY + 50)) ] || fail "the help window at y $Y covers the main window's menu bar (main at $MY)"
[ "$X" -ge $((MX + 75)) ] || fail "the help window at x $X covers the main window's toolbar (main at $MX)"
[ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] || fail "the help window leaves the screen"
# whether window $1 has the keyboard focus (up to 3 s)
focused() {
  for _ in $(seq 1 30); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
# the page the help window shows, below its buttons
helpshot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$help")"
  settled_shot "$1" "${WIDTH}x$((HEIGHT - 60))+$X+$((Y + 50))"
}
helpshot help_notes
xdotool windowfocus "$help" 2>/dev/null; sleep 0.5
step alt+c
helpshot help_contents
same help_notes help_contents && fail "F1 in Notes Settings opened the contents"
xdotool windowfocus "$(shown 'Notes Settings')" 2>/dev/null; sleep 0.5
step Escape; step Escape
[ -z "$(shown Settings)" ] || fail "Esc did not close Settings"

# the focus shown on a button of Project Title
xdotool windowfocus "$w" 2>/dev/null; sleep 0.3
step alt+p t
title=$(shown 'Project Title')
[ -n "$title" ] || fail "no Project Title"
winshot() { import -window "$title" "$out/$1.png"; }
winshot before
step shift+Tab; step shift+Tab          # from the scale box back to Cancel, then Print
winshot after
[ "$(compare -metric AE "$out/before.png" "$out/after.png" null: 2>&1)" != "0" ] ||
  fail "tabbing onto the buttons of Project Title shows no focus"
step Escape
[ -z "$(shown 'Project Title')" ] || fail "Esc did not close Project Title"

# F10, then S: the Setup menu; M runs Materials
xdotool windowfocus "$w" 2>/dev/null; sleep 0.3
step F10; step s; step m
mats=$(shown 'Setup Materials')
[ -n "$mats" ] || fail "F10 then S did not open the Setup menu"
step Escape
[ -z "$(shown 'Setup Materials')" ] || fail "Esc did not close Setup Materials"

# F1 with the Format list of Setup Digitizer dropped down
xdotool windowfocus "$w" 2>/dev/null; sleep 0.3
step F10; step s; step d
dig=$(shown 'Setup Digitizer')
[ -n "$dig" ] || fail "no Setup Digitizer"
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort | tr '\n' ' '; }
closed=$(windows)
step alt+f; step alt+Down
[ "$(windows)" != "$closed" ] || fail "Alt+Down did not drop the Format list down"
step F1
focused "$help" || fail "F1 with the Format list dropped down did not bring up the help window"
helpshot help_dig
same help_contents help_dig && fail "F1 with the Format list dropped down opened no help page of its own"
[ "$(windows)" = "$closed" ] || fail "the Format list stayed dropped down over the help"
xdotool windowfocus "$dig" 2>/dev/null; sleep 0.5
step Escape
[ -z "$(shown 'Setup Digitizer')" ] || fail "Esc did not close Setup Digitizer"

# keys typed at once after Alt+A R reach AddRoofDlg
xdotool windowfocus "$w" 2>/dev/null; sleep 0.3
xdotool key alt+a r; xdotool type --delay 0 zed; xdotool key Return
for _ in $(seq 1 50); do [ -n "$(shown 'Roof Properties for Regular Section: ZED')" ] && break; sleep 0.1; done
[ -n "$(shown 'Roof Properties for Regular Section: ZED')" ] || fail "the keys typed after Alt+A R did not name the section"
step Return
xdotool mousemove --window "$w" 300 300; sleep 0.3; xdotool click 1; sleep 0.5
# F1 in the strip that asks for the length: the help of Add Roof Section
before=$(windows)
step r
strip=$(for x in $(windows); do case " $before " in *" $x "*) ;; *) echo "$x" ;; esac; done | head -1)
[ -n "$strip" ] || fail "R opened no strip"
step F1
focused "$help" || fail "F1 in the strip of Add Roof Section did not bring up the help window"
helpshot help_strip
{ same help_dig help_strip || same help_contents help_strip; } &&
  fail "F1 in the strip of Add Roof Section opened no help page of its own"
xdotool windowfocus "$strip" 2>/dev/null; sleep 0.5
typed 80; step Return
step u; typed 40; step Return
xdotool mousemove --window "$w" 600 500; sleep 0.3
xdotool click 3; sleep 0.5; step Return
step F6                                 # zoom on the section: room to scroll

# a wheel notch scrolls by the scroll bar's line step, one step as the Down
# key takes it (a held click on the bar's arrow repeats as the load
# decides), from the same view (Zoom Current, F6, brings it back each time)
area=700x500+80+60
scene() { settled_shot "$1" "$area"; }
differ() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)" != "0" ]; }
eval "$(xdotool getwindowgeometry --shell "$w")"
arrow() {  # the vertical bar's down arrow, at its foot
  local y=$((HEIGHT - 54))
  xdotool mousemove --window "$w" $((WIDTH - 9)) $y; sleep 0.3
  xdotool click 1; sleep 0.8
  xdotool mousemove --window "$w" 400 300; sleep 0.5
}
wheel() { xdotool mousemove --window "$w" 400 300; sleep 0.3; xdotool click "$1"; sleep 0.8; }
step F6; scene start
wheel 5; scene wheeldown
step F6; scene again
differ start again && fail "Zoom Current did not bring the same view back"
differ start wheeldown || fail "the wheel did not scroll the drawing"
step F6; step Down; scene linedown
differ start linedown || fail "the Down key did not scroll the drawing"
differ wheeldown linedown && fail "a wheel notch did not scroll by the scroll bar's line step"
# and the other way: a notch up shows what was above
step F6; wheel 4; scene wheelup
differ start wheelup || fail "the wheel up did not scroll the drawing"
differ wheeldown wheelup || fail "the wheel up scrolled as the wheel down"

# Project Title over the main window: its vertical bar and menu bar look as
# before, a click on the bar's arrow scrolls nothing, one on File opens no
# menu; after the dialog the view is where it was.
xdotool key shift+ctrl 2>/dev/null
bar=16x300+$((X + WIDTH - 17))+$((Y + 100))
menu=300x20+$X+$Y
step F6; scene still; settled_shot bar_before "$bar"; settled_shot menu_before "$menu"
xdotool windowfocus "$w" 2>/dev/null; sleep 0.3
step alt+p t
title=$(shown 'Project Title')
[ -n "$title" ] || fail "no Project Title over the main window"
settled_shot bar_modal "$bar"; settled_shot menu_modal "$menu"
same bar_before bar_modal || fail "the main window's scroll bar changed its look under Project Title"
same menu_before menu_modal || fail "the main window's menu bar changed its look under Project Title"
before=$(windows)
arrow down
xdotool mousemove --window "$w" 20 10; sleep 0.3; xdotool click 1; sleep 0.8
[ "$(windows)" = "$before" ] || fail "a click on File under Project Title opened a window"
[ -n "$(shown 'Project Title')" ] || fail "a click on the main window closed Project Title"
xdotool windowfocus "$title" 2>/dev/null; sleep 0.5
step Escape
[ -z "$(shown 'Project Title')" ] || fail "Esc did not close Project Title"
scene after_modal
same still after_modal || fail "a click on the scroll bar under Project Title scrolled the drawing"
step alt+f; step x
for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; [ -n "$(shown 'Planora')" ] && step Return; sleep 0.2; done
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out" || {
  [ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
  exit 1
}
[ -n "${PLNR_KEEP_SHOTS:-}" ] && cp "$work/out"/*.png "$PLNR_KEEP_SHOTS"/
exit 0
