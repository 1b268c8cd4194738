"""What Windows draws from an icon image held as a bitmap, as RGBA pixels,
when a PNG image can say all of it; the test of "loses nothing" before an
icon image is given as PNG.

An icon bitmap is a header, a palette for 4 and 8 bits a pixel, the colour
rows and then the 1-bit AND mask, rows bottom-up and padded to 32 bits.
Windows draws it one of two ways:

- a 32-bit image with any alpha that is not 0 is blended by its alpha.
  A PNG keeps that alpha, and the pixels' colours as they are, so the two
  draw alike where the mask says what the alpha says (masked exactly where
  fully transparent): parts of Windows that draw by the mask then agree.
- any other image (24 bits, 4 or 8 through a palette, 32 with all alpha 0)
  is drawn by its mask: the screen's pixel ANDed with the mask, then XORed
  with the colour. An unmasked pixel is its colour, fully opaque; a masked
  black pixel leaves the screen as it was, which is a PNG's fully
  transparent pixel; a masked pixel of another colour inverts the screen
  under it, which no PNG can say, so such an image stays a bitmap.

1-bit images stay bitmaps as well: Windows makes a black-and-white image
into a monochrome icon, drawn in the text and background colours of the
device rather than through its palette, and they are a few hundred bytes.
So do bitmaps of another header size, with bit fields or compression, or
whose sizes disagree with their bytes: Windows' reading of those is not
what is reproduced here."""

import struct

_HEADER = struct.Struct("<IiiHHIIiiII")
_BI_RGB = 0
_PALETTE_BITS = (4, 8)
_TRUE_COLOUR_BITS = (24, 32)
_LARGEST_SIDE = 256


def drawn_pixels(data, width, height):
    """The rows (top first) of 8-bit RGBA that Windows draws from the icon
    bitmap `data`, whose directory entry gives it `width` by `height`
    pixels, when a PNG of them draws the same; else None."""
    if len(data) < _HEADER.size:
        return None
    size, w, double_h, planes, bits, compression, _, _, _, used, _ = _HEADER.unpack_from(data)
    if (size, w, double_h, planes, compression) != (_HEADER.size, width, 2 * height, 1, _BI_RGB) \
            or not 0 < width <= _LARGEST_SIDE or not 0 < height <= _LARGEST_SIDE:
        return None
    if bits in _PALETTE_BITS:
        colours = used or 1 << bits
        if colours > 1 << bits:
            return None
    elif bits in _TRUE_COLOUR_BITS and used == 0:
        colours = 0
    else:
        return None
    stride = (width * bits + 31) // 32 * 4
    mask_stride = (width + 31) // 32 * 4
    pixels_at = size + 4 * colours
    mask_at = pixels_at + stride * height
    # Bytes after the mask are not drawn; fewer than it needs are not an
    # image Windows reads the same everywhere.
    if len(data) < mask_at + mask_stride * height:
        return None
    palette = [bytes((data[at + 2], data[at + 1], data[at])) for at in range(size, pixels_at, 4)]
    rows = []
    for y in range(height):
        row = data[pixels_at + y * stride:pixels_at + (y + 1) * stride]
        mask = data[mask_at + y * mask_stride:mask_at + (y + 1) * mask_stride]
        masked = [mask[x >> 3] >> (7 - (x & 7)) & 1 for x in range(width)]
        rows.append((row, masked))
    if bits == 32 and any(row[3:4 * width:4].strip(b"\0") for row, _ in rows):
        drawn = [_blended(row, masked, width) for row, masked in rows]
    else:
        drawn = [_masked(_rgb(row, bits, width, palette), masked) for row, masked in rows]
    if any(r is None for r in drawn):
        return None
    # The bitmap's rows run bottom to top, a PNG's top to bottom.
    return drawn[::-1]


def _blended(row, masked, width):
    """An alpha-blended row as RGBA, or None when its mask is not its alpha's
    zeros."""
    alpha = row[3:4 * width:4]
    if any((a == 0) != bool(m) for a, m in zip(alpha, masked)):
        return None
    rgba = bytearray(row[:4 * width])
    rgba[0::4], rgba[2::4] = row[2:4 * width:4], row[0:4 * width:4]
    return bytes(rgba)


def _rgb(row, bits, width, palette):
    """A row's colours as RGB triples, or None for an index past the palette."""
    if bits == 24:
        return [bytes((row[3 * x + 2], row[3 * x + 1], row[3 * x])) for x in range(width)]
    if bits == 32:
        return [bytes((row[4 * x + 2], row[4 * x + 1], row[4 * x])) for x in range(width)]
    if bits == 8:
        indices = row[:width]
    else:
        indices = [row[x >> 1] >> (4 if x % 2 == 0 else 0) & 0xF for x in range(width)]
    if max(indices) >= len(palette):
        return None
    return [palette[i] for i in indices]


def _masked(colours, masked):
    """A row drawn by its mask as RGBA, or None when a masked pixel is not
    black (Windows inverts the screen there)."""
    if colours is None:
        return None
    out = bytearray()
    for rgb, m in zip(colours, masked):
        if m:
            if any(rgb):
                return None
            out += b"\0\0\0\0"
        else:
            out += rgb + b"\xff"
    return bytes(out)
