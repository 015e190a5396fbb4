#!/usr/bin/env bash
# Save Project and Backup Project on a real X display with real keys, plnr
# running under strace:
# - File > Save Project flushes every file of the project folder and the
#   folder itself (fsync or fdatasync on each, seen after the command);
# - File > Backup Project asks in a box titled "Backup Project"; Enter
#   answers OK, and the copy in the backup folder equals the project.
set -u
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xvfb.bash"
xvfb_need Xvfb xdotool strace diff
xvfb_work
mkdir -p "$work/BACKUP" "$work/ROOF1.DIR"
xvfb_progdir "$work/prog" "$build/bin/plnr" "kvbkup=$work/BACKUP"
export LOG=$work/strace.log MARK=$work/mark
cat >"$session" <<'INNER'
set -u
. "$XVFB_LIB"
# The leak check of a sanitizer build cannot run under a tracer.
PLNR_WRAP="env ASAN_OPTIONS=detect_leaks=0 strace -f -y -e trace=fsync,fdatasync -o $LOG" plnr_start "$1" "$2"
sleep 1
wc -l <"$LOG" >"$MARK"
step alt+f; step s                # File > Save Project
sleep 1
wc -l <"$LOG" >>"$MARK"
step alt+f; step b                # File > Backup Project...
xdotool search --onlyvisible --name '^Backup Project$' >/dev/null 2>&1 || fail "no Backup Project box"
step Return
sleep 1
xdotool search --onlyvisible --name '^Backup Project$' >/dev/null 2>&1 && fail "the Backup Project box stayed"
step alt+f; step x
plnr_ended "File > Exit"
INNER
xvfb_session "$session" "$work/prog" "$work/ROOF1" || exit 1
status=0
from=$(sed -n 1p "$work/mark") to=$(sed -n 2p "$work/mark")
saved=$(sed -n "$((from + 1)),${to}p" "$LOG")
folder=$(cd "$work/ROOF1.DIR" && pwd -P)
for f in "$folder"/* "$folder"; do
  [ "${f##*/}" = PROJECT.LOK ] && continue
  grep -qE "(fsync|fdatasync)\([0-9]+<$f>\) += 0" <<<"$saved" ||
    { echo "FAIL: Save did not flush $f"; status=1; }
done
[ -n "$(ls "$folder")" ] || { echo "FAIL: the project folder is empty"; status=1; }
# The lock inside an open project is no part of it.
diff -r -x PROJECT.LOK "$work/ROOF1.DIR" "$work/BACKUP/ROOF1.DIR" || { echo "FAIL: the backup differs"; status=1; }
exit $status
