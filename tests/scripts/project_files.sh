#!/usr/bin/env bash
# A new project's files as an independent reader sees them: a test run
# creates the project, project_files.py checks every byte that matters.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
build=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
PLNR_PROJECT_OUT=$out "$build/tests/test_project" --gtest_filter='ProjectExport.*' >/dev/null
python3 "$here/project_files.py" "$out/ROOF1.DIR" ROOF1 36 30 0.125
# Save As copies everything but the link file, which takes the new name.
test -f "$out/COPY1.DIR/COPY1.PLK"
test ! -e "$out/COPY1.DIR/ROOF1.PLK"
cmp "$out/ROOF1.DIR/ROOF1.PLK" "$out/COPY1.DIR/COPY1.PLK"
diff -r -x '*.PLK' "$out/ROOF1.DIR" "$out/COPY1.DIR"
echo ok
