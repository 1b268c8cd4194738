"""The x86 split block as the packer writes it and as inspect and extract
read it back: the code exactly, the form named with its streams, and the
split blocks the launcher refuses (the unit tests' fixtures, made by the
same script) refused here too, naming the block and the damage."""

import lzma
import sys
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "packer"))
sys.path.insert(0, str(REPO / "tests" / "unit"))

import make_xz_fixtures as fx  # noqa: E402
from installer_packer.format import bcj2, x86_split, xz_stream  # noqa: E402
from installer_packer.format.file_kinds import NATIVE_X86_SPLIT, dictionary_size  # noqa: E402
from installer_packer.problem import Problem  # noqa: E402
from installer_packer.read import stream as stream_module  # noqa: E402
from installer_packer.read.stream import Stream  # noqa: E402


def read(tmp_path, stream):
    path = tmp_path / "stream.xz"
    path.write_bytes(stream)
    s = Stream(str(path), 0, len(stream), "its payload's .xz stream")
    info = s.info()
    return info, b"".join(s.pieces(info.blocks))


def test_the_packers_block_reads_back_and_is_named(tmp_path):
    code = fx.code_like(300_000, 5)
    source = tmp_path / "code.bin"
    source.write_bytes(b"before" + code)
    block = x86_split.compress_block(str(source), 6, len(code), NATIVE_X86_SPLIT.options, dictionary_size,
                                     str(tmp_path / "block.xz"))
    stream = tmp_path / "block.xz"
    info, decoded = read(tmp_path, stream.read_bytes())
    assert decoded == code
    assert block.uncompressed == len(code) and info.decoded == len(code)
    (only,) = info.blocks
    assert [f["filter"] for f in only.filters] == ["x86 split", "lzma2"]
    split = only.filters[0]
    assert split["calls"] % 4 == 0 and split["jumps"] % 4 == 0 and split["coder"] >= 5
    assert split["calls"] > 0 and split["jumps"] > 0
    # xz itself does not know the filter.
    with pytest.raises(lzma.LZMAError):
        lzma.decompress(stream.read_bytes())


def test_the_same_code_gives_the_same_block(tmp_path):
    code = fx.code_like(100_000, 6)
    (tmp_path / "code.bin").write_bytes(code)
    made = [x86_split.compress_block(str(tmp_path / "code.bin"), 0, len(code), NATIVE_X86_SPLIT.options,
                                     dictionary_size, str(tmp_path / f"{n}.xz")) for n in range(2)]
    assert (tmp_path / "0.xz").read_bytes() == (tmp_path / "1.xz").read_bytes()
    assert made[0].unpadded == made[1].unpadded


def test_the_block_is_the_same_however_its_main_stream_is_handed_over(tmp_path, monkeypatch):
    # The split hands the main stream to its encoder in pieces as it goes;
    # the encoder's output, and so the block, does not depend on them, and
    # the progress comes piece by piece, adding up to the code's length.
    code = fx.code_like(200_000, 7)
    (tmp_path / "code.bin").write_bytes(code)
    made = {}
    for emitted in (1 << 30, 4096):
        monkeypatch.setattr(bcj2, "EMITTED", emitted)
        told = []
        x86_split.compress_block(str(tmp_path / "code.bin"), 0, len(code), NATIVE_X86_SPLIT.options,
                                 dictionary_size, str(tmp_path / f"{emitted}.xz"), told.append)
        made[emitted] = (tmp_path / f"{emitted}.xz").read_bytes(), told
    (whole, told_once), (in_pieces, told) = made[1 << 30], made[4096]
    assert in_pieces == whole
    assert sum(told_once) == sum(told) == len(code)
    assert len(told) > 20 and max(told) < len(code) // 10


STREAMS = [
    ("alone", lambda code: [fx.SplitBlock(code)]),
    ("two-in-a-row", lambda code: [fx.SplitBlock(code[:20_000]), fx.SplitBlock(code[20_000:])]),
    ("between-others", lambda code: [fx.Block(code[:10_000], [fx.lzma2()], lzma.CHECK_CRC64),
                                     fx.SplitBlock(code[10_000:30_000]),
                                     fx.Block(code[30_000:], [fx.X86, fx.lzma2()], lzma.CHECK_CRC64)]),
]


@pytest.mark.parametrize("blocks", [s[1] for s in STREAMS], ids=[s[0] for s in STREAMS])
def test_streams_with_split_blocks_read_back(tmp_path, blocks):
    code = fx.code_like(50_000, 7)
    _, decoded = read(tmp_path, fx.stream_of(blocks(code), lzma.CHECK_CRC64))
    assert decoded == code


SMALL = fx.code_like(3000, 8)
DAMAGED = [
    # id, the block, what the message says after "is damaged (block 1 of 1: "
    ("call-stream-with-a-target-more", fx.SplitBlock(SMALL, lambda m, c, j, r: (m, c + bytes(4), j, r)),
     "its x86 split does not decode: its call or jump stream holds more than its code uses"),
    ("coder-with-a-byte-more", fx.SplitBlock(SMALL, lambda m, c, j, r: (m, c, j, r + b"\x00")),
     "its x86 split does not decode: its range coder's stream does not end where it should"),
    ("coder-not-starting-with-zero", fx.SplitBlock(SMALL, lambda m, c, j, r: (m, c, j, b"\x01" + r[1:])),
     "its x86 split does not decode: its range coder's stream does not start as one does"),
    ("jump-stream-one-target-short", fx.SplitBlock(SMALL, lambda m, c, j, r: (m, c, j[:-4], r)),
     "its x86 split does not decode: its jump stream ends early"),
    ("sizes-past-the-data", fx.SplitBlock(SMALL, sizes=(1 << 24, 1 << 24, 1 << 20)),
     "its x86 split does not decode: its streams are shorter than its header says"),
    ("main-stream-changed", fx.SplitBlock(SMALL, lambda m, c, j, r: (m[:100] + b"\x00" + m[101:], c, j, r)),
     "it fails its check"),
]


