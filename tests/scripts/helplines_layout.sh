#!/usr/bin/env bash
# The help-line file as an independent reader sees it: a test run saves two
# lines and then none, and Python's struct reads the records.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
PLNR_HELPLINES_OUT=$out "$build/tests/test_view" \
    --gtest_filter='Helplines.SaveWritesNewestFirstAndAnEmptyListAnEmptyFile' >/dev/null
python3 - "$out" <<'PY'
import os, struct, sys
out = sys.argv[1]
two = open(os.path.join(out, "TWO.E80"), "rb").read()
assert len(two) == 80, len(two)
recs = [struct.unpack_from("<i4x4d", two, off) for off in range(0, len(two), 40)]
# newest first: (300, 50) at 90 degrees, then (100, 100) at 0 degrees
assert recs[0] == (1, 300.0, 50.0, 300.0, 0.0), recs[0]
assert recs[1] == (0, 100.0, 100.0, 0.0, 100.0), recs[1]
assert os.path.getsize(os.path.join(out, "EMPTY.E80")) == 0
print("ok")
PY
