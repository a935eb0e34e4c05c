#!/usr/bin/env python3
"""Assemble rendered cell PNGs into one sheet and write it as a 32-bit TGA.

usage: sheet.py OUT.tga SIZE GRID raw|rle DIR
DIR holds N.png files (N = cell number, counted row by row from the top-left),
each rendered at SIZE/GRID pixels square.  Missing cells stay transparent.

The game's loader takes pixel data right after the 18-byte header and never
flips rows, so we write no image ID, no colour map, and the bottom row first.
"""
import os
import struct
import subprocess
import sys

CONVERT = "/usr/bin/convert"


def read_rgba(path, side):
    data = subprocess.run(
        [CONVERT, path, "-depth", "8", "rgba:-"],
        check=True, stdout=subprocess.PIPE).stdout
    if len(data) != side * side * 4:
        sys.exit("%s: expected %dx%d pixels" % (path, side, side))
    return data


def bleed(px, side):
    """Give every fully transparent pixel the colour of the nearest opaque
    area (push-pull pyramid), so linear filtering and mipmaps never pull in
    black at the edges.  Pixels with any alpha keep their own colour."""
    n = side * side
    a = px[3::4]
    r = [px[i * 4] * a[i] for i in range(n)]
    g = [px[i * 4 + 1] * a[i] for i in range(n)]
    b = [px[i * 4 + 2] * a[i] for i in range(n)]
    w = list(a)
    levels = [(side, r, g, b, w)]
    s = side
    while s > 1:
        h = s // 2
        r2, g2, b2, w2 = [0] * (h * h), [0] * (h * h), [0] * (h * h), [0] * (h * h)
        for y in range(h):
            row0 = 2 * y * s
            row1 = row0 + s
            o = y * h
            for x in range(h):
                i, j = row0 + 2 * x, row1 + 2 * x
                k = o + x
                r2[k] = r[i] + r[i + 1] + r[j] + r[j + 1]
                g2[k] = g[i] + g[i + 1] + g[j] + g[j + 1]
                b2[k] = b[i] + b[i + 1] + b[j] + b[j + 1]
                w2[k] = w[i] + w[i + 1] + w[j] + w[j + 1]
        r, g, b, w, s = r2, g2, b2, w2, h
        levels.append((s, r, g, b, w))
    # Top of the pyramid: an empty picture is white.
    s, r, g, b, w = levels[-1]
    col = [(r[0] / w[0], g[0] / w[0], b[0] / w[0]) if w[0] else (255.0, 255.0, 255.0)]
    for s, r, g, b, w in reversed(levels[:-1]):
        half = s // 2
        new = [None] * (s * s)
        for y in range(s):
            po = (y // 2) * half
            o = y * s
            for x in range(s):
                k = o + x
                wk = w[k]
                new[k] = (r[k] / wk, g[k] / wk, b[k] / wk) if wk else col[po + x // 2]
        col = new
    out = bytearray(px)
    for i in range(n):
        if a[i] == 0:
            c = col[i]
            out[i * 4] = min(255, int(c[0] + 0.5))
            out[i * 4 + 1] = min(255, int(c[1] + 0.5))
            out[i * 4 + 2] = min(255, int(c[2] + 0.5))
    return out


def rle_row(row, width):
    """TGA run-length packets for one row of BGRA pixels (kept within the row)."""
    out = bytearray()
    px = [row[i * 4:i * 4 + 4] for i in range(width)]
    i = 0
    while i < width:
        j = i + 1
        while j < width and j - i < 128 and px[j] == px[i]:
            j += 1
        if j - i > 1:
            out.append(0x80 | (j - i - 1))
            out += px[i]
            i = j
            continue
        # Raw packet: up to the start of the next run of 2 or more.
        j = i + 1
        while j < width and j - i < 128 and not (j + 1 < width and px[j] == px[j + 1]):
            j += 1
        out.append(j - i - 1)
        for k in range(i, j):
            out += px[k]
        i = j
    return out


def write_tga(path, rgba, size, rle):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2,
                         0, 0, 0, 0, 0, size, size, 32, 8)
    body = bytearray()
    stride = size * 4
    for y in range(size - 1, -1, -1):   # bottom row first
        row = bytearray(rgba[y * stride:(y + 1) * stride])
        row[0::4], row[2::4] = row[2::4], row[0::4]   # RGBA -> BGRA
        body += rle_row(row, size) if rle else row
    with open(path, "wb") as f:
        f.write(header + body)


def main():
    out, size, grid, mode, src = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
    cell = size // grid
    sheet = bytearray(size * size * 4)
    empty = bleed(bytes(cell * cell * 4), cell)
    for k in range(grid * grid):
        p = os.path.join(src, "%d.png" % k)
        px = bleed(read_rgba(p, cell), cell) if os.path.exists(p) else empty
        cx, cy = (k % grid) * cell, (k // grid) * cell
        for y in range(cell):
            d = ((cy + y) * size + cx) * 4
            sheet[d:d + cell * 4] = px[y * cell * 4:(y + 1) * cell * 4]
    write_tga(out, sheet, size, mode == "rle")


if __name__ == "__main__":
    main()
