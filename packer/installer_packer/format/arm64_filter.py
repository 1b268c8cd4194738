""".xz's ARM64 branch filter (filter ID 0x0A), which Python's lzma does not
have: the same conversion as XZ Utils' and the LZMA SDK's, so that what it
encodes any .xz decoder with the filter decodes, and the other way round.

The filter looks at each 4-byte word at a multiple of four from the start
of the block's data (its position: that offset plus the start offset, the
filter's optional property), little-endian, and rewrites two instructions
whose operand is relative to their own address into one that is absolute,
which repeats where one function or page is named from many places:

- BL (top six bits 100101): the 26-bit word offset of the call gets the
  position / 4 added (subtracted when decoding), modulo 2^26.
- ADRP (bits 31, 28-24: 1 and 10000): its 21-bit page offset (immhi, bits
  23-5, above immlo, bits 30-29) gets the position / 4096 added, only when
  the offset lies within +-512 MiB (its bits 20-17 all alike, in the
  encoded form as well): the result keeps 18 bits and its bit 17 copied
  into bits 20-18. Others are left alone, as they mostly are data.

Words that straddle the end of the data, or bytes after the last whole
word, are left as they are. The work is done on an array of words: the
candidates are found by a regular expression over every fourth byte (the
words' top bytes), so that only they cost interpreter time."""

import re
import sys
from array import array

FILTER_ID = 0x0A
_MASK = 0xFFFFFFFF
# Top bytes of a BL (0x94-0x97) and of an ADRP (0x90 with any immlo).
_CANDIDATES = re.compile(rb"[\x90\x94-\x97\xb0\xd0\xf0]")


def _words(data):
    words = array("I")
    if words.itemsize != 4:
        words = array("L")
    words.frombytes(data)
    if sys.byteorder == "big":
        words.byteswap()
    return words


def _bytes(words):
    if sys.byteorder == "big":
        words.byteswap()
    return words.tobytes()


def convert(data, position, encode):
    """data (bytes-like) with the filter applied (encode) or undone, as
    bytes, for data that start at `position` in the filter's count (the
    offset in the block plus the start offset)."""
    data = bytes(data)
    whole = len(data) & ~3
    if whole == 0:
        return data
    words = _words(data[:whole] if whole < len(data) else data)
    sign = 1 if encode else -1
    # A bytes object's slice by steps is made in C at memory speed (a
    # memoryview's is some thirty times slower).
    for m in _CANDIDATES.finditer(data[3:whole:4]):
        n = m.start()
        word = words[n]
        pc = (position + 4 * n) & _MASK
        if word >> 26 == 0x25:
            words[n] = 0x94000000 | ((word + sign * (pc >> 2)) & 0x03FFFFFF)
        elif word & 0x9F000000 == 0x90000000:
            source = (word >> 29) & 3 | (word >> 3) & 0x001FFFFC
            if (source + 0x00020000) & 0x001C0000:
                continue
            target = (source + sign * (pc >> 12)) & _MASK
            words[n] = (word & 0x9000001F | (target & 3) << 29 | (target & 0x0003FFFC) << 3
                        | (-(target & 0x00020000)) & 0x00E00000)
    out = _bytes(words)
    return out + data[whole:] if whole < len(data) else out


class Coder:
    """The filter over data given in pieces: each piece is converted as far
    as its last whole word from the start, the rest kept for the next."""

    def __init__(self, encode, start_offset=0):
        self.encode = encode
        self.position = start_offset
        self.held = b""

    def update(self, data):
        """The converted bytes of the data given so far, as far as whole
        words reach."""
        data = self.held + data if self.held else bytes(data)
        whole = len(data) & ~3
        self.held = data[whole:]
        out = convert(data[:whole] if whole < len(data) else data, self.position, self.encode)
        self.position += whole
        return out

    def flush(self):
        """The bytes after the last whole word, as they are."""
        held, self.held = self.held, b""
        return held
