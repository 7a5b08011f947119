#!/bin/sh
# Runs the folder view template's pure helpers (sizes, attributes, dates, escaping, the text
# preview's cleaning, the patterns of file specifications), taken from
# the template's own text, under our script engine and under Wine's cscript, and compares each run with helpers.expected.
# usage: helpers.sh VBS_BINARY CALYRA_HTT
set -u
bin=$1
htt=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/require.sh"
calyra_require wine
work=$(mktemp -d "${TMPDIR:-/tmp}/template-helpers.XXXXXX")
trap 'rm -rf "$work"' EXIT
{
    printf 'Sub ReportErrors(strModuleName)\n\tIf Err.Number <> 0 Then WScript.Echo "error " & Err.Number & " at " & strModuleName\n\tErr.Clear\nEnd Sub\n'
    tr -d '\r' < "$htt" | awk '
        /^(Function|Sub) (FormatBytes|OneDecimal|GetDandT|GetCreateDandT|DayAndTime|DaysFromToday|FormatAttribs|EscapeHtml|CleanString|FileSpecPattern)\(/ { on = 1 }
        on { print }
        /^End (Function|Sub)/ { on = 0 }'
    cat "$here/helpers.vbs"
} > "$work/helpers.vbs"
status=0
"$bin" "$work/helpers.vbs" > "$work/ours" 2>&1
diff -u "$here/helpers.expected" "$work/ours" || { echo "our engine disagrees"; status=1; }
WINEPREFIX="$work/prefix" WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
(cd "$work" && wine cscript //nologo helpers.vbs 2>/dev/null | tr -d '\r' > wine)
wineserver -w 2>/dev/null
diff -u "$here/helpers.expected" "$work/wine" || { echo "Wine's engine disagrees"; status=1; }
exit $status
