#!/usr/bin/env python3
"""Write the TGA fuzzer's seed files into OUT: small pieces of the committed
pictures in dane/ and files like the reader's unit-test fixtures.

usage: fuzz-seeds.py DANE OUT

Every seed stays well under the fuzzer's 4096-byte input limit.
"""
import os
import struct
import sys

LIMIT = 1500  # bytes of pixel data taken from one picture


def header(kind, width, height, depth, id_len=0, map_type=0, map_spec=b"\0" * 5, descriptor=0):
    return struct.pack("<BBB5sHHHHBB", id_len, map_type, kind, map_spec, 0, 0, width, height, depth, descriptor)


def packet_rows(body, width, height, bpp):
    """Byte offset in body where each row's packets start (the committed
    pictures keep every packet inside its row), plus the end."""
    starts, pos, pixel = [0], 0, 0
    while pixel < width * height:
        h = body[pos]
        count = (h & 0x7F) + 1
        pos += 1 + (bpp if h & 0x80 else count * bpp)
        pixel += count
        if pixel % width == 0:
            starts.append(pos)
    return starts


def from_picture(path):
    """Seeds from one committed picture: a few whole rows of it as they are
    stored; for a run-length picture the same packets again under a narrower
    width, so that they run across row ends."""
    data = open(path, "rb").read()
    kind, width, height, depth, descriptor = data[2], *struct.unpack_from("<HHBB", data, 12)
    bpp = depth // 8
    body = data[18:]
    name = os.path.splitext(os.path.basename(path))[0]
    seeds = {}
    if kind == 2:
        # Raw: a 16 x 8 window from the middle, where the leaf is.
        w, h = 16, 8
        x0, y0 = (width - w) // 2, (height - h) // 2
        rows = b"".join(body[((y0 + y) * width + x0) * bpp:((y0 + y) * width + x0 + w) * bpp] for y in range(h))
        seeds[name] = header(2, w, h, depth, descriptor=descriptor) + rows
        return seeds
    starts = packet_rows(body, width, height, bpp)
    # From the middle down to the top: the first run of rows with some
    # detail (more than a couple of packets) that fits the limit.
    for first in list(range(height // 2, height)) + list(range(0, height // 2)):
        last = first + 1
        while last < height and starts[last + 1] - starts[first] <= LIMIT:
            last += 1
        size = starts[last] - starts[first]
        if 40 < size <= LIMIT:
            break
    rows = last - first
    packets = body[starts[first]:starts[last]]
    seeds[name] = header(10, width, rows, depth, descriptor=descriptor) + packets
    narrow = 32  # divides every committed width
    seeds[name + "-narrow"] = header(10, narrow, width * rows // narrow, depth, descriptor=descriptor) + packets
    return seeds


def fixtures():
    """Files like the reader's unit tests use, and the forms a picture may
    take that the committed ones do not."""
    f = {}
    f["raw24-3x2"] = header(2, 3, 2, 24) + bytes(range(1, 19))
    f["raw32-2x1"] = header(2, 2, 1, 32, descriptor=8) + bytes([1, 2, 3, 200, 4, 5, 6, 7])
    f["rle24-run"] = header(10, 4, 1, 24) + bytes([131, 1, 2, 3])
    f["rle24-literal"] = header(10, 3, 1, 24) + bytes([2, 1, 2, 3, 4, 5, 6, 7, 8, 9])
    f["rle32-mixed"] = header(10, 3, 1, 32, descriptor=8) + bytes([129, 1, 2, 3, 4, 0, 5, 6, 7, 8])
    f["rle24-across-rows"] = header(10, 3, 2, 24) + bytes([131, 1, 2, 3, 1, 4, 5, 6, 7, 8, 9])
    f["rle32-run-of-128"] = header(10, 16, 8, 32) + bytes([255, 9, 8, 7, 6])
    # An image ID and a colour map: the reader skips neither.
    f["raw24-image-id"] = header(2, 2, 2, 24, id_len=5) + b"hello" + bytes(range(12))
    f["rle32-image-id"] = header(10, 2, 2, 32, id_len=3) + b"abc" + bytes([131, 1, 2, 3, 4])
    colour_map = struct.pack("<HHB", 0, 2, 24)
    f["raw24-colour-map"] = header(2, 2, 1, 24, map_type=1, map_spec=colour_map) + bytes(6) + bytes(range(6))
    f["rle24-colour-map"] = header(10, 2, 1, 24, map_type=1, map_spec=colour_map) + bytes(6) + bytes([129, 1, 2, 3])
    # Top-left origin, with and without the alpha-bit count.
    f["raw32-top-left"] = header(2, 2, 2, 32, descriptor=0x28) + bytes(range(16))
    f["rle24-top-left"] = header(10, 2, 2, 24, descriptor=0x20) + bytes([0, 1, 2, 3, 130, 4, 5, 6])
    # Bytes after the picture, as a file with a footer has.
    f["raw24-trailing"] = header(2, 1, 1, 24) + bytes([1, 2, 3]) + b"\0" * 8 + b"TRUEVISION-XFILE.\0"
    # A header claiming 16000 x 16000 in a file of a few dozen bytes.
    f["raw32-huge-claim"] = header(2, 16000, 16000, 32) + bytes(19)
    f["rle32-huge-claim"] = header(10, 16000, 16000, 32) + bytes([255, 1, 2, 3, 4] * 3 + [255, 1, 2, 3])
    return f


def main():
    dane, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    seeds = fixtures()
    for name in sorted(os.listdir(dane)):
        if name.endswith(".tga"):
            seeds.update(from_picture(os.path.join(dane, name)))
    for name, data in seeds.items():
        assert len(data) <= 4096, name
        with open(os.path.join(out, name + ".tga"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
