#!/usr/bin/env bash
# One door for every file: program code opens, lists, looks at and removes
# files only through the routines of platform/files.cpp, which never follow
# a link out of a folder, never block on a FIFO and never read without
# bound. Anything else calling open, fopen, std::ifstream, opendir, stat,
# lstat or unlink on a path fails here, with the file and line.
# Usage: file_door.sh [BUILD_DIR]; PLNR_SOURCE_DIR names another tree to check.
set -euo pipefail
src=${PLNR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"

# The door itself; the port of a digitizer, a device on purpose; the test
# driver (its own log, the process's threads); the tool that lays out the
# installation medium at build time.
door='^(platform/files\.cpp|platform/serial\.cpp|platform/testdrv\.cpp|install/medium/mkmedium\.cpp)$'

files=$(find platform shell model view edit crickets estimate output import install \
    -name '*.cpp' -o -name '*.h' | sort | grep -Ev "$door")
[ -n "$files" ] || { echo "no program files found under $src"; exit 1; }

# A call on a path: the name alone (not a member, not part of a longer
# name such as fstat or rec_open), then its parenthesis. Comments aside.
hits=$(for f in $files; do
    sed -E 's://.*$::' "$f" | grep -nE '(^|[^A-Za-z0-9_.>:]|std::|[^:]::)(open|fopen|opendir|stat|lstat|unlink)[[:space:]]*\(|ifstream' |
        sed "s|^|$f:|" || true
done)
if [ -n "$hits" ]; then
    echo "file calls outside the door (platform/files.h):"
    printf '%s\n' "$hits"
    exit 1
fi
echo "every file goes through the door"
