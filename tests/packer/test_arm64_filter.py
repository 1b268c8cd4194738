"""The ARM64 branch filter made in Python gives the bytes XZ Utils' filter
gives (`xz --arm64`, Debian's xz-utils) for the same input and start
offset, undoes itself exactly, and gives the same bytes whatever pieces the
data come in; a block made with it is a stream xz decodes."""

import lzma
import random
import struct
import subprocess

import pytest

from arm64_sample import arm64_image
from installer_packer.format import arm64_filter, xz_stream
from installer_packer.format.file_kinds import NATIVE_ARM64


def by_xz(data, start):
    """data through xz's ARM64 filter: a raw stream of the filter and LZMA2,
    whose LZMA2 alone lzma then decodes."""
    option = f"--arm64=start={start}" if start else "--arm64"
    raw = subprocess.run(["xz", "--format=raw", option, "--lzma2=preset=0,dict=64KiB", "-c"], input=data,
                         capture_output=True, check=True).stdout
    return lzma.decompress(raw, format=lzma.FORMAT_RAW, filters=[{"id": lzma.FILTER_LZMA2, "dict_size": 1 << 16}])


def words(*values):
    return struct.pack(f"<{len(values)}I", *values)


def edges():
    # BL at every end of its range; ADRP with offsets at the edges of the
    # +-512 MiB it converts and just beyond; their look-alikes that are
    # neither (other top bits); a word cut off at the end.
    return (words(0x94000000, 0x97FFFFFF, 0x95FFFFFF, 0x96000000, 0x90000000, 0xF0FFFFFF, 0x9001FFE0,
                  0x90FFFFE0, 0xB01FFFE0, 0xD0FFFFFF, 0x90200000, 0x90E00000, 0x917FFFFF, 0x98000000, 0x14000000,
                  0x1000FFFF, 0x9F000000)
            + b"\x00\x00\x00\x94\x00\x00\x94")


CASES = [
    # id, data
    ("code", arm64_image(1, 60_000)),
    ("edges", edges()),
    ("random", random.Random(2).randbytes(200_003)),
    ("every-word-a-candidate", bytes(b for _ in range(5000) for b in (1, 2, 3, 0x94, 4, 5, 6, 0x90))),
    ("shorter-than-a-word", b"\x00\x00\x94"),
    ("empty", b""),
]


@pytest.mark.parametrize("start", [0, 4, 0x1000, 0xFFFFF000], ids=lambda s: f"start-{s:#x}")
@pytest.mark.parametrize("data", [c[1] for c in CASES], ids=[c[0] for c in CASES])
def test_the_filter_is_xz_s(data, start):
    encoded = arm64_filter.convert(data, start, True)
    assert encoded == by_xz(data, start)
    assert arm64_filter.convert(encoded, start, False) == data


@pytest.mark.parametrize("cuts", [[1], [3, 4, 5], [4096, 8191], [2, 3]], ids=lambda c: "-".join(map(str, c)))
def test_pieces_give_the_same_bytes_as_the_whole(cuts):
    data = arm64_image(3, 5000)
    for encode in (True, False):
        coder = arm64_filter.Coder(encode, 8)
        out, at = b"", 0
        for cut in cuts + [len(data)]:
            out += coder.update(data[at:cut])
            at = cut
        assert out + coder.flush() == arm64_filter.convert(data, 8, encode)


@pytest.mark.parametrize("size", [0, 3, 4097, 300_001])
def test_a_block_made_with_it_is_a_stream_xz_decodes(tmp_path, size):
    source = tmp_path / "code.bin"
    source.write_bytes((arm64_image(4, 80_000) * 2)[:size])
    block = xz_stream.compress_block(str(source), 0, size, NATIVE_ARM64.filters(size), str(tmp_path / "b.xz"))
    stream = (tmp_path / "b.xz").read_bytes()
    assert block.uncompressed == size and len(stream) == xz_stream.joined_size([block])
    listed = subprocess.run(["xz", "--robot", "-lvv", str(tmp_path / "b.xz")], capture_output=True, text=True,
                            check=True).stdout
    assert [line.split("\t")[15].split("=")[0] for line in listed.splitlines() if line.startswith("block")] == \
        ["--arm64 --lzma2"]
    assert subprocess.run(["xz", "-dc", str(tmp_path / "b.xz")], capture_output=True, check=True).stdout == \
        source.read_bytes()


@pytest.mark.parametrize("by_liblzma", [True, False], ids=["liblzma", "python"])
@pytest.mark.parametrize("damage,says", [
    (None, None),
    ("data", "block 1 of 1: "),
    ("check", "block 1 of 1: "),
    ("last-data-byte", "block 1 of 1: "),
], ids=["whole", "data", "check", "last-data-byte"])
def test_the_reader_undoes_the_filter_and_names_the_damaged_block(tmp_path, monkeypatch, by_liblzma, damage,
                                                                   says):
    # The reader lets liblzma decode the block where it takes the filter
    # (5.4 on), and undoes the filter itself where it does not.
    from installer_packer.problem import Problem
    from installer_packer.read import stream
    if not by_liblzma:
        monkeypatch.setattr(stream, "liblzma_decodes", lambda name: False)
    else:
        assert stream.liblzma_decodes("arm64"), "this liblzma does not decode the ARM64 filter"
    code = arm64_image(7, 300_000) + b"odd"
    source = tmp_path / "code.bin"
    source.write_bytes(code)
    block = xz_stream.compress_block(str(source), 0, len(code), NATIVE_ARM64.filters(len(code)),
                                     str(tmp_path / "b.xz"))
    data = bytearray((tmp_path / "b.xz").read_bytes())
    check_at = 12 + block.padded - xz_stream.CHECK_SIZE
    at = {"data": len(data) // 2, "check": check_at + 2,
          "last-data-byte": check_at - (block.padded - block.unpadded) - 1}
    if damage:
        data[at[damage]] ^= 0x01
    (tmp_path / "b.xz").write_bytes(data)
    read = stream.Stream(str(tmp_path / "b.xz"), 0, len(data), "the stream")
    info = read.info()
    assert [f["filter"] for f in info.blocks[0].filters] == ["arm64", "lzma2"]
    if damage is None:
        assert b"".join(read.pieces(info.blocks)) == code
        return
    with pytest.raises(Problem) as refused:
        b"".join(read.pieces(info.blocks))
    assert f"the stream: is damaged ({says}" in str(refused.value)
    if damage == "check" and not by_liblzma:
        assert "its data fail their check" in str(refused.value)
