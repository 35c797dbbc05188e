#!/usr/bin/env python3
"""Draws the projector's icon and writes it as an .ico file with 16, 32 and 48 pixel bitmaps
and a 256 pixel PNG image (the size Explorer's large views use).

The artwork: a rounded square shading from deep blue to teal with a white "play" triangle,
antialiased by 4 x 4 supersampling. Run it again after changing the drawing:
    python3 assets/icon/make_icon.py assets/icon/projector.ico
"""
import struct
import sys
import zlib

SAMPLES = 4


def inside_rounded_square(x, y, size):
    radius = size * 0.22
    lo, hi = radius, size - radius
    cx = min(max(x, lo), hi)
    cy = min(max(y, lo), hi)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_triangle(x, y, size):
    # Pointing right, a little right of centre so it looks balanced.
    ax, ay = size * 0.36, size * 0.26
    bx, by = size * 0.36, size * 0.74
    px, py = size * 0.76, size * 0.50

    def side(x1, y1, x2, y2):
        return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)

    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, px, py), side(px, py, ax, ay)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def pixel(col, row, size):
    """Premultiplied coverage of one pixel as (b, g, r, a)."""
    red = green = blue = alpha = 0.0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = col + (sx + 0.5) / SAMPLES
            y = row + (sy + 0.5) / SAMPLES
            if not inside_rounded_square(x, y, size):
                continue
            if inside_triangle(x, y, size):
                r, g, b = 255, 255, 255
            else:
                t = (x + y) / (2 * size)
                r, g, b = 20 + 10 * t, 50 + 130 * t, 140 + 40 * t
            red, green, blue, alpha = red + r, green + g, blue + b, alpha + 1
    n = SAMPLES * SAMPLES
    if alpha == 0:
        return 0, 0, 0, 0
    # Icons store straight (not premultiplied) colour.
    return (round(blue / alpha), round(green / alpha), round(red / alpha), round(255 * alpha / n))


def image(size):
    rows = [[pixel(c, r, size) for c in range(size)] for r in range(size)]
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes(p) for row in reversed(rows) for p in row)
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for c, p in enumerate(row):
            if p[3] == 0:
                bits[c // 8] |= 0x80 >> (c % 8)
        mask += bits
    return header + colour + bytes(mask)


def png_image(size):
    """The 256 pixel image: icon files hold sizes this large as PNG files."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b""
    for r in range(size):
        rows += b"\0" + b"".join(bytes((p[2], p[1], p[0], p[3])) for p in (pixel(c, r, size) for c in range(size)))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def main(path):
    sizes = [16, 32, 48, 256]
    images = [image(s) if s < 256 else png_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        # A width and height of 0 stand for 256.
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "projector.ico")
