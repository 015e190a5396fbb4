#!/usr/bin/env bash
# Reads a freshly created "MATERIAL.M80" with an independent reader built
# from the documented record layout, and checks the exported "MATERIAL.TXT"
# with Python's csv reader: CR LF line ends and eight fields on every line.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/default" "$work/export"

QT_QPA_PLATFORM=offscreen PLNR_MATERIALS_OUT=$work "$build/tests/test_estimate" --gtest_also_run_disabled_tests \
    --gtest_filter='MatFileOut.*' >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }

python3 - "$work/default/MATERIAL.M80" "$work/export/MATERIAL.TXT" <<'PY'
import csv, io, struct, sys

errors = []
def check(what, got, want):
    if got != want:
        errors.append(f'{what}: got {got!r}, want {want!r}')

data = open(sys.argv[1], 'rb').read()
check('file size', len(data), 4848)
index, number, name, sub, unit, r1, r2, r3, bundle, count = struct.unpack_from('<hh26sccfffhh', data, 0)
check('record index', index, 0)
check('material number', number, 0)
check('name', name.split(b'\0', 1)[0], b'Default Material')
check('name padding', name[16:], b'\0' * 10)
check('sub type', sub, b'T')
check('unit', unit, b'B')
check('reals', (r1, r2, r3), (1.0, 0.0, 0.0))
check('bundle', bundle, 1)
check('entries', count, 0)
check('entry bytes', data[48:], b'\0' * 4800)

text = open(sys.argv[2], 'rb').read()
lines = text.split(b'\r\n')
check('last line end', lines[-1], b'')
check('bare line feeds', text.replace(b'\r\n', b'').count(b'\n'), 0)
rows = list(csv.reader(io.StringIO(text.decode('cp1252'), newline='')))
check('lines', len(rows), 8)
for n, row in enumerate(rows, 1):
    check(f'fields of line {n}', len(row), 8)
check('first material', rows[0][:3], ['M', 'Tapered 2 in', 'T'])
check('fill entry', rows[5], ['F', '0.5000', 'N', '2.2500', '0.0000', '6', '10.0000', 'half inch'])

if errors:
    print('\n'.join(errors))
    sys.exit(1)
print('MATERIAL.M80 and MATERIAL.TXT read back as laid out')
PY
