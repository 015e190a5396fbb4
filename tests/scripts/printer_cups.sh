#!/usr/bin/env bash
# Prints the test page through a real CUPS queue: a private cupsd with a raw
# queue that writes into a file, then the PDF that arrived is read back.
# Skips (exit 77) when cupsd is not installed or cannot start here.
set -u
build=${1:?build folder}
command -v pdftotext >/dev/null || { echo "skipped: needs pdftotext"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/cups.bash"
cups_start
PLNR_CUPS_QUEUE=PlnrQueue PLNR_CUPS_OUTPUT="$cups_dir/out.prn" QT_QPA_PLATFORM=offscreen \
  "$build/tests/test_platform" --gtest_filter='printer_Cups.*' --gtest_also_run_disabled_tests || exit 1
# A report printed on the report printer arrives as one job of its own name.
log="$cups_dir/log/page_log"
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
jobs_before=$(cat "$log" 2>/dev/null | wc -l)
rm -f "$cups_dir/out.prn"
PLNR_CUPS_QUEUE=PlnrQueue QT_QPA_PLATFORM=offscreen \
  "$build/tests/test_estimate" --gtest_filter='PrintTextCups.*' || exit 1
for _ in $(seq 300); do
  [ -s "$cups_dir/out.prn" ] && [ "$(cat "$log" | wc -l)" -gt "$jobs_before" ] && break
  sleep 0.1
done
new=$(tail -n +$((jobs_before + 1)) "$log")
[ "$(printf '%s\n' "$new" | grep -c .)" -eq 1 ] || { echo "expected one new job, the page log has:"; cat "$log"; exit 1; }
printf '%s\n' "$new" | grep -q ' Planora Document ' || { echo "the job is not titled Planora Document: $new"; exit 1; }
head -c 5 "$cups_dir/out.prn" | grep -q '%PDF-' || { echo "no PDF arrived"; exit 1; }
echo "report job: $new"
