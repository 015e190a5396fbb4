#!/usr/bin/env bash
# Every dialog of the menus (and the Settings hub's own dialogs) opened by
# keys on a real X display, without a window manager and under openbox and
# metacity. Under each window manager a dialog's client area must be as
# large as without one (the size its template gives: no frame taken out of
# it); every dialog must tell the window manager that it is a dialog, modal,
# transient for the window it serves, and offer no maximising (metacity:
# no minimising either). Each template's controls lie inside its size, so a
# whole client area shows every button.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool xprop xwininfo python3 openbox metacity

python3 - "$here/../../resources" <<'PY' || exit 1
import glob, re, sys
bad = []
for rc in glob.glob(sys.argv[1] + "/*.rc"):
    name = size = None
    for line in open(rc, encoding="cp1252"):
        t = re.sub(r'^((?:[^"#]|"[^"]*")*)#.*', r"\1", line).strip()
        if t.startswith("dialog "):
            name, size = t.split()[1], None
        elif name and (t.startswith("size ") or t.startswith("rect ")):
            v = [int(x) for x in t.split()[1:]]
            size = v[-2:]
        elif t == "end":
            name = None
        elif name and size and re.match(r"(l|r|c)text|groupbox|icon|bitmap|(def)?pushbutton|checkbox|3state|"
                                        r"radiobutton|edit|listbox|combobox|scrollbar|custom", t):
            x, y, cx, cy = (int(n) for n in t[t.rindex('"') + 1:].split()[:4])
            if "pushbutton" in t.split()[0] and (x + cx > size[0] or y + cy > size[1]):
                bad.append(f"{name}: {t}")
if bad:
    print("FAIL: buttons outside their dialog:\n" + "\n".join(bad))
    sys.exit(1)
PY

xvfb_project snapval=12
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
out=$3
plnr_start "$1" "$2"
keyed_section
main=$w
# probe CAPTION OWNER KEYS...: the keys open the dialog captioned CAPTION
# (a pattern), owned by window OWNER; its place, size and what the window
# manager was told go to the list; Esc closes it.
probe() {
  local cap=$1 owner=$2 d=
  shift 2
  xdotool key --delay 80 "$@"
  caption_shown "$cap" 1 || fail "$* opened no $cap"
  d=$(xdotool search --onlyvisible --name "^$cap\$" | head -1)
  sleep 0.4
  local g t
  g=$(xwininfo -id "$d" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
                             /Width:/{w=$2} /Height:/{h=$2} END{print w, h, x, y}')
  t=$(xprop -id "$d" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _NET_WM_STATE _NET_WM_ALLOWED_ACTIONS \
      _NET_FRAME_EXTENTS | tr '\n' ' ')
  printf '%s|%s|%s|%d|%s\n' "$cap" "$g" "$t" "$owner" "$d" >>"$out/dialogs.txt"
  probed=$d
}
closed() {
  # The window manager gives the dialog the focus; on a busy machine that
  # may come well after it shows.
  local d f
  d=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  for _ in $(seq 1 50); do
    f=$(xdotool getwindowfocus 2>/dev/null)
    [ -n "$d" ] && [ "$f" = "$d" ] && break
    sleep 0.1
  done
  xdotool key Escape
  caption_shown "$1" 0 || fail "Esc did not close $1"
}
while IFS=: read -r cap keys; do
  probe "$cap" "$main" $keys
  closed "$cap"
done <<'LIST'
Open Project:alt+f o
Search For Project:alt+f r
Printer Setup:alt+f p
Add Roof Section:alt+a r
Add Skylight:alt+a 2 k
Erase All:alt+e l
Erase Multiple Roof Sections:alt+e m
Project Title:alt+p t
Project Header Values:alt+p h v
Roof Properties for .*:F7
Copy Roof Properties:alt+p c
List Roof Sections:alt+p l
Drawing Options:F5
Help Grid Properties:alt+v g
Import DXF Image:alt+v x
Import Plan Image:alt+v p
Set Working Angle:alt+v k
Reports:alt+o r
Plot Preview .*:ctrl+p
About Planora:alt+h a
LIST
probe Settings "$main" alt+s
hub=$probed
while IFS=: read -r cap key; do
  probe "$cap" "$hub" "$key"
  closed "$cap"
done <<'LIST'
Attach:alt+a
Directories:alt+d
Coordinate Box:alt+c
Dimensions Settings:alt+m
Plotting Settings:alt+l
Notes Settings:alt+n
Ortho:alt+o
Time and Date Settings:alt+t
Repeatable Commands:alt+p
Selection Box Size:alt+b
Snap Value:alt+v
Void/Interior Sizes:alt+i
Horizontal/Vertical Input:alt+h
Popup Toolbars:alt+u
Report Settings:alt+e
Interface Settings:alt+f
Quick Menu:alt+q
Keyboard Shortcuts:alt+y
LIST
closed Settings
kill "$pid" 2>/dev/null
INNER
for wm in none openbox metacity; do
  mkdir -p "$work/out/$wm"
  XVFB_WM=${wm#none} xvfb_session "$session" "$work/prog" "$work/ROOF1" "$work/out/$wm" || exit 1
  rm -rf "$work/ROOF1.DIR"; mkdir -p "$work/ROOF1.DIR"
done

python3 - "$work/out" <<'PY'
import re, sys
def load(wm):
    rows = {}
    for line in open(f"{sys.argv[1]}/{wm}/dialogs.txt"):
        cap, size, props, owner, win = line.rstrip("\n").split("|")
        rows[cap] = (size, props, int(owner))
    return rows
ref = load("none")
faults = []
for wm in ("none", "openbox", "metacity"):
    rows = load(wm)
    if rows.keys() != ref.keys():
        faults.append(f"{wm}: dialogs seen differ: {sorted(set(ref) ^ set(rows))}")
    for cap, (geometry, props, owner) in rows.items():
        where = f"{wm}: {cap}:"
        w, h, x, y = (int(v) for v in geometry.split())
        m = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props)
        fl, fr, ft, fb = (int(v) for v in m.groups()) if m else (0, 0, 0, 0)
        if x - fl < 0 or y - ft < 0 or x + w + fr > 1024 or y + h + fb > 768:
            faults.append(f"{where} not whole on the screen: {w}x{h}+{x}+{y}, frame {fl} {fr} {ft} {fb}")
        # the plot preview is as large as the desktop, frame included
        if cap in ref and not cap.startswith("Plot Preview") and geometry.split()[:2] != ref[cap][0].split()[:2]:
            faults.append(f"{where} client area {w}x{h}, without a window manager {'x'.join(ref[cap][0].split()[:2])}")
        if "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" not in props:
            faults.append(f"{where} not typed as a dialog: {props}")
        if "_NET_WM_STATE_MODAL" not in props:
            faults.append(f"{where} not marked modal")
        if f"window id # {owner:#x}" not in props:
            faults.append(f"{where} not transient for its owner {owner:#x}: {props}")
        if wm != "none" and "MAXIMIZE" in props:
            faults.append(f"{where} offers maximising")
        if wm == "metacity" and "MINIMIZE" in props:
            faults.append(f"{where} offers minimising")
if faults:
    print("FAIL:\n" + "\n".join(faults))
    sys.exit(1)
print(f"{len(ref)} dialogs checked under no window manager, openbox and metacity")
PY
