#!/usr/bin/env bash
# repro_build.sh SOURCE_DIR: builds CalyraSetup.exe twice from the same sources, in two fresh
# build folders, and checks that the two executables are byte for byte the same.
set -euo pipefail
src=$1
work=$(mktemp -d /tmp/calyra-repro.XXXXXX)
trap 'rm -rf "$work"' EXIT
for build in first second; do
    cmake -S "$src" -B "$work/$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
    cmake --build "$work/$build" --target CalyraSetup -j 4 >/dev/null
done
if ! cmp "$work/first/setup/CalyraSetup.exe" "$work/second/setup/CalyraSetup.exe"; then
    cmp -l "$work/first/setup/CalyraSetup.exe" "$work/second/setup/CalyraSetup.exe" | head >&2
    exit 1
fi
echo "ok: $(stat -c %s "$work/first/setup/CalyraSetup.exe") bytes, the same twice"
