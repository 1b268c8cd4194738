"""The carried payload's .xz stream, read back: its blocks as the index and
the block headers describe them, held to what the launcher decodes (a
check, the x86 or ARM64 filter and LZMA2 only, a dictionary within its
limit, nothing after the stream), and its decoded bytes in pieces, block by
block: lzma decodes a block as a stream of its own, a piece ahead on a
worker thread while the caller checks and writes the piece before, and a
block with the
ARM64 filter, which lzma has no decoder for, as raw LZMA2, the filter then
undone here (arm64_filter); a block of the packer's x86 split
(format/x86_split.py) by its Python reader, as it is decoded: raw LZMA2 by
lzma a piece ahead on a worker thread, the split undone piece by piece
(bcj2.Decoder) once its small streams are gathered.

The pieces are bounded, so memory is the decoder's (about the largest
dictionary) and a few megabytes, whatever the stream's size; a split
block adds its small streams (its call and jump targets and its range
coder's bytes, about a twentieth of its code)."""

import concurrent.futures
import contextlib
import functools
import lzma
import sys
from dataclasses import dataclass

from ..format import arm64_filter, bcj2, x86_split, xz_stream
from ..format.file_kinds import DICTIONARY_LIMIT
from ..problem import Problem

# Read from the file and decoded at a time: large enough that the
# interpreter's share stays small beside the decoder's.
_READ = 1 << 20
_PIECE = 4 << 20
# A split block's pieces of LZMA2 output: the first is decoded before the
# Python reader can start and the last undone after lzma has ended, yet
# fewer pieces cost less (libvips' split block: 0.40 s in pieces of 1 MiB,
# 0.35 s of 4 MiB).
_SPLIT_PIECE = _PIECE
# The largest block header the format allows.
_HEADER_LARGEST = 1024
_FILTER_NAMES = {lzma.FILTER_X86: "x86", arm64_filter.FILTER_ID: "arm64", lzma.FILTER_LZMA2: "lzma2",
                 x86_split.FILTER_ID: "x86 split"}
# The branch filters lzma has no decoder for, undone here, by name.
_OWN_FILTERS = {"arm64": arm64_filter}
# Start offsets the launcher's decoder takes, by filter: a multiple of this.
_START_STEP = {"x86": 1, "arm64": 4}
# An LZMA2 chunk starts with a control byte: 1 and 2 for data stored as
# they are (two bytes of size follow), from 0x80 on LZMA data, from 0xC0 on
# with new properties (lc, lp, pb) after its two sizes. Incompressible data
# make stored chunks of up to 64 KiB, so the first LZMA chunk may lie a few
# chunks in.
_NEW_PROPERTIES = 0xC0
_CHUNKS_LOOKED_AT = 256


@dataclass
class BlockInfo:
    """One block: where it starts in the stream, its sizes, its filters
    (name and settings, in the order the encoder applied them)."""
    offset: int
    compressed: int
    decoded: int
    filters: list

    @property
    def split(self):
        return self.filters[0]["filter"] == "x86 split"


@dataclass
class StreamInfo:
    """The stream as its index describes it."""
    check: str
    blocks: list
    decoded: int
    size: int


