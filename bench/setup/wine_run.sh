#!/usr/bin/env bash
# wine_run.sh BENCH EXE [EXTRACT_EXE]: runs the setup benchmarks, the Wine ones in a fresh stock
# prefix under Xvfb. EXTRACT_EXE (wine_extract.exe) defaults to the one built beside EXE.
set -euo pipefail
bench=$1 exe=$2 extract=${3:-$(dirname "$2")/wine_extract.exe}
if [ -z "${WINE_BENCH_INNER:-}" ]; then
    export WINE_BENCH_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source "$(dirname "$0")/../../scripts/wine-prefix.sh"
export CALYRA_SETUP_EXE=$exe CALYRA_EXTRACT_EXE=$extract
calyra_wine_prefix
"$bench"
