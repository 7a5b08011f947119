#!/bin/sh
# Runs every fuzz target of the fuzz preset's build for a few seconds on its seeds, so that
# none rots; a crash, a leak, a hang or a sanitizer report fails the run, and the input that
# did it is kept in BUILD-DIR/fuzz-findings.
#   tests/fuzz/run.sh [BUILD-DIR] [SECONDS-EACH]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/fuzz}
seconds=${2:-3}
findings=$build/fuzz-findings
mkdir -p "$findings"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() {
    exe=$build/tests/$1
    name=$(basename "$1")
    shift
    mkdir "$out/$name"
    if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" "$out/$name" "$@" >"$out/$name.log" 2>&1; then
        cat "$out/$name.log"
        echo "fuzz: $name failed" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log")
    echo "fuzz: $name: $runs inputs in ${seconds}s"
}

run fuzz/regfile_fuzz tests/fuzz/seeds/regfile
run fuzz/shelllink_fuzz tests/pages/data
run fuzz/html_fuzz tests/webview/scenarios/pages payload
run fuzz/css_fuzz tests/webview/scenarios/pages
run fuzz/regexp_fuzz tests/fuzz/seeds/regexp
run fuzz/zip_fuzz tests/webview/data
run fuzz/cab_fuzz tests/fuzz/seeds/cab tests/pages/data
run fuzz/commands_fuzz tests/webview/scenarios
run vbs/fuzz/vbs_fuzz tests/vbs/fuzz/corpus tests/vbs/corpus bench/vbs/scripts
