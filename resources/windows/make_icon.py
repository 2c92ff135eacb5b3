"""Wraps PNG images into one .ico file (an icon entry may hold a PNG as it is).

Usage: make_icon.py OUT.ico IN.png [IN.png ...]
"""
import struct
import sys


def png_size(data):
    # The IHDR chunk follows the 8-byte signature: width and height, big-endian.
    return struct.unpack(">II", data[16:24])


def main():
    out, pngs = sys.argv[1], sys.argv[2:]
    images = [open(p, "rb").read() for p in pngs]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for data in images:
        w, h = png_size(data)
        # 256 and more is written as 0.
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs += data
    with open(out, "wb") as f:
        f.write(header + entries + blobs)


if __name__ == "__main__":
    main()
