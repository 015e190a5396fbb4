#!/usr/bin/env bash
# The store's files as an independent reader sees them: a test run writes
# them, records_layout.py decodes them from the record tables.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
build=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
PLNR_RECORDS_OUT=$out "$build/tests/test_model" --gtest_filter='RecordsExport.*' >/dev/null
python3 "$here/records_layout.py" check "$out"
