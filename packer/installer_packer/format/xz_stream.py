""".xz streams of several blocks, each block with a filter chain of its own,
made with Python's lzma module.

lzma writes one block per stream, so each block is made as a stream of its
own, into a file of its own; the blocks are then taken out of their streams
and joined under one stream header, one index and one footer. A block of the
.xz format holds everything a decoder needs for it (its filter chain is in
its header), so it decodes the same in any stream with the same check.

Layout of a stream: header (magic, flags, CRC32 of the flags), the blocks,
each padded to four bytes, the index (a zero byte, the number of records,
per block its unpadded and uncompressed size as variable-length integers,
zero padding to four bytes, CRC32), then the footer (CRC32, the index's size
in four-byte units less one, the flags, "YZ").

A block whose chain starts with a filter lzma has no encoder for (the ARM64
filter) is made here: the filter applied in Python, its output compressed by
lzma as raw LZMA2, and the block's header, padding and check written around
it, into a stream of its own as lzma would write it (own_filter_block)."""

import concurrent.futures
import lzma
import os
import struct
import zlib
from dataclasses import dataclass

from . import arm64_filter

MAGIC = b"\xfd7zXZ\x00"
FOOTER_MAGIC = b"YZ"
# The stream flags: no flags, then the check type; CRC64 is lzma's default
# and what the launcher checks.
FLAGS = b"\x00" + bytes([lzma.CHECK_CRC64])
HEADER_SIZE = 12
FOOTER_SIZE = 12
_CHUNK = 1 << 20
CHECK_SIZE = 8
# The branch filters made in Python, by their filter ID.
OWN_FILTERS = {arm64_filter.FILTER_ID: arm64_filter}
# The cheapest chain lzma compresses with, for the CRC64 of a block made
# here, which Python has no other way to compute: the stream it writes is
# thrown away but for that check. About 17 MB/s on this machine's loaded
# cores, a fifteenth of the time the block's own LZMA2 takes.
_CHECK_ONLY = [{"id": lzma.FILTER_LZMA2, "dict_size": 4096, "mode": lzma.MODE_FAST, "mf": lzma.MF_HC3,
                "nice_len": 2, "depth": 1}]
# An LZMA2 chunk stored as it is: control byte 1 (the dictionary reset, for
# the first) or 2, the size less one (16 bits, big-endian), at most 64 KiB.
_STORED_CHUNK = 1 << 16


@dataclass(frozen=True)
class Block:
    """A finished block: the file holding it as a stream of its own (the
    block right after the stream header), its unpadded size (header, data
    and check, before the padding to four bytes) and the number of bytes it
    decodes to."""
    path: str
    unpadded: int
    uncompressed: int

    @property
    def padded(self):
        return (self.unpadded + 3) & ~3


def varint(n):
    """n as the .xz format writes integers: seven bits a byte, low first."""
    out = bytearray()
    while n >= 0x80:
        out.append(n & 0x7F | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out)


def read_varint(data, at):
    """The integer at data[at:], and where the next one starts."""
    n = shift = 0
    while True:
        byte = data[at]
        at += 1
        n |= (byte & 0x7F) << shift
        if not byte & 0x80:
            return n, at
        shift += 7


def compress_block(source, offset, length, filters, target, advance=lambda n: None, cancelled=lambda: False):
    """Compresses `length` bytes of the open binary file name `source` from
    `offset` with the filter chain `filters` (lzma's form) into the file
    `target`, reading in chunks; advance(n) is told of each chunk read. Gives
    the Block, or None when cancelled() turned true between two chunks. A
    chain may start with one of OWN_FILTERS ({"id": its ID, and
    "start_offset" if it has one}), lzma's options for LZMA2 after it."""
    if filters[0]["id"] in OWN_FILTERS:
        encoder = _OwnFilterEncoder(filters, length)
    else:
        encoder = lzma.LZMACompressor(format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, filters=filters)
    with open(source, "rb") as src, open(target, "wb") as out:
        src.seek(offset)
        left = length
        while left:
            if cancelled():
                return None
            chunk = src.read(min(left, _CHUNK))
            if not chunk:
                raise EOFError(f"{source}: ended {left} bytes early")
            left -= len(chunk)
            out.write(encoder.compress(chunk))
            advance(len(chunk))
        out.write(encoder.flush())
    return _single_block(target, length)


def lzma2_properties(dictionary):
    """The LZMA2 filter's property byte: the smallest dictionary size it
    encodes that holds `dictionary` bytes."""
    bits = 0
    while lzma2_dictionary(bytes([bits])) < dictionary:
        bits += 1
    return bytes([bits])


