"""The .xz block of x86 and x86-64 code split into BCJ2's four streams
(format/bcj2.py): a form of the packer's own, which the launcher decodes
(launcher/core/x86_split_coder.c) and `xz` does not.

The block is an ordinary .xz block with two filters, the split and LZMA2:

- the split filter's id is in the format's custom range (0x3F, a random
  40-bit developer id, filter 1); its 12 properties are the sizes of the
  call, jump and range coder streams, 32-bit little-endian;
- LZMA2 decodes to the call, jump and range coder streams, then the main
  stream, which runs to the end of the block. They are compressed apart:
  the three small ones as one LZMA2 stream with no literal context and
  4-byte positions (the targets are 32-bit words), the main one with the
  native kind's settings, and the two joined at an LZMA2 chunk that resets
  the dictionary and sets new properties, which LZMA2 allows anywhere;
- the block's check is the CRC64 of the code, as for any block.

Measured on libvips for Windows x86-64 (bench/native): 2.3 % smaller than
the x86 branch filter's block, as 7-Zip's BCJ2 is against its BCJ."""

import concurrent.futures
import lzma
import queue
import struct

from . import bcj2, xz_stream

FILTER_ID = 0x3F91180C99EF0001
PROPERTIES = struct.Struct("<III")
# The small streams' LZMA2 settings over preset 9: 32-bit big-endian
# targets, so no literal context and positions modulo 4.
_SMALL_OPTIONS = {"lc": 0, "lp": 2, "pb": 2, "nice_len": 96}
_LZMA2_END = b"\x00"
# The sizes a block of this form can hold: BCJ2's positions are 32-bit.
LARGEST = (1 << 32) - 1


def _raw(data, options, dictionary):
    filters = [{"id": lzma.FILTER_LZMA2, "preset": 9, "dict_size": dictionary, **options}]
    return lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)


def dictionary_property(size):
    """The LZMA2 filter's property byte for a dictionary of `size` bytes,
    one of those the byte records exactly (file_kinds.dictionary_size's)."""
    for byte in range(40):
        if xz_stream.lzma2_dictionary(bytes([byte])) == size:
            return byte
    raise ValueError(f"{size} is no dictionary size the .xz format records")


def block_bytes(data, main_options, dictionary_size, advance=lambda n: None):
    """The whole block (header, data, padding, check) for `data`, and its
    unpadded size. main_options: the main stream's LZMA2 options over
    preset 9; dictionary_size(n): the dictionary for n bytes; advance(n):
    told of n more bytes of data compressed, as the main stream's encoder
    takes them in."""
    if len(data) > LARGEST:
        raise ValueError("a split block holds at most 4 GiB")
    # liblzma lets go of the interpreter's lock while it works: the check,
    # the main stream's compression and then the small streams' are made
    # beside the split, which hands the main stream over in pieces as it
    # goes. The main stream's length is known only at the end, so its
    # encoder is given the dictionary for the whole data, and the header
    # the one for the main stream, which covers every distance its data
    # use.
    pieces = queue.SimpleQueue()
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        check = pool.submit(xz_stream.crc64, data)
        body = pool.submit(_compress_pieces, pieces, dict(main_options), dictionary_size(len(data)), advance)
        try:
            calls, jumps, coder = bcj2.split(data, lambda piece, end: pieces.put((piece, end)))
        finally:
            pieces.put(None)
        small = calls + jumps + coder
        head = pool.submit(_raw, small, _SMALL_OPTIONS, dictionary_size(len(small)))
        assert head.result().endswith(_LZMA2_END)
        body, main_size = body.result()
        packed = head.result()[:-1] + body
        check = check.result()
    dictionary = dictionary_size(max(main_size, len(small)))
    header = block_header(PROPERTIES.pack(len(calls), len(jumps), len(coder)), dictionary_property(dictionary))
    unpadded = len(header) + len(packed) + 8
    return header + packed + bytes(-len(packed) % 4) + check, unpadded


def _compress_pieces(pieces, options, dictionary, advance):
    """The raw LZMA2 stream of the (piece, end) pairs bcj2.split hands over,
    taken from the queue until None, and its decoded size; advance(n) told
    of the data each piece covers."""
    compressor = lzma.LZMACompressor(format=lzma.FORMAT_RAW, filters=[
        {"id": lzma.FILTER_LZMA2, "preset": 9, "dict_size": dictionary, **options}])
    out, size, done = [], 0, 0
    while (item := pieces.get()) is not None:
        piece, end = item
        out.append(compressor.compress(piece))
        size += len(piece)
        advance(end - done)
        done = end
    out.append(compressor.flush())
    return b"".join(out), size


