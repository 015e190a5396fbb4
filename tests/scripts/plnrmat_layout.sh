#!/usr/bin/env bash
# Reads a freshly written "PLNR.MAT" with an independent reader built from
# the documented record layouts and checks its defaults.
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/prog
mkdir "$out"

PLNR_PLNRMAT_OUT=$out "$build/tests/test_estimate" --gtest_filter='PlnrMat.FirstStartWritesDefaults' >"$work/log" 2>&1 ||
    { cat "$work/log"; exit 1; }

python3 - "$out/PLNR.MAT" <<'PY'
import struct, sys

data = open(sys.argv[1], 'rb').read()
pos = 0

def take(fmt):
    global pos
    size = struct.calcsize(fmt)
    assert pos + size <= len(data), f'file ends at {len(data)}, wanted {size} bytes at {pos}'
    values = struct.unpack_from(fmt, data, pos)
    pos += size
    return values

def text(raw):
    return raw.split(b'\0', 1)[0].decode('cp1252')

errors = []
def check(what, got, want):
    if got != want:
        errors.append(f'{what}: got {got!r}, want {want!r}')

check('file size', len(data), 2246)
(version,) = take('<i')
check('version', version, 1)

# Item: int16 id, char[51] name, char[51] abbreviation, int16 kind, 2 bytes padding, int32 colour.
(ni,) = take('<i')
check('user-defined items', ni, 0)
for _ in range(max(ni, 0)):
    take('<h51s51sh2xi')

# Edge type: int16 id, char[51] name, char[51] abbreviation, int32 colour.
(nt,) = take('<i')
edgetypes = [take('<h51s51si') for _ in range(nt)]
check('edge types', [(i, text(n), text(a), c) for i, n, a, c in edgetypes],
      [(i, n, n, 7) for i, n in enumerate(['Gravel Stop', 'Parapet', 'Wall', 'Gutter', 'Metal Edge',
                                           'Expansion Joint'])])

# Edge property and material: int16 id, char[52] name.
def named_list(what, names):
    (n,) = take('<i')
    recs = [take('<h52s') for _ in range(n)]
    check(what, [(i, text(s)) for i, s in recs], list(enumerate(names)))

named_list('edge properties', ['Coping Cover', 'Reglet', 'Term Bar', 'Cant', 'Tapered Edge', 'Wood Blocking',
                               'Counter Flashing'])
named_list('system materials', ['Default'])
named_list('deck materials', ['Steel', 'Concrete', 'Light Weight Concrete', 'Wood', 'Gypsum', 'Unknown'])
named_list('substrate materials', ['Type X Gypsum', 'Gypsum', 'Dens-Deck', 'Perlite', 'Base Sheet'])
named_list('insulation materials', ['Iso (20 psi)', 'Iso (25 psi)', 'Perlite', 'Fibreboard', 'Extruded',
                                    'EPS (1 lbs nom)', 'EPS (1.25 lbs nom)', 'EPS (1.35 lbs nom)',
                                    'EPS (1.5 lbs nom)', 'OSB Board'])
check('bytes after the last list', len(data) - pos, 0)

if errors:
    print('\n'.join(errors))
    sys.exit(1)
print('PLNR.MAT layout ok')
PY
