#!/usr/bin/env python3
"""Write one SVG per glyph cell of font.tga (Andika Bold, white, soft outline).

usage: font.py OUTDIR [MEASUREDIR]
Without MEASUREDIR it writes plain glyphs for measuring; with it, it reads the
rendered N.png files there and widens every glyph by WIDEN, so that a line
reads well at a pitch of one cell, but no glyph beyond MAX_INK, so that wide
letters (M, W, @) still leave a gap.
"""
import os
import subprocess
import sys

CELL = 128
SIZE = 100         # font size: accents above and ogonki below still fit the cell
BASELINE = 102
MAX_INK = 106
WIDEN = 1.25

# Cell order of the program's glyph table; cell 63 stays empty.
GLYPHS = (list("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") +
          list(".:,?!") + list("ĄĆĘŁŃÓŚŹŻ") +
          list("-/@+=()[]") + ["\\", "'", ";", "`"])

TEXT = ('<text x="64" y="%d" text-anchor="middle" font-family="Andika" '
        'font-weight="bold" font-size="%d" %%s>%%s</text>' % (BASELINE, SIZE))


def esc(c):
    return {"&": "&amp;", "<": "&lt;", ">": "&gt;", "'": "&apos;"}.get(c, c)


def ink_width(png):
    data = subprocess.run(["/usr/bin/convert", png, "-depth", "8", "rgba:-"],
                          check=True, stdout=subprocess.PIPE).stdout
    cols = [x for x in range(CELL)
            if any(data[(y * CELL + x) * 4 + 3] > 40 for y in range(CELL))]
    return (cols[-1] - cols[0] + 1) if cols else 0


def svg(c, sx):
    t = esc(c)
    squeeze = ' transform="translate(64 0) scale(%.3f 1) translate(-64 0)"' % sx if sx != 1 else ""
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{CELL}" height="{CELL}" viewBox="0 0 {CELL} {CELL}">
<defs><filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="2.2"/></filter></defs>
<g{squeeze}>
{TEXT % ('fill="#3c3c46" stroke="#3c3c46" stroke-width="9" stroke-linejoin="round" opacity="0.55" filter="url(#soft)"', t)}
{TEXT % ('fill="#ffffff" stroke="#8c8c96" stroke-width="3.5" stroke-linejoin="round" paint-order="stroke"', t)}
{TEXT % ('fill="#ffffff"', t)}
</g></svg>
'''


def main():
    out = sys.argv[1]
    measure = sys.argv[2] if len(sys.argv) > 2 else None
    for k, c in enumerate(GLYPHS):
        if measure:
            w = ink_width(os.path.join(measure, "%d.png" % k))
            sx = min(WIDEN, MAX_INK / w) if w else 1.0
            with open(os.path.join(out, "%d.svg" % k), "w", encoding="utf-8") as f:
                f.write(svg(c, sx))
        else:
            with open(os.path.join(out, "%d.svg" % k), "w", encoding="utf-8") as f:
                plain = TEXT % ('fill="#fff"', esc(c))
                f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{CELL}" height="{CELL}">{plain}</svg>\n')


if __name__ == "__main__":
    main()
