#!/bin/sh
# Runs the corpus through our runner and through Wine's cscript and lists every line where the
# two disagree, with its reason from the table (wine_gaps.txt: "NAME LINES REASON", LINES being
# a line number of the output, a range "3-7" or "*"). An unexplained disagreement fails.
# usage: differential.sh VBS_BINARY CORPUS_DIR TABLE
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$2
table=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
. "$(dirname "$0")/../common/require.sh"
calyra_require wine
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vbs-wine.XXXXXX")
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
trap 'rm -rf "$WINEPREFIX"' EXIT
work=$(mktemp -d "${TMPDIR:-/tmp}/vbs-diff.XXXXXX")
cd "$dir" || exit 2
# The first run sets the prefix up and talks about it; keep that out of the comparison.
printf '' > "$work/empty.vbs"
(cd "$work" && wine cscript //nologo empty.vbs > /dev/null 2>&1)

reason() { # NAME LINE -> the table's reason, or nothing
    awk -v n="$1" -v l="$2" '
        $1 == n {
            split($2, r, "-")
            if ($2 == "*" || $2 == l || (r[2] != "" && l >= r[1] && l <= r[2])) {
                $1 = ""; $2 = ""; sub(/^  */, ""); print; exit
            }
        }' "$table"
}

unexplained=0 compared=0 disagreements=0
for script in *.vbs; do
    name=${script%.vbs}
    if [ -n "$(sed -n "1s/^' args: *//p" "$script")" ]; then
        echo "$name: not compared (runner options)"
        continue
    fi
    argv=$(sed -n "s/^' argv: //p" "$script")
    "$bin" "$script" $argv > "$work/ours" 2>&1
    # A crash of Wine's engine shows as one line instead of its register dump.
    timeout 120 wine cscript //nologo "$script" $argv 2>&1 | tr -d '\r' > "$work/wine.full"
    sed '/^wine: Unhandled/,$d' "$work/wine.full" > "$work/wine"
    grep -q '^wine: Unhandled' "$work/wine.full" && echo "<wine crashed>" >> "$work/wine"
    compared=$((compared + 1))
    n1=$(wc -l < "$work/ours") n2=$(wc -l < "$work/wine")
    n=$((n1 > n2 ? n1 : n2))
    i=1
    while [ "$i" -le "$n" ]; do
        a=$(sed -n "${i}p" "$work/ours") b=$(sed -n "${i}p" "$work/wine")
        if [ "$a" != "$b" ]; then
            disagreements=$((disagreements + 1))
            why=$(reason "$name" "$i")
            if [ -z "$why" ]; then
                why="UNEXPLAINED"
                unexplained=$((unexplained + 1))
            fi
            printf '%s:%s: %s\n    ours: %s\n    wine: %s\n' "$name" "$i" "$why" "$a" "$b"
        fi
        i=$((i + 1))
    done
done
rm -rf "$work"
echo "compared $compared scripts: $disagreements disagreeing lines, $unexplained unexplained"
[ "$unexplained" -eq 0 ]
