#!/usr/bin/env bash
# Installs what is missing, builds, and runs the setup: CalyraSetup.exe in a fresh Wine prefix
# (under Xvfb when there is no display). Shows the progress window (or saves screenshots of it),
# then lists the setup folder and the command that opens it in Explorer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${CALYRA_RUN_INNER:-}" ]; then
    export CALYRA_RUN_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
jobs=$(nproc)
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
exe=$PWD/build/win32/setup/CalyraSetup.exe
out=$PWD/build/run
mkdir -p "$out"


source "$(dirname "$0")/scripts/wine-prefix.sh"
echo "Preparing a fresh Windows prefix ..."
calyra_wine_prefix

echo "Running CalyraSetup.exe ..."
wine "$exe" &
pid=$!
shot=0
while kill -0 $pid 2>/dev/null; do
    sleep 1
    if [ -n "${CALYRA_RUN_INNER:-}" ]; then
        shot=$((shot + 1))
        xwd -root -silent 2>/dev/null | convert xwd:- "$out/progress-$shot.png" 2>/dev/null || true
    fi
done
status=0
wait $pid || status=$?
echo "CalyraSetup.exe ended with exit code $status"

folder="$WINEPREFIX/drive_c/Program Files/Calyras Webview Setup"
echo
echo "Setup folder C:\\Program Files\\Calyras Webview Setup:"
ls -l "$folder"
echo
echo "Explorer was started with:"
ps -eo args | grep -F 'Explorer.exe /n,' | grep -v grep | sort -u | sed 's/^/  /' || echo "  (no Explorer process found)"
[ "$shot" -gt 0 ] && echo && echo "Screenshots of the progress window: $out/progress-*.png"

# The same setup on the simulated Windows ME machine, and the folder it opens.
native=$PWD/build/native
machine_dir=$out/machine
rm -rf "$machine_dir"
echo
echo "The setup on the simulated machine $machine_dir:"
"$native/setup/calyra-setup" --machine "$machine_dir" --exe "$exe" | tee "$out/setup.log"
setup_folder=$(sed -n 's/^explorer: //p' "$out/setup.log")
echo
"$native/host/commands/machine" "$machine_dir" ls "$setup_folder"
if [ -x "$native/host/webview/machine/webview" ] && [ -n "$setup_folder" ]; then
    echo
    echo "Explorer shows $setup_folder:"
    printf 'open %s\ntitle\ntext divBanner\nls\nrender %s\n' "$setup_folder" \
        "$out/setup-page.html" | "$native/host/webview/machine/webview" "$machine_dir" || true
    echo
    echo "The setup page as rendered: $out/setup-page.html"
    [ -f "$out/setup-page.png" ] && echo "and as a picture: $out/setup-page.png"

    # Install from the setup page, then an ordinary folder shows the template.
    echo
    echo "Install, then C:\\My Documents\\Letters with one file selected:"
    {
        printf 'open %s\nanswer No\nclick aInstall\n' "$setup_folder"
        printf 'mkdir C:\\My Documents\\Letters\\Old\n'
        printf 'file "C:\\My Documents\\Letters\\to Sam.txt" Dear Sam,<CRLF>Thank you for the letter.<CRLF>\n'
        printf 'file "C:\\My Documents\\Letters\\notes.txt" Things to do<CRLF>\n'
        printf 'open C:\\My Documents\\Letters\nselect "to Sam.txt"\nwait 1500\n'
        for id in spnIconbanner spnName spnDescription spnProperty spnSize spnAttrib spnExtraProperty; do
            printf 'text %s\n' "$id"
        done
        printf 'attr taTextPreview value\n'
        printf 'errors\nrender %s\n' "$out/template.html"
    } | "$native/host/webview/machine/webview" "$machine_dir" || true
    echo
    echo "The template as rendered: $out/template.html"
    [ -f "$out/template.png" ] && echo "and as a picture: $out/template.png"
fi
exit 0
