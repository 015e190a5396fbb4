#!/usr/bin/env bash
# Prints the test page through a real CUPS queue: a private cupsd with a raw
# queue that writes into a file, then the PDF that arrived is read back.
# Skips (exit 77) when cupsd is not installed or cannot start here.
set -u
build=${1:?build folder}
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || { echo "skipped: needs cupsd and lpadmin"; exit 77; }
command -v pdftotext >/dev/null || { echo "skipped: needs pdftotext"; exit 77; }
work=$(mktemp -d /tmp/plnr-cups-XXXXXX)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work"/{spool,cache,state,tmp,log,bin/backend}
# A backend of our own that puts each job's bytes into the file its queue names.
for d in filter daemon notifier cgi-bin monitor driver; do
  [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$work/bin/$d"
done
cat > "$work/bin/backend/capture" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "File capture"'; exit 0; }
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
BACKEND
chmod 0700 "$work/bin/backend/capture"
cat > "$work/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat > "$work/cups-files.conf" <<CONF
ServerRoot $work
ServerBin $work/bin
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
CONF
cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
pid=$!
export CUPS_SERVER="$work/cups.sock"
for _ in $(seq 50); do [ -S "$work/cups.sock" ] && break; sleep 0.1; done
if ! [ -S "$work/cups.sock" ] || ! lpadmin -p PlnrQueue -E -v "capture:$work/out.prn" -m raw >/dev/null 2>&1; then
  echo "skipped: cupsd does not start here"; cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null; exit 77
fi
lpadmin -d PlnrQueue >/dev/null 2>&1
PLNR_CUPS_QUEUE=PlnrQueue PLNR_CUPS_OUTPUT="$work/out.prn" QT_QPA_PLATFORM=offscreen \
  "$build/tests/test_platform" --gtest_filter='printer_Cups.*' --gtest_also_run_disabled_tests || exit 1