def block_header(properties, dictionary_byte):
    """The block header: the split filter with its properties, then LZMA2
    with its dictionary; no sizes (the index has them)."""
    return xz_stream.block_header([(FILTER_ID, properties), (lzma.FILTER_LZMA2, bytes([dictionary_byte]))])


def compress_block(source, offset, length, main_options, dictionary_size, target, advance=lambda n: None,
                   cancelled=lambda: False):
    """compress_block of xz_stream for the split form: `length` bytes of
    the file `source` from `offset` into `target`, as a stream of that one
    block. Gives the xz_stream.Block, or None when cancelled() turned
    true."""
    with open(source, "rb") as src:
        src.seek(offset)
        data = src.read(length)
    if len(data) != length:
        raise EOFError(f"{source}: ended {length - len(data)} bytes early")
    if cancelled():
        return None
    block, unpadded = block_bytes(data, main_options, dictionary_size, advance)
    made = xz_stream.Block(target, unpadded, length)
    with open(target, "wb") as out:
        out.write(xz_stream.stream_header() + block + xz_stream.index_and_footer([made]))
    return made


def read_properties(properties):
    """The call, jump and range coder streams' sizes the split filter's
    properties give; Malformed when they cannot be."""
    if len(properties) != PROPERTIES.size:
        raise xz_stream.Malformed("a split block's filter properties are not three sizes")
    calls, jumps, coder = PROPERTIES.unpack(properties)
    if calls % 4 or jumps % 4 or coder < 5:
        raise xz_stream.Malformed("a split block's stream sizes cannot be")
    return calls, jumps, coder


def split_pieces(dictionary, packed, piece):
    """The pieces of at most `piece` bytes that a split block's LZMA2 data
    decode to (its small streams, then its main stream), packed: those data
    (from after the block's header to the end of its compressed data) in
    pieces of any size. bcj2.Damaged when they end before their end mark or
    go on after it, lzma.LZMAError when they do not decode."""
    decoder = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=[{"id": lzma.FILTER_LZMA2,
                                                                     "dict_size": dictionary}])
    packed = iter(packed)
    while not decoder.eof:
        data = b""
        if decoder.needs_input:
            data = next(packed, None)
            if data is None:
                raise bcj2.Damaged("its LZMA2 data are cut short")
        out = decoder.decompress(data, piece)
        if out:
            yield out
    if decoder.unused_data or any(packed):
        raise bcj2.Damaged("its LZMA2 data end before the block does")


def code_pieces(properties, split):
    """The code a split block decodes to, in pieces as they come: split,
    the pieces its LZMA2 data decode to (split_pieces'), of which the
    small streams are gathered first and the main stream then undone piece
    by piece (bcj2.Decoder). Malformed when the properties cannot be;
    bcj2.Damaged or lzma.LZMAError when the data do not decode, the same
    as for the block decoded whole: a damage the split's reader finds is
    told only once the LZMA2 data are read to their end without one of
    their own, which would have been found first."""
    calls, jumps, coder = read_properties(properties)
    small = calls + jumps + coder
    split = iter(split)
    head = bytearray()
    rest = b""
    for piece in split:
        if len(head) + len(piece) >= small:
            rest = piece[small - len(head):]
            head += piece[:small - len(head)]
            break
        head += piece
    else:
        raise bcj2.Damaged("its streams are shorter than its header says")
    try:
        decoder = bcj2.Decoder(bytes(head[:calls]), bytes(head[calls:calls + jumps]), bytes(head[calls + jumps:]))
        del head
        if rest:
            yield decoder.update(rest)
        del rest
        for piece in split:
            yield decoder.update(piece)
        decoder.finish()
    except bcj2.Damaged:
        for _ in split:
            pass
        raise


def decode(properties, dictionary, packed):
    """The code a split block's data (packed: from after its header to the
    end of its compressed data) decode to, whole; bcj2.Damaged or
    lzma.LZMAError when they do not."""
    return b"".join(code_pieces(properties, split_pieces(dictionary, [packed], 1 << 20)))


def check_matches(data, check):
    """Whether check is the CRC64 of data, asked of liblzma (xz_stream's
    Checker) a MiB at a time, so that no second copy of a large block is
    held: fast, where CRC64 in Python would take seconds."""
    checker = xz_stream.Checker("", len(data))
    view = memoryview(data)
    for at in range(0, len(data), 1 << 20):
        checker.feed(view[at:at + (1 << 20)])
    return checker.finish(check) is None
