#!/usr/bin/env python3
"""Draws Tilo's icon and writes it as an .ico file: a teal tile with a white
"T", at 16, 32 and 48 pixels as 32-bit bitmaps and at 256 pixels as PNG, the
four forms Windows picks from for Explorer, the taskbar and Properties.

The picture is computed, not stored, so the file is the same bytes on every
run and nothing binary is kept in the sources.

  make_icon.py --out tilo.ico
"""

import argparse
import struct
import zlib

TEAL = (0x1F, 0x8A, 0x8C)
DARK = (0x12, 0x5E, 0x60)
WHITE = (0xFF, 0xFF, 0xFF)
BITMAP_SIZES = (16, 32, 48)
PNG_SIZE = 256


def pixel(x, y, size):
    """RGBA of one pixel, y counted from the top: a rounded tile shading from
    teal to dark teal, and a "T" on it."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    r = 0.18
    cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
    if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    bar = 0.22 <= v <= 0.36 and 0.2 <= u <= 0.8
    stem = 0.36 <= v <= 0.8 and 0.41 <= u <= 0.59
    if bar or stem:
        return WHITE + (0xFF,)
    t = v
    return tuple(round(a + (b - a) * t) for a, b in zip(TEAL, DARK)) + (0xFF,)


def bitmap_image(size):
    """An icon image in the bitmap form: header, BGRA rows bottom-up, then
    the 1-bit mask (set where transparent), rows padded to 32 bits."""
    rows = [[pixel(x, y, size) for x in range(size)] for y in range(size)]
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def png_image(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y, size)) for x in range(size)) for y in range(size))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """images: (size, bytes) pairs; 256 is written as 0, as the format has it."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return head + entries + data


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    images = [(s, bitmap_image(s)) for s in BITMAP_SIZES] + [(PNG_SIZE, png_image(PNG_SIZE))]
    with open(args.out, "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
