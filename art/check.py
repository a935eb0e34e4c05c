#!/usr/bin/env python3
"""Check the headers and cell contents of the generated pictures.

usage: check.py DANE_DIR
Decodes each TGA the way the game's loader does (data at offset 18, rows in
file order) and checks that the cells the program draws hold a picture.
"""
import os
import struct
import sys

ICON_CELLS = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19,
              20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 54, 55, 56, 57, 58,
              59, 61, 62, 63]


def load(path):
    d = open(path, "rb").read()
    idlen, cmtype, typ = d[0], d[1], d[2]
    w, h, bpp, desc = struct.unpack("<HHBB", d[12:18])
    assert idlen == 0 and cmtype == 0, path + ": image ID or colour map present"
    assert typ in (2, 10) and bpp == 32, path + ": want type 2/10, 32 bit"
    assert desc & 0x30 == 0, path + ": origin must be bottom-left"
    n = w * h
    pos, px = 18, bytearray()
    if typ == 2:
        px = d[pos:pos + n * 4]
        pos += n * 4
    else:
        while len(px) < n * 4:
            hd = d[pos]
            pos += 1
            if hd >= 128:
                px += d[pos:pos + 4] * (hd - 127)
                pos += 4
            else:
                px += d[pos:pos + 4 * (hd + 1)]
                pos += 4 * (hd + 1)
        assert len(px) == n * 4, path + ": packets run past the end"
    assert len(px) == n * 4 and pos == len(d), path + ": wrong data length"
    return typ, w, h, bpp, desc, px


def opaque(px, w, grid, k):
    """Pixels with alpha > 128 in cell k (row k div grid from the TOP)."""
    c = w // grid
    x0 = (k % grid) * c
    y_top = (k // grid) * c
    cnt = 0
    black = 0
    for yy in range(y_top, y_top + c):
        fy = w - 1 - yy               # file row: bottom row first
        for x in range(x0, x0 + c):
            i = (fy * w + x) * 4
            if px[i + 3] > 128:
                cnt += 1
            elif px[i + 3] == 0 and px[i] + px[i + 1] + px[i + 2] < 30:
                black += 1
    return cnt, black


def main():
    dane = sys.argv[1]
    ok = True
    for name, grid, need, empty in [
            ("font.tga", 8, range(63), [63]),
            ("ikonki.tga", 8, ICON_CELLS, []),
            ("rybki.tga", 2, range(4), []),
            ("pestki.tga", 2, range(4), []),
            ("lisc1_bw.tga", 1, [0], []), ("lisc2_bw.tga", 1, [0], []),
            ("lisc3_bw.tga", 1, [0], []), ("lisc4_bw.tga", 1, [0], [])]:
        typ, w, h, bpp, desc, px = load(os.path.join(dane, name))
        print("%-13s type %2d  %dx%d  %d bit  descriptor 0x%02x" % (name, typ, w, h, bpp, desc))
        c = w // grid
        for k in range(grid * grid):
            cnt, black = opaque(px, w, grid, k)
            if black > c * c // 2:
                print("  cell %d: %d transparent pixels are near-black" % (k, black))
            if k in need and cnt < c * c // (80 if name == "font.tga" else 40):
                print("  cell %d: only %d opaque pixels" % (k, cnt))
                ok = False
            if k in empty and cnt:
                print("  cell %d should be empty" % k)
                ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
