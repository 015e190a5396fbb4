# A private print server for the tests: cupsd on a socket of its own with
# the raw queue "PlnrQueue" (the default), whose backend writes each job's
# bytes into "$cups_dir/out.prn". Sourced by a test; cups_start sets cups_dir,
# cups_pid and CUPS_SERVER and stops the server at exit (cups_stop), and
# ends the test as skipped (77) when the server cannot run here.
cups_stop() {
  [ -n "${cups_pid:-}" ] && kill "$cups_pid" 2>/dev/null
  wait "${cups_pid:-}" 2>/dev/null
  rm -rf "$cups_dir"
}
cups_start() {
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || { echo "skipped: needs cupsd and lpadmin"; exit 77; }
cups_dir=$(mktemp -d /tmp/plnr-cups-XXXXXX)
cups_pid=""
trap cups_stop EXIT
mkdir -p "$cups_dir"/{spool,cache,state,tmp,log,bin/backend}
# A backend of our own that puts each job's bytes into the file its queue names.
for d in filter daemon notifier cgi-bin monitor driver; do
  [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$cups_dir/bin/$d"
done
cat > "$cups_dir/bin/backend/capture" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "File capture"'; exit 0; }
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
BACKEND
chmod 0700 "$cups_dir/bin/backend/capture"
cat > "$cups_dir/cupsd.conf" <<CONF
Listen $cups_dir/cups.sock
LogLevel warn
WebInterface No
DirtyCleanInterval 0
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
cat > "$cups_dir/cups-files.conf" <<CONF
ServerRoot $cups_dir
ServerBin $cups_dir/bin
RequestRoot $cups_dir/spool
CacheDir $cups_dir/cache
StateDir $cups_dir/state
TempDir $cups_dir/tmp
ErrorLog $cups_dir/log/error_log
AccessLog $cups_dir/log/access_log
PageLog $cups_dir/log/page_log
CONF
cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" >"$cups_dir/log/cupsd.out" 2>&1 &
cups_pid=$!
export CUPS_SERVER="$cups_dir/cups.sock"
for _ in $(seq 50); do [ -S "$cups_dir/cups.sock" ] && break; sleep 0.1; done
if ! [ -S "$cups_dir/cups.sock" ] || ! lpadmin -p PlnrQueue -E -v "capture:$cups_dir/out.prn" -m raw >/dev/null 2>&1; then
  echo "skipped: cupsd does not start here"; cat "$cups_dir/log/cupsd.out" "$cups_dir/log/error_log" 2>/dev/null; exit 77
fi
lpadmin -d PlnrQueue >/dev/null 2>&1
}