@pytest.mark.parametrize("block, says", [d[1:] for d in DAMAGED], ids=[d[0] for d in DAMAGED])
def test_damaged_split_blocks_are_named(tmp_path, block, says):
    with pytest.raises(Problem) as refused:
        read(tmp_path, fx.stream_of([block], lzma.CHECK_CRC64))
    assert str(refused.value) == f"its payload's .xz stream: is damaged (block 1 of 1: {says})"


def changed_data(block, change):
    """block with its LZMA2 data changed by change(packed), the index's
    record following."""
    packed = change(block.data[:block.compressed_size])
    block.data, block.compressed_size = packed + bytes(-len(packed) % 4), len(packed)
    return block


def sized(block, size):
    block.size = size
    return block


def two_damages():
    # The jump stream a target short, and the LZMA2 data cut before their
    # end: the LZMA2 data's damage is told, as it is for the block whole.
    return changed_data(fx.SplitBlock(SMALL, lambda m, c, j, r: (m, c, j[:-4], r)), lambda d: d[:-1])


MORE_DAMAGED = [
    ("lzma2-data-without-their-end", changed_data(fx.SplitBlock(SMALL), lambda d: d[:-1]),
     "its x86 split does not decode: its LZMA2 data are cut short"),
    ("lzma2-data-going-on-after-their-end", changed_data(fx.SplitBlock(SMALL), lambda d: d + b"\x00" * 3),
     "its x86 split does not decode: its LZMA2 data end before the block does"),
    ("two-damages", two_damages(), "its x86 split does not decode: its LZMA2 data are cut short"),
    ("a-byte-more-than-the-index-says", sized(fx.SplitBlock(SMALL), len(SMALL) - 1),
     f"it decodes to {len(SMALL):,} bytes, its index record says {len(SMALL) - 1:,}"),
    ("a-byte-less-than-the-index-says", sized(fx.SplitBlock(SMALL), len(SMALL) + 1),
     f"it decodes to {len(SMALL):,} bytes, its index record says {len(SMALL) + 1:,}"),
]
# Pieces of LZMA2 output and reads of the file small enough that the small
# streams span several, and the main stream is undone in many.
PIECES = [(64, 50), (1000, 333), (4096, 1 << 20)]


@pytest.mark.parametrize("piece, read_size", PIECES, ids=[f"{p}-{r}" for p, r in PIECES])
@pytest.mark.parametrize("block, says", [d[1:] for d in DAMAGED + MORE_DAMAGED],
                         ids=[d[0] for d in DAMAGED + MORE_DAMAGED])
def test_damaged_split_blocks_are_named_the_same_in_pieces(tmp_path, monkeypatch, block, says, piece, read_size):
    monkeypatch.setattr(stream_module, "_SPLIT_PIECE", piece)
    monkeypatch.setattr(stream_module, "_READ", read_size)
    with pytest.raises(Problem) as refused:
        read(tmp_path, fx.stream_of([block], lzma.CHECK_CRC64))
    assert str(refused.value) == f"its payload's .xz stream: is damaged (block 1 of 1: {says})"


@pytest.mark.parametrize("piece, read_size", PIECES, ids=[f"{p}-{r}" for p, r in PIECES])
def test_a_split_block_is_decoded_in_bounded_pieces(tmp_path, monkeypatch, piece, read_size):
    monkeypatch.setattr(stream_module, "_SPLIT_PIECE", piece)
    monkeypatch.setattr(stream_module, "_READ", read_size)
    code = fx.code_like(120_000, 10)
    path = tmp_path / "stream.xz"
    path.write_bytes(fx.stream_of([fx.Block(code[:5_000], [fx.lzma2()], lzma.CHECK_CRC64),
                                   fx.SplitBlock(code[5_000:])], lzma.CHECK_CRC64))
    s = Stream(str(path), 0, path.stat().st_size, "its payload's .xz stream")
    pieces = list(s.pieces(s.info().blocks[1:]))
    assert b"".join(pieces) == code[5_000:]
    # A piece of main stream gives at most its bytes and 4 for each of
    # its candidates back.
    assert len(pieces) > 115_000 // (5 * piece)
    assert max(map(len, pieces)) <= 5 * piece


HEADERS = [
    ("sizes-not-targets", fx.SplitBlock(SMALL, sizes=(5, 0, 5)), "a split block's stream sizes cannot be"),
    ("properties-of-eleven-bytes", fx.SplitBlock(SMALL, properties=bytes(11)),
     "a split block's filter properties are not three sizes"),
]


@pytest.mark.parametrize("block, says", [d[1:] for d in HEADERS], ids=[d[0] for d in HEADERS])
def test_split_headers_that_cannot_be_are_refused_before_decoding(tmp_path, block, says):
    path = tmp_path / "stream.xz"
    path.write_bytes(fx.stream_of([block], lzma.CHECK_CRC64))
    with pytest.raises(Problem) as refused:
        Stream(str(path), 0, path.stat().st_size, "its payload's .xz stream").info()
    assert str(refused.value) == f"its payload's .xz stream: is damaged ({says})"


def test_a_check_is_compared_not_only_read():
    code = fx.code_like(70_000, 9)
    check = xz_stream.crc64(code)
    assert x86_split.check_matches(code, check)
    assert not x86_split.check_matches(code, bytes([check[0] ^ 1]) + check[1:])
    assert not x86_split.check_matches(code[:-1] + bytes([code[-1] ^ 1]), check)