class Stream:
    """The stream that lies at `offset` in the file at `path`, `size` bytes
    long; `where` names it in messages."""

    def __init__(self, path, offset, size, where):
        self.path, self.offset, self.size, self.where = path, offset, size, where

    def _damaged(self, why):
        return Problem(f"{self.where}: is damaged ({why})")

    def info(self):
        """The StreamInfo; a Problem when the header, the index, the
        footer or a block header is damaged, or the launcher would refuse
        the stream."""
        if self.size < xz_stream.HEADER_SIZE + xz_stream.FOOTER_SIZE:
            raise self._damaged("it is too short to be a stream")
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            header = f.read(xz_stream.HEADER_SIZE)
            f.seek(self.offset + self.size - xz_stream.FOOTER_SIZE)
            footer = f.read(xz_stream.FOOTER_SIZE)
            try:
                if header[:len(xz_stream.MAGIC)] != xz_stream.MAGIC:
                    raise xz_stream.Malformed("its header is missing")
                # The packer's flags: a CRC64 check, which the launcher
                # compares for every block.
                if header != xz_stream.stream_header():
                    raise xz_stream.Malformed("its header is not the one the packer writes")
                index_size = xz_stream.read_footer(footer)
                index_at = self.size - xz_stream.FOOTER_SIZE - index_size
                if index_at < xz_stream.HEADER_SIZE:
                    raise xz_stream.Malformed("its index is larger than the stream")
                f.seek(self.offset + index_at)
                records = xz_stream.read_index(f.read(index_size))
                blocks, at = [], xz_stream.HEADER_SIZE
                for unpadded, decoded in records:
                    f.seek(self.offset + at)
                    head = f.read(1024)
                    chain = _filters(xz_stream.read_block_header(head))
                    properties = _lzma_properties(f, self.offset + at + (head[0] + 1) * 4, self.offset + at + unpadded)
                    # A split block's first chunk is its small streams',
                    # not its code's.
                    if properties and chain[0]["filter"] != "x86 split":
                        lc_lp_pb = properties
                        chain[-1].update(lc=lc_lp_pb % 9, lp=lc_lp_pb // 9 % 5, pb=lc_lp_pb // 45)
                    blocks.append(BlockInfo(at, unpadded, decoded, chain))
                    at += (unpadded + 3) & ~3
                    if at > index_at:
                        raise xz_stream.Malformed("its blocks run into its index")
                if at != index_at:
                    raise xz_stream.Malformed("its index does not account for all its blocks")
            except xz_stream.Malformed as e:
                raise self._damaged(str(e))
            except _Refused as e:
                raise Problem(f"{self.where}: {e}, which the launcher refuses")
        return StreamInfo("CRC64", blocks, sum(b.decoded for b in blocks), self.size)

    def pieces(self, blocks):
        """The decoded bytes in pieces of at most a few megabytes, block by
        block. A Problem naming the block when its data fail their checks,
        disagree with the index or are cut short; what was given before it
        is not taken back."""
        with open(self.path, "rb") as f:
            for n, b in enumerate(blocks, 1):
                where = f"block {n} of {len(blocks)}"
                f.seek(self.offset + b.offset)
                if b.split:
                    yield from self._split_block(f, b, where)
                elif b.filters[0]["filter"] in _OWN_FILTERS and not liblzma_decodes(b.filters[0]["filter"]):
                    yield from self._own_filter_block(f, b, where)
                else:
                    # lzma decodes the next piece while the caller takes this one.
                    yield from _ahead(self._lzma_block(f, b, where))

    def _read(self, f, size, where):
        data = f.read(size)
        if len(data) < size:
            raise self._damaged(f"it is cut short in {where}")
        return data

    def _lzma_block(self, f, block, where):
        """The pieces of a block lzma decodes, fed to it as a stream of its
        own: the stream's header, the block, an index of that block alone
        (from the stream's index) and the footer."""
        decoder = lzma.LZMADecompressor(format=lzma.FORMAT_XZ)
        left = (block.compressed + 3) & ~3
        parts = [(xz_stream.stream_header(), where)]
        tail = (xz_stream.index_and_footer([xz_stream.Block("", block.compressed, block.decoded)]),
                f"{where}: its sizes disagree with the index")
        try:
            while True:
                if decoder.needs_input:
                    if parts:
                        data, doing = parts.pop(0)
                    elif left:
                        data = self._read(f, min(_READ, left), where)
                        left -= len(data)
                        doing = where
                    elif tail:
                        (data, doing), tail = tail, None
                    else:
                        break
                else:
                    data = b""
                piece = decoder.decompress(data, _PIECE)
                if piece:
                    yield piece
                if decoder.eof:
                    break
        except lzma.LZMAError as e:
            raise self._damaged(f"{doing}: {e}")
        if not decoder.eof or decoder.unused_data or left or parts or tail:
            raise self._damaged(f"{where}: its sizes disagree with the index")

    def _own_filter_block(self, f, block, where):
        """The pieces of a block whose branch filter lzma lacks: its LZMA2
        data decoded by lzma as raw LZMA2, the filter undone here, and the
        check compared by lzma, which is given the decoded bytes as a block
        of LZMA2 chunks stored as they are, with the block's check."""
        head = self._read(f, 1, where)
        header_size = (head[0] + 1) * 4
        f.seek(header_size - 1, 1)
        data_size = block.compressed - header_size - xz_stream.CHECK_SIZE
        if data_size <= 0:
            raise self._damaged(f"{where}: it is shorter than its header and check")
        if len(block.filters) != 2:
            raise Problem(f"{self.where}: {where} has the {block.filters[0]['filter']} filter before others, "
                          "which the packer does not write and this reader does not undo")
        first, lzma2 = block.filters
        branch = _OWN_FILTERS[first["filter"]].Coder(False, first.get("start_offset", 0))
        decoder = lzma.LZMADecompressor(format=lzma.FORMAT_RAW,
                                        filters=[{"id": lzma.FILTER_LZMA2, "dict_size": lzma2["dictionary"]}])
        checker = xz_stream.Checker(where, block.decoded)
        decoded = 0
        # lzma decodes the next piece while the filter is undone on this
        # one: the two take about as long.
        for raw in _ahead(self._raw_lzma2(f, decoder, data_size, where)):
            piece = branch.update(raw)
            decoded += len(piece)
            if decoded > block.decoded:
                raise self._damaged(f"{where}: it decodes to more than the index says")
            if piece:
                checker.feed(piece)
                yield piece
        piece = branch.flush()
        decoded += len(piece)
        if decoded != block.decoded:
            raise self._damaged(f"{where}: it decodes to {decoded:,} bytes, the index says {block.decoded:,}")
        trailer = self._read(f, -data_size % 4 + xz_stream.CHECK_SIZE, where)
        if any(trailer[:-xz_stream.CHECK_SIZE]):
            raise self._damaged(f"{where}: its padding is not zeros")
        if piece:
            checker.feed(piece)
        problem = checker.finish(trailer[-xz_stream.CHECK_SIZE:])
        if problem:
            raise self._damaged(problem)
        if piece:
            yield piece

    def _split_block(self, f, block, where):
        """The pieces of a block of the x86 split, decoded as they are
        read: its LZMA2 data by lzma on a worker thread a piece ahead, its
        small streams gathered first, then its main stream undone piece by
        piece in Python while lzma decodes the next (lzma takes the
        longer), and the code's CRC64 compared as it passes. Held: the small
        streams and a few pieces of _SPLIT_PIECE, not the block. Every
        damage is told as for the block decoded whole (x86_split.decode),
        in the same order: its size against the index's before decoding,
        a damage of its LZMA2 data before one of its streams, the code's
        size before its check."""
        start = self.offset + block.offset
        padded = (block.compressed + 3) & ~3
        # The block's last byte, so that a file cut short is told first.
        f.seek(start + padded - 1)
        self._read(f, 1, where)
        f.seek(start)
        header = self._read(f, min(padded, _HEADER_LARGEST), where)
        chain = xz_stream.read_block_header(header)
        head = (header[0] + 1) * 4
        end = block.compressed - xz_stream.CHECK_SIZE
        if end < head:
            raise self._damaged(f"{where}: its size disagrees with the index")
        f.seek(start + end)
        trailer = self._read(f, padded - end, where)
        if any(trailer[:-xz_stream.CHECK_SIZE]):
            raise self._damaged(f"{where}: its size disagrees with the index")

        def packed():
            f.seek(start + head)
            left = end - head
            while left:
                data = self._read(f, min(_READ, left), where)
                left -= len(data)
                yield data

        split = _ahead(x86_split.split_pieces(xz_stream.lzma2_dictionary(chain[1][1]), packed(), _SPLIT_PIECE))
        checker = xz_stream.Checker(where, block.decoded)
        decoded = 0
        try:
            with contextlib.closing(split):
                for piece in x86_split.code_pieces(chain[0][1], split):
                    decoded += len(piece)
                    # Past the index's size the code is only counted, for
                    # the message.
                    if decoded <= block.decoded:
                        checker.feed(piece)
                        yield piece
        except (bcj2.Damaged, lzma.LZMAError) as e:
            raise self._damaged(f"{where}: its x86 split does not decode: {e}")
        except xz_stream.Malformed as e:
            raise self._damaged(f"{where}: {e}")
        if decoded != block.decoded:
            raise self._damaged(f"{where}: it decodes to {decoded:,} bytes, its index record says {block.decoded:,}")
        if checker.finish(trailer[-xz_stream.CHECK_SIZE:]) is not None:
            raise self._damaged(f"{where}: it fails its check")

    def _raw_lzma2(self, f, decoder, left, where):
        """The pieces raw LZMA2 data of `left` bytes in f decode to."""
        try:
            while not decoder.eof:
                data = b""
                if decoder.needs_input:
                    if not left:
                        raise self._damaged(f"{where}: its data end before their end mark")
                    data = self._read(f, min(_READ, left), where)
                    left -= len(data)
                piece = decoder.decompress(data, _PIECE)
                if piece:
                    yield piece
        except lzma.LZMAError as e:
            raise self._damaged(f"{where}: {e}")
        if left or decoder.unused_data:
            raise self._damaged(f"{where}: its data go on after their end mark")


_END = object()
# The interpreter's switch interval while _ahead's worker decodes, seconds.
_SWITCH = 0.0002
# Words that hold a BL and an ADRP, for the probe below.
_PROBE = bytes.fromhex("00000094ffffff97000000900000f0f0")


@functools.cache
def liblzma_decodes(name):
    """Whether the liblzma that Python's lzma was built with decodes .xz
    blocks of the branch filter `name` itself (XZ Utils 5.4 and later
    decode the ARM64 filter, though lzma's own filter chains refuse it):
    then lzma decodes such a block as any other, as fast as `xz -dc`, and
    this module undoes the filter itself only where it does not."""
    module = _OWN_FILTERS[name]
    stream = xz_stream.own_filter_stream(_PROBE, [{"id": module.FILTER_ID},
                                                  {"id": lzma.FILTER_LZMA2, "dict_size": 4096}])
    try:
        return lzma.decompress(stream, format=lzma.FORMAT_XZ) == _PROBE
    except lzma.LZMAError:
        return False


def _ahead(items):
    """The items of an iterator, each made on a thread of its own while the
    caller has the one before; what the iterator raises, raised here.

    lzma takes the interpreter's lock back each time its output buffer
    grows, a few times a piece; while the caller runs Python, each such
    wait would last the interpreter's switch interval (5 ms), about as
    long as lzma takes to decode the 256 KiB it waited for. So the
    interval is made _SWITCH while the worker works (libvips' split block:
    0.57 s read in pieces of 1 MiB at 5 ms, 0.40 s at 0.2 ms), and put
    back after."""
    interval = sys.getswitchinterval()
    sys.setswitchinterval(min(interval, _SWITCH))
    try:
        with concurrent.futures.ThreadPoolExecutor(1) as worker:
            items = iter(items)
            pending = worker.submit(next, items, _END)
            while True:
                item = pending.result()
                if item is _END:
                    return
                pending = worker.submit(next, items, _END)
                yield item
    finally:
        sys.setswitchinterval(interval)


class _Refused(ValueError):
    """A stream that decodes, but not in the launcher."""


def _lzma_properties(f, at, end):
    """The lc, lp and pb byte of the block's first LZMA chunk (its data
    from `at` to `end` in the file f), past the chunks stored as they are;
    None when it has none."""
    for _ in range(_CHUNKS_LOOKED_AT):
        if at >= end:
            return None
        f.seek(at)
        head = f.read(6)
        if len(head) < 6 or head[0] == 0:
            return None
        if head[0] in (1, 2):
            at += 3 + int.from_bytes(head[1:3], "big") + 1
            continue
        if head[0] < 0x80:
            return None
        return head[5] if head[0] >= _NEW_PROPERTIES else None
    return None


def _filters(chain):
    """The chain as reported: names and settings; a _Refused for one the
    launcher does not decode."""
    out = []
    for n, (filter_id, properties) in enumerate(chain):
        name = _FILTER_NAMES.get(filter_id)
        if name is None:
            raise _Refused(f"a block uses the filter {filter_id:#x}")
        if name == "x86 split":
            if n != 0 or len(chain) != 2:
                raise xz_stream.Malformed("a block's x86 split is not its one filter before LZMA2")
            calls, jumps, coder = x86_split.read_properties(properties)
            out.append({"filter": name, "calls": calls, "jumps": jumps, "coder": coder})
        elif name == "lzma2":
            if n != len(chain) - 1 or len(properties) != 1:
                raise xz_stream.Malformed("a block's LZMA2 filter is not last or has no dictionary")
            dictionary = xz_stream.lzma2_dictionary(properties)
            if dictionary > DICTIONARY_LIMIT:
                raise _Refused(f"a block's dictionary is {dictionary:,} bytes, over {DICTIONARY_LIMIT:,}")
            out.append({"filter": name, "dictionary": dictionary})
        else:
            if n == len(chain) - 1 or len(properties) not in (0, 4):
                raise xz_stream.Malformed(f"a block's {name} filter is last or has properties of "
                                          f"{len(properties)} bytes")
            start = int.from_bytes(properties, "little")
            if start % _START_STEP[name]:
                raise _Refused(f"a block's {name} filter starts at {start}, not a multiple of {_START_STEP[name]}")
            out.append({"filter": name, **({"start_offset": start} if properties else {})})
    return out
