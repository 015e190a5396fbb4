#!/usr/bin/env bash
# The DXF export's golden files, and the whole plot's, load in an
# independent reader (ezdxf's recovering loader) with the same entities,
# layers and coordinates.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
py=/usr/bin/python3
if ! "$py" -c 'import ezdxf' 2>/dev/null; then
    echo "skipped: python3-ezdxf is not installed"
    exit 77
fi
"$py" "$src/tests/scripts/dxfout_ezdxf.py" "$src/tests/fixtures/dxfout"
exec "$py" "$src/tests/scripts/plotdriver_ezdxf.py" "$src/tests/fixtures/plot/fixture.dxf"
