#!/usr/bin/env bash
# Makes the page's icons, icon-192.png and icon-512.png (the sizes a web app
# manifest needs to be installed), from the desktop icon
# dist/org.migotek.Migotek.svg, drawn by Chromium (which tools/web.sh
# installs). Run again after the SVG changes and commit the result.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg="$here/../org.migotek.Migotek.svg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 192 512; do
  printf '<html><body style="margin:0"><img src="file://%s" width="%d" height="%d"></body></html>' \
    "$svg" "$size" "$size" >"$work/icon.html"
  chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars --default-background-color=00000000 \
    --window-size="$size,$size" --screenshot="$work/$size.png" "file://$work/icon.html" >/dev/null 2>&1
  # No dates in the PNGs: the same SVG gives the same bytes.
  convert "$work/$size.png" -strip -define png:exclude-chunks=date,time "$here/icon-$size.png"
done
identify "$here"/icon-*.png
