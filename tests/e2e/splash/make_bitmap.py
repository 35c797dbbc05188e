#!/usr/bin/env python3
# Writes a 24-bit bitmap file: the left half red, the right half blue.
#   make_bitmap.py OUT WIDTH HEIGHT [CLAIMED_HEIGHT]
# CLAIMED_HEIGHT, when given, is what the header says instead of the real height: a
# header that lies about the size of the pixels that follow.
import struct
import sys

out, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
claimed = int(sys.argv[4]) if len(sys.argv) > 4 else height
stride = (width * 3 + 3) // 4 * 4
row = b"".join(b"\x00\x00\xff" if x < width // 2 else b"\xff\x00\x00" for x in range(width))
pixels = (row + b"\x00" * (stride - len(row))) * height
info = struct.pack("<IiiHHIIiiII", 40, width, claimed, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
with open(out, "wb") as f:
    f.write(header + info + pixels)
