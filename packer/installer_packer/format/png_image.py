"""PNG files of 8-bit RGBA pixels, made with zlib: the same pixels give the
same bytes on every run.

Two forms are made and the smaller kept: true colour with alpha, each row
under the filter whose output sums smallest as signed bytes (as libpng
picks them); and, where the image has at most 256 distinct pixels (icons
drawn in a few colours, bitmaps of 4 or 8 bits), a palette of those pixels
(with their alpha in a tRNS chunk) and the rows as indices at the fewest
bits that hold them, unfiltered, as the format's authors advise for
palette images. Both decode to the same RGBA."""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_RGBA = 6
_INDEXED = 3


def png_file(width, height, rows):
    """A PNG file of `rows` (top first), each `width` pixels of RGBA bytes."""
    assert len(rows) == height and all(len(r) == 4 * width for r in rows)
    forms = [_true_colour(width, height, rows)]
    indexed = _indexed(width, height, rows)
    if indexed is not None:
        forms.append(indexed)
    return min(forms, key=len)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def _file(width, height, depth, colour_type, data, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return PNG_SIGNATURE + _chunk(b"IHDR", header) + extra + _chunk(b"IDAT", zlib.compress(data, 9)) \
        + _chunk(b"IEND", b"")


def _true_colour(width, height, rows):
    filtered = bytearray()
    previous = bytes(width * 4)
    for row in rows:
        choices = _filtered_row(row, previous)
        best = min(range(len(choices)), key=lambda n: sum(b if b < 128 else 256 - b for b in choices[n]))
        filtered.append(best)
        filtered += choices[best]
        previous = row
    return _file(width, height, 8, _RGBA, bytes(filtered))


def _indexed(width, height, rows):
    """The palette form, or None for an image of more than 256 pixels'
    worth of colours. The palette lists the pixels in the order they first
    appear, the opaque alpha values left out of tRNS where they end it."""
    palette = {}
    for row in rows:
        for x in range(0, len(row), 4):
            palette.setdefault(row[x:x + 4], len(palette))
            if len(palette) > 256:
                return None
    depth = next(d for d in (1, 2, 4, 8) if len(palette) <= 1 << d)
    per_byte = 8 // depth
    data = bytearray()
    for row in rows:
        indices = [palette[row[x:x + 4]] for x in range(0, len(row), 4)]
        data.append(0)
        for at in range(0, width, per_byte):
            byte = 0
            for n, i in enumerate(indices[at:at + per_byte]):
                byte |= i << (8 - depth * (n + 1))
            data.append(byte)
    colours = list(palette)
    alpha = bytes(c[3] for c in colours).rstrip(b"\xff")
    extra = _chunk(b"PLTE", b"".join(c[:3] for c in colours)) + (_chunk(b"tRNS", alpha) if alpha else b"")
    return _file(width, height, depth, _INDEXED, bytes(data), extra)


def _filtered_row(row, above):
    """The row under PNG's five filters (none, sub, up, average, Paeth),
    four bytes to the pixel."""
    left = bytes(4) + row[:-4]
    upper_left = bytes(4) + above[:-4]
    sub = bytes((x - a) & 0xFF for x, a in zip(row, left))
    up = bytes((x - b) & 0xFF for x, b in zip(row, above))
    average = bytes((x - (a + b) // 2) & 0xFF for x, a, b in zip(row, left, above))
    paeth = bytes((x - _paeth(a, b, c)) & 0xFF for x, a, b, c in zip(row, left, above, upper_left))
    return [row, sub, up, average, paeth]


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c
