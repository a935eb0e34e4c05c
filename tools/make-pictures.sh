#!/bin/sh
# Builds the pictures in dane/ from the SVG sources in art/.
# Needs (Debian): librsvg2-bin, imagemagick, python3, fonts-sil-andika.
# The TGA files are committed, so building the program never needs this.
set -eu
cd "$(dirname "$0")/.."

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# render SRC SIDE OUT
render() {
    rsvg-convert -w "$2" -h "$2" -o "$3" "$1"
}

# Sheets: art/<sheet>/NN-name.svg is cell NN.
cells() {
    mkdir -p "$tmp/$1"
    for f in art/"$1"/*.svg; do
        n=$(basename "$f" .svg)
        n=$(echo "${n%%-*}" | sed 's/^0*\(.\)/\1/')
        render "$f" "$2" "$tmp/$1/$n.png"
    done
}

cells ikonki 128
python3 art/sheet.py dane/ikonki.tga 1024 8 rle "$tmp/ikonki"

cells rybki 512
python3 art/sheet.py dane/rybki.tga 1024 2 rle "$tmp/rybki"

# Four seeds, one to a cell, drawn at a few pixels: bold shapes with an outline.
cells pestki 512
python3 art/sheet.py dane/pestki.tga 1024 2 rle "$tmp/pestki"

# Font: render once to measure, then again with wide glyphs narrowed.
mkdir -p "$tmp/m" "$tmp/fsvg" "$tmp/font"
python3 art/font.py "$tmp/fsvg"
for f in "$tmp"/fsvg/*.svg; do render "$f" 128 "$tmp/m/$(basename "$f" .svg).png"; done
python3 art/font.py "$tmp/fsvg" "$tmp/m"
for f in "$tmp"/fsvg/*.svg; do render "$f" 128 "$tmp/font/$(basename "$f" .svg).png"; done
python3 art/sheet.py dane/font.tga 1024 8 rle "$tmp/font"

# Leaves stay uncompressed (type 2), so both of the loader's paths get used.
for i in 1 2 3 4; do
    mkdir -p "$tmp/lisc$i"
    render "art/lisc$i.svg" 512 "$tmp/lisc$i/0.png"
    python3 art/sheet.py "dane/lisc${i}_bw.tga" 512 1 raw "$tmp/lisc$i"
done

python3 art/check.py dane
