#!/usr/bin/env bash
# Installs what is missing, builds the presets and runs every test through ctest: first the
# native tests under AddressSanitizer and UndefinedBehaviorSanitizer (the Wine ones left out),
# then all of them in the native build; last, each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
# A test that needs another build fails here instead of skipping, and no scenario table is
# rewritten to match.
export CALYRA_REQUIRE_BUILT=1
unset SCENARIO_UPDATE
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
log=build/asan/ctest.log
if ctest --preset asan -j "$jobs" -LE wine >"$log" 2>&1; then
    grep -E 'tests passed' "$log"
else
    cat "$log"
    exit 1
fi
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"
# Each fuzz target for a few seconds on its seeds.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
tests/fuzz/run.sh build/fuzz 3