def block_header(chain):
    """A block header without sizes for the chain, a list of (filter ID,
    properties' bytes)."""
    body = bytes([len(chain) - 1]) + b"".join(varint(i) + varint(len(p)) + p for i, p in chain)
    size = (1 + len(body) + 4 + 3) & ~3
    head = bytes([size // 4 - 1]) + body + bytes(size - 5 - len(body))
    return head + struct.pack("<I", zlib.crc32(head))


def stored_lzma2(data, first):
    """data as LZMA2 chunks stored as they are (first: whether the first
    resets the dictionary, as a block's first chunk must)."""
    out = bytearray()
    view = memoryview(data)
    for at in range(0, len(data), _STORED_CHUNK):
        piece = view[at:at + _STORED_CHUNK]
        out += bytes([1 if first and at == 0 else 2]) + struct.pack(">H", len(piece) - 1) + piece
    return bytes(out)


def check_of(stream_tail):
    """The check of the one block of a stream, from its last bytes (its
    block's check, index and footer at least)."""
    index_size = read_footer(stream_tail[-FOOTER_SIZE:])
    at = len(stream_tail) - FOOTER_SIZE - index_size
    read_index(stream_tail[at:at + index_size])
    return stream_tail[at - CHECK_SIZE:at]


def crc64(data):
    """The .xz CRC64 of data (zeros for no data, as a block of none has no
    check to give), read from the stream lzma's cheapest chain writes."""
    if not data:
        return bytes(CHECK_SIZE)
    return check_of(lzma.compress(data, format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, filters=_CHECK_ONLY))


class Checker:
    """Compares the CRC64 of decoded bytes, given in pieces, with a block's
    check: lzma computes it over a block of stored LZMA2 chunks of them.
    where names the block in what finish says."""

    def __init__(self, where, size):
        self.where, self.size = where, size
        self.decoder = lzma.LZMADecompressor(format=lzma.FORMAT_XZ)
        self.header = block_header([(lzma.FILTER_LZMA2, b"\x00")])
        self.decoder.decompress(stream_header() + self.header)
        self.data, self.first = 0, True

    def feed(self, piece):
        chunks = stored_lzma2(piece, self.first)
        self.first = False
        self.data += len(chunks)
        self.decoder.decompress(chunks)

    def finish(self, check):
        """None when the check is the CRC64 of the bytes fed, else what is
        wrong."""
        unpadded = len(self.header) + self.data + 1 + CHECK_SIZE
        end = (b"\x00" + bytes(-(len(self.header) + self.data + 1) % 4) + check
               + index_and_footer([Block("", unpadded, self.size)]))
        try:
            self.decoder.decompress(end)
        except lzma.LZMAError:
            return f"{self.where}: its data fail their check"
        return None if self.decoder.eof else f"{self.where}: its data fail their check"


class _OwnFilterEncoder:
    """lzma.LZMACompressor's compress and flush for a chain that starts
    with one of OWN_FILTERS: the stream of one block of `length` bytes."""

    def __init__(self, filters, length):
        first, lzma2 = filters[0], filters[-1]
        start = first.get("start_offset", 0)
        self.branch = OWN_FILTERS[first["id"]].Coder(True, start)
        self.lzma2 = lzma.LZMACompressor(format=lzma.FORMAT_RAW, filters=[lzma2])
        self.check = lzma.LZMACompressor(format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, filters=_CHECK_ONLY)
        # The check is computed on a thread of its own, beside the block's
        # LZMA2 (lzma lets go of the interpreter's lock), in the order of
        # the chunks.
        self.checking = concurrent.futures.ThreadPoolExecutor(1)
        self.checked = []
        # LZMA2 takes each chunk on a thread of its own too, while the
        # filter, in Python, converts the next.
        self.encoding = concurrent.futures.ThreadPoolExecutor(1)
        self.encoded = None
        self.tail = b""
        self.header = block_header([(first["id"], struct.pack("<I", start) if start else b""),
                                    (lzma.FILTER_LZMA2, lzma2_properties(lzma2["dict_size"]))])
        self.compressed = 0
        self.length = length
        self.started = False

    def _begin(self):
        if self.started:
            return b""
        self.started = True
        return stream_header() + self.header

    def _keep(self, out):
        self.tail = (self.tail + out)[-4096:]

    def compress(self, data):
        # At most a few chunks wait for it, so memory stays bounded.
        while len(self.checked) > 2:
            self.checked.pop(0).result()
        self.checked.append(self.checking.submit(lambda: self._keep(self.check.compress(data))))
        converted = self.branch.update(data)
        out = self._encoded()
        self.encoded = self.encoding.submit(self.lzma2.compress, converted)
        self.compressed += len(out)
        return self._begin() + out

    def _encoded(self):
        """What LZMA2 gave for the chunk before, once it is done."""
        return self.encoded.result() if self.encoded else b""

    def flush(self):
        self.checking.shutdown()
        for done in self.checked:
            done.result()
        self._keep(self.check.flush())
        out = self._encoded()
        self.encoding.shutdown()
        out += self.lzma2.compress(self.branch.flush()) + self.lzma2.flush()
        self.compressed += len(out)
        unpadded = len(self.header) + self.compressed + CHECK_SIZE
        padding = bytes(-(len(self.header) + self.compressed) % 4)
        # lzma writes no block for no data; their CRC64 is 0.
        check = check_of(self.tail) if self.length else bytes(CHECK_SIZE)
        return (self._begin() + out + padding + check
                + index_and_footer([Block("", unpadded, self.length)]))


def own_filter_stream(data, filters):
    """The stream of one block of data (bytes) with a chain that starts with
    one of OWN_FILTERS, made in memory: for a few bytes."""
    encoder = _OwnFilterEncoder(filters, len(data))
    return encoder.compress(data) + encoder.flush()


def _single_block(path, uncompressed):
    """The one block of the stream lzma wrote to path."""
    with open(path, "rb") as f:
        header = f.read(HEADER_SIZE)
        size = f.seek(0, os.SEEK_END)
        f.seek(size - FOOTER_SIZE)
        index_size = read_footer(f.read(FOOTER_SIZE))
        f.seek(size - FOOTER_SIZE - index_size)
        records = read_index(f.read(index_size))
    # lzma's own output: anything else here is a fault of this module.
    assert header == stream_header() and len(records) == 1
    unpadded, decoded = records[0]
    assert decoded == uncompressed
    block = Block(path, unpadded, decoded)
    assert HEADER_SIZE + block.padded + index_size + FOOTER_SIZE == size
    return block


class Malformed(ValueError):
    """A stream's header, block header, index or footer is not as this
    module writes them; the text says which and how."""


def read_footer(footer):
    """The size of the index that the 12-byte stream footer announces."""
    if len(footer) != FOOTER_SIZE or footer[10:] != FOOTER_MAGIC:
        raise Malformed("its footer is missing")
    if struct.unpack_from("<I", footer)[0] != zlib.crc32(footer[4:10]):
        raise Malformed("its footer fails its check")
    if footer[8:10] != FLAGS:
        raise Malformed("its footer's flags differ from its header's")
    return (struct.unpack_from("<I", footer, 4)[0] + 1) * 4


def read_index(index):
    """The (unpadded, uncompressed) sizes of each block that the index lists."""
    if len(index) < 8 or index[0] != 0:
        raise Malformed("its index is missing")
    if struct.unpack_from("<I", index, len(index) - 4)[0] != zlib.crc32(index[:-4]):
        raise Malformed("its index fails its check")
    try:
        count, at = read_varint(index, 1)
        records = []
        for _ in range(count):
            unpadded, at = read_varint(index, at)
            uncompressed, at = read_varint(index, at)
            records.append((unpadded, uncompressed))
    except IndexError:
        raise Malformed("its index is cut short")
    if at + (-at % 4) != len(index) - 4 or any(index[at:-4]):
        raise Malformed("its index's size disagrees with its records")
    return records


def read_block_header(data):
    """The filter chain of a block header (data: the header's bytes, the
    first giving their count): a list of (filter id, properties' bytes)."""
    size = (data[0] + 1) * 4
    if data[0] == 0 or len(data) < size:
        raise Malformed("a block header is missing")
    if struct.unpack_from("<I", data, size - 4)[0] != zlib.crc32(data[:size - 4]):
        raise Malformed("a block header fails its check")
    flags = data[1]
    at = 2
    try:
        for present in (0x40, 0x80):
            if flags & present:
                _, at = read_varint(data, at)
        chain = []
        for _ in range((flags & 3) + 1):
            filter_id, at = read_varint(data, at)
            length, at = read_varint(data, at)
            chain.append((filter_id, bytes(data[at:at + length])))
            at += length
    except IndexError:
        raise Malformed("a block header is cut short")
    if at > size - 4:
        raise Malformed("a block header's filters overrun it")
    return chain


def lzma2_dictionary(properties):
    """The dictionary size an LZMA2 filter's one property byte encodes."""
    bits = properties[0] & 0x3F
    if bits > 40:
        raise Malformed("a block's dictionary size is not valid")
    return 0xFFFFFFFF if bits == 40 else (2 | bits & 1) << (bits // 2 + 11)


def stream_header():
    return MAGIC + FLAGS + struct.pack("<I", zlib.crc32(FLAGS))


def index_and_footer(blocks):
    """The index of the blocks and the stream footer after it."""
    index = bytearray(b"\x00" + varint(len(blocks)))
    for b in blocks:
        index += varint(b.unpadded) + varint(b.uncompressed)
    index += bytes(-len(index) % 4)
    index += struct.pack("<I", zlib.crc32(index))
    backward = struct.pack("<I", len(index) // 4 - 1)
    footer = struct.pack("<I", zlib.crc32(backward + FLAGS)) + backward + FLAGS + FOOTER_MAGIC
    return bytes(index) + footer


def joined_size(blocks):
    """The size of the stream join writes of the blocks."""
    return HEADER_SIZE + sum(b.padded for b in blocks) + len(index_and_footer(blocks))


def join(blocks, out):
    """Writes one stream of the blocks, in their order, to the open binary
    file `out`; gives the stream's size (joined_size)."""
    out.write(stream_header())
    for b in blocks:
        with open(b.path, "rb") as f:
            f.seek(HEADER_SIZE)
            left = b.padded
            while left:
                chunk = f.read(min(left, _CHUNK))
                assert chunk, f"{b.path} is shorter than its index says"
                out.write(chunk)
                left -= len(chunk)
    out.write(index_and_footer(blocks))
    return joined_size(blocks)
