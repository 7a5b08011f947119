#!/usr/bin/env bash
# Rebuilds the package's four pictures from the current template and simulated machine:
# payload/calyra.bmp and setup/res/logo.bmp are renders of Explorer windows with the template
# in use (tools/pictures.cmd), drawn by Chromium; payload/Folder.ico and the program's icon
# (setup/res/icon*.bin) are drawn by imgenc. The results are committed, so that a build needs
# no browser.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j8 --target webview_cmd imgenc >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
(cd "$work/out" && "$root/build/native/host/webview/machine/webview" machine \
  "$root/tools/pictures.cmd") >"$work/answers"
if grep -q '^error' "$work/answers"; then
  cat "$work/answers" >&2
  exit 1
fi
for f in preview logo; do
  [ -s "$work/out/$f.png" ] || { echo "pictures: no $f.png (is chromium installed?)" >&2; exit 1; }
done
# The preview as drawn; the logo reduced to half its size.
convert "$work/out/preview.png" -depth 8 "ppm:$work/preview.ppm"
convert "$work/out/logo.png" -filter Lanczos -resize '230x215!' -depth 8 "ppm:$work/logo.ppm"
build/native/tools/imgenc "$root" "$work/preview.ppm" "$work/logo.ppm"
