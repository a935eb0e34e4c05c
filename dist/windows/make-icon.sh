#!/usr/bin/env bash
# Makes migotek.ico from the desktop icon, dist/org.migotek.Migotek.svg: the
# sizes Windows asks for (16 and 32 in lists and the title bar, 48 on the
# desktop, 256 for large icons). Run again after the SVG changes and commit
# the result: the build takes the .ico as it is, so that it needs no SVG
# renderer (Debian's ImageMagick has none of its own).
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg="$here/../org.migotek.Migotek.svg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngs=()
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$svg"
  pngs+=("$work/$size.png")
done
# No dates in the PNGs: the same SVG gives the same bytes.
convert "${pngs[@]}" -strip -define png:exclude-chunks=date,time "$here/migotek.ico"
identify "$here/migotek.ico"
