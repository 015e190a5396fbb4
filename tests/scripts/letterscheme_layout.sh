#!/usr/bin/env bash
# Reads letter-scheme files the program wrote with an independent reader
# built from the documented layout: the header of a file made by "create",
# the generated panels of the worked example of a new scheme, and a
# multi-slope scheme's zones and panels.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen PLNR_LTR_OUT=$work "$build/tests/test_estimate" --gtest_also_run_disabled_tests \
    --gtest_filter='LtrFileOut.*' >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }

python3 - "$work" <<'PY'
import os, struct, sys

errors = []
def check(what, got, want):
    if got != want:
        errors.append(f'{what}: got {got!r}, want {want!r}')

def text(b):
    return b.split(b'\0', 1)[0].decode('cp1252')

def header(data):
    h = {}
    (h['type'], desc, h['width'], h['length'], h['tmin'], h['tmax'], h['slope'], h['maxrep'], h['repname'],
     h['sep'], h['valley'], h['hip'], h['seq'], h['minletter'], h['dbl'], h['nspecial'], h['special'],
     h['dblspecial'], h['repspecial'], h['useconst'], h['skipio'], h['const'],
     h['nzones']) = struct.unpack_from('<h26s5fhhhcchcxihcxiiiicxh', data, 0)
    h['desc'] = text(desc)
    return h

work = sys.argv[1]
created = open(os.path.join(work, 'CREATED.L80'), 'rb').read()
check('created size', len(created), 8920)
h = header(created)
want = dict(type=0, desc='New Letter Scheme', width=4.0, length=4.0, tmin=0.0, tmax=2.0, slope=0.125, maxrep=10,
            repname=1, sep=0, valley=b'V', hip=b'H', seq=0, minletter=b'A', dbl=0, nspecial=0, special=b'S',
            dblspecial=0, repspecial=0, useconst=0, skipio=0, const=b'C', nzones=0)
for k, v in want.items():
    check(f'created {k}', h[k], v)

names = sorted(os.listdir(work))
check('upper-case file name', 'WORKED.L80' in names, True)
worked = open(os.path.join(work, 'WORKED.L80'), 'rb').read()
check('worked size', len(worked), 8920 + 36 * 44)
h = header(worked)
check('worked naming', (h['repname'], h['sep']), (2, 2))
n = (len(worked) - 8920) // 36
for i in range(n):
    index, name, suffix, tmin, tmax, fill, slope = struct.unpack_from('<h8s10s4f', worked, 8920 + 36 * i)
    p = i // 4
    check(f'panel {i} index', index, i)
    check(f'panel {i} name', text(name), 'ABCD'[i % 4])
    check(f'panel {i} suffix', text(suffix), f'+{2 * p}' if p else '')
    check(f'panel {i} thicknesses', (tmin, tmax, fill, slope), (0.5 * i, 0.5 * i + 0.5, 2.0 * p, 0.125))

multi = open(os.path.join(work, 'MULTI.L80'), 'rb').read()
check('multi size', len(multi), 8920 + 36 * 7)
h = header(multi)
check('multi type and zones', (h['type'], h['nzones'], h['width'], h['length']), (1, 2, 5.0, 6.0))
for k, want in enumerate([(0.0, 2.0, 'WORKED', 0, 4.0, 4.0), (2.0, 2.0, '', 3, 5.0, 6.0)]):
    tmin, tmax, name, nflat, width, length = struct.unpack_from('<ff256sh2xff', multi, 88 + 276 * k)
    check(f'zone {k}', (tmin, tmax, text(name), nflat, width, length), want)
    check(f'zone {k} size at 268', struct.unpack_from('<ff', multi, 88 + 276 * k + 268), (want[4], want[5]))
for i in range(7):
    index, name, suffix, tmin, tmax, fill, slope = struct.unpack_from('<h8s10s4f', multi, 8920 + 36 * i)
    check(f'multi panel {i}', (index, text(name)), (i, 'ABCD'[i] if i < 4 else 'flat'))
    if i >= 4:
        check(f'flat panel {i}', (tmin, tmax, fill, slope), (2.0, 2.0, 2.0, 0.0))

if errors:
    print('\n'.join(errors[:40]))
    sys.exit(1)
print('letter-scheme files read back as laid out')
PY
