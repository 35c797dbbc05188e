#!/usr/bin/env python3
"""Writes an .ico of one solid colour: 16 and 32 pixel bitmaps and a 256 pixel PNG image.
    solid_icon.py OUT.ico RRGGBB"""
import struct
import sys
import zlib


def bitmap(size, rgb):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixel = bytes((rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16, 255))
    mask = bytes((size + 31) // 32 * 4 * size)
    return header + pixel * size * size + mask


def png(size, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" + bytes((rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF, 255)) * size
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * size)) + chunk(b"IEND", b""))


def main(path, colour):
    rgb = int(colour, 16)
    images = [(16, bitmap(16, rgb)), (32, bitmap(32, rgb)), (256, png(256, rgb))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(data for _, data in images))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
