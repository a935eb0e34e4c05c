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

# The picture on the installer's first and last pages (164 x 314, as NSIS
# shows it), made from the largest icon on a sky like the toy's: a plain
# 24-bit bitmap, which is all NSIS takes.
convert -size 164x314 gradient:'#bfe3ff'-'#3f8fd8' \
  \( "$here/migotek.ico[3]" -resize 136x136 \) -gravity north -geometry +0+70 -composite \
  -strip -type TrueColor BMP3:"$here/installer-side.bmp"
identify "$here/installer-side.bmp"
