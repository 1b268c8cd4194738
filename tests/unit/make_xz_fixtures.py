"""Writes the .xz streams the staging tests decode, and the bytes each must
give, into a folder of the build, with a header naming them and the places
in one stream where the tests damage or cut it.

    make_xz_fixtures.py OUT_DIR
    make_xz_fixtures.py --seeds OUT_DIR   only the small streams that decode,
                                          as seeds for the fuzz target

Python's lzma makes every block; streams of several blocks, with sizes in
their block headers or another dictionary size, are assembled here from
those blocks the way the .xz format lays them out. The content is made
here too, the same on every run, but for the wizard the packer carries,
which is the project's own script compressed as the packer compresses it,
once as it is and once signed by osslsigncode with a key made for the
run."""

import contextlib
import io
import lzma
import os
import random
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib
from pathlib import Path

# The packer's own integer coding of the .xz format, and its compressor.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "packer"))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "packer"))
from arm64_sample import arm64_image  # noqa: E402
from installer_packer.format import bcj2, x86_split, xz_stream  # noqa: E402
from installer_packer.format.file_kinds import ARM64_CODE, LAYOUTS, NATIVE_ARM64, NATIVE_CODE, OTHER_FILES  # noqa: E402
from installer_packer.format.xz_stream import read_varint, varint  # noqa: E402
from installer_packer.write.script_stream import compressed_script  # noqa: E402
from installer_packer.write.signing import Signer  # noqa: E402
from installer_packer.write.solid_payload import Run, compress  # noqa: E402

WIZARD = Path(__file__).resolve().parents[2] / "assets" / "wizard.ps1"

X86 = {"id": lzma.FILTER_X86}


def lzma2(dict_size=1 << 20, preset=2):
    return {"id": lzma.FILTER_LZMA2, "preset": preset, "dict_size": dict_size}


def crc32(data):
    return struct.pack("<I", zlib.crc32(data))


def check_size(check):
    return {lzma.CHECK_NONE: 0, lzma.CHECK_CRC32: 4, lzma.CHECK_CRC64: 8, lzma.CHECK_SHA256: 32}[check]


class Block:
    """One block as Python's lzma writes it, taken apart: header, compressed
    data (padding included) and check."""

    def __init__(self, data, filters, check):
        stream = lzma.compress(data, format=lzma.FORMAT_XZ, check=check, filters=filters)
        backward = (struct.unpack_from("<I", stream, len(stream) - 8)[0] + 1) * 4
        index = len(stream) - 12 - backward
        records, at = read_varint(stream, index + 1)
        assert records == 1
        unpadded, at = read_varint(stream, at)
        self.size, _ = read_varint(stream, at)
        assert self.size == len(data)
        header_size = (stream[12] + 1) * 4
        self.header = stream[12:12 + header_size]
        self.filter_flags = self._filter_flags()
        self.check = stream[index - check_size(check):index]
        self.compressed_size = unpadded - header_size - len(self.check)
        self.data = stream[12 + header_size:index - len(self.check)]

    def _filter_flags(self):
        count = (self.header[1] & 3) + 1
        at = 2
        for _ in range(count):
            _, at = read_varint(self.header, at)
            props, at = read_varint(self.header, at)
            at += props
        return self.header[2:at]

    def with_header(self, sizes=False, dict_prop=None):
        """The block with its header written anew: recording its sizes, or
        asking for another LZMA2 dictionary (the last filter's one byte of
        properties)."""
        filters = bytearray(self.filter_flags)
        if dict_prop is not None:
            filters[-1] = dict_prop
        flags = self.header[1] & 3
        fields = b""
        if sizes:
            flags |= 0xC0
            fields = varint(self.compressed_size) + varint(self.size)
        body = bytes([flags]) + fields + bytes(filters)
        size = (1 + len(body) + 4 + 3) // 4 * 4
        head = bytes([size // 4 - 1]) + body
        head += b"\0" * (size - 4 - len(head))
        copy = object.__new__(Block)
        copy.__dict__.update(self.__dict__)
        copy.header = head + crc32(head)
        return copy

    @property
    def unpadded(self):
        return len(self.header) + self.compressed_size + len(self.check)

    def bytes(self):
        return self.header + self.data + self.check


class SplitBlock:
    """A block of the x86 split, assembled here from its streams as the
    format lays them out (the small ones, then main, each its own LZMA2
    stream, joined): the streams of `data` as BCJ2 splits them, changed by
    `change(main, calls, jumps, coder)` when given, under a header naming
    `sizes` (calls, jumps, coder) when given, or `properties` as they are;
    its check is always the CRC64 of `data`."""

    def __init__(self, data, change=None, sizes=None, properties=None):
        streams = bcj2.encode(data)
        main, calls, jumps, coder = change(*streams) if change else streams
        small = calls + jumps + coder
        dictionary = 1 << 20
        def raw(part, **options):
            return lzma.compress(part, format=lzma.FORMAT_RAW,
                                 filters=[{**lzma2(dictionary), **options}])
        packed = raw(small, lc=0, lp=2, pb=2)[:-1] + raw(main)
        if properties is None:
            properties = struct.pack("<III", *(sizes or (len(calls), len(jumps), len(coder))))
        self.header = x86_split.block_header(properties, x86_split.dictionary_property(dictionary))
        self.size = len(data)
        self.compressed_size = len(packed)
        self.data = packed + bytes(-len(packed) % 4)
        self.check = xz_stream.crc64(data)

    @property
    def unpadded(self):
        return len(self.header) + self.compressed_size + len(self.check)

    def bytes(self):
        return self.header + self.data + self.check


def code_like(size, seed):
    """Bytes like x86-64 code: calls and jumps to places inside, others to
    places outside, conditional jumps, between random instructions."""
    rng = random.Random(seed)
    out = bytearray()
    while len(out) < size:
        pick = rng.random()
        if pick < 0.25:
            out += b"\xe8" + ((rng.randrange(size) - len(out) - 5) & 0xFFFFFFFF).to_bytes(4, "little")
        elif pick < 0.35:
            out += b"\xe9" + rng.randrange(1 << 32).to_bytes(4, "little")
        elif pick < 0.45:
            out += bytes([0x0F, 0x80 | rng.randrange(16)]) + rng.randrange(-900, 900).to_bytes(4, "little", signed=True)
        else:
            out += rng.choice((b"\x48\x89\xc1", b"\x48\x8b\x45\xf8", b"\xc3", b"\x90", b"\x55\x48\x89\xe5"))
    return bytes(out[:size])


def split_streams(out):
    """Streams with x86 split blocks: alone, two in a row (the block
    decoder keeps its coder from one to the next), between blocks of the
    other filters; and split blocks the launcher refuses although their
    check is the CRC64 of the code they would give."""
    code = code_like(1_500_000, 30)
    write(out, "split-code", stream_of([SplitBlock(code)], lzma.CHECK_CRC64), code)
    halves = [code[:600_000], code[600_000:]]
    write(out, "split-two-blocks", stream_of([SplitBlock(h) for h in halves], lzma.CHECK_CRC64), code)
    thirds = [code[:400_000], code[400_000:900_000], code[900_000:]]
    between = [Block(thirds[0], [lzma2()], lzma.CHECK_CRC64), SplitBlock(thirds[1]),
               Block(thirds[2], [X86, lzma2()], lzma.CHECK_CRC64)]
    write(out, "split-between-others", stream_of(between, lzma.CHECK_CRC64), code)
    small = code[:3000]
    refused = {
        "split-call-stream-with-a-target-more": SplitBlock(small, lambda m, c, j, r: (m, c + bytes(4), j, r)),
        "split-coder-with-a-byte-more": SplitBlock(small, lambda m, c, j, r: (m, c, j, r + b"\x00")),
        "split-coder-not-starting-with-zero": SplitBlock(small, lambda m, c, j, r: (m, c, j, b"\x01" + r[1:])),
        "split-jump-stream-one-target-short": SplitBlock(small, lambda m, c, j, r: (m, c, j[:-4], r)),
        "split-sizes-not-targets": SplitBlock(small, sizes=(len(bcj2.encode(small)[1]) + 1, 0, 5)),
        "split-sizes-past-the-data": SplitBlock(small, sizes=(1 << 24, 1 << 24, 1 << 20)),
        "split-sizes-too-large": SplitBlock(small, sizes=(0xFFFFFFFC, 0xFFFFFFFC, 0xFFFFFFFF)),
        "split-properties-of-eleven-bytes": SplitBlock(small, properties=bytes(11)),
    }
    for name, block in refused.items():
        write(out, name, stream_of([block], lzma.CHECK_CRC64), None)
    assert bcj2.encode(small)[2], "the refused streams' code has jumps"


def stream_of(blocks, check):
    """One .xz stream: header, the blocks, index, footer."""
    flags = bytes([0, check])
    out = b"\xfd7zXZ\0" + flags + crc32(flags)
    for b in blocks:
        out += b.bytes()
    index = b"\0" + varint(len(blocks)) + b"".join(varint(b.unpadded) + varint(b.size) for b in blocks)
    index += b"\0" * (-len(index) % 4)
    index += crc32(index)
    backward = struct.pack("<I", len(index) // 4 - 1)
    return out + index + crc32(backward + flags) + backward + flags + b"YZ"


def stored_zip(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 5, 1, 12, 0, 0)), data)
    return buffer.getvalue()


def content():
    """A stored ZIP of some 2.6 MB: code-like bytes, text, and bytes that do
    not compress, so its stream decodes into several pieces."""
    rng = random.Random(20)
    words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(400)]
    text = b" ".join(rng.choice(words) for _ in range(180_000))
    # Calls with nearby targets (E8 + relative offset), as the x86 filter expects them.
    code = b"".join(b"\x48\x89\xc1\xe8" + struct.pack("<i", rng.randint(-4096, 4096)) + bytes(rng.getrandbits(8) for _ in range(8))
                    for _ in range(60_000))
    noise = rng.randbytes(700_000)
    return stored_zip([("app/Tilo.exe", code), ("docs/说明.txt", text), ("media/noise.bin", noise)])


def small_content():
    return stored_zip([("a.txt", b"staged " * 40), ("b/c.bin", bytes(range(256)) * 2)])


def layout_name(layout):
    return "layout-" + layout.name.replace(" ", "-")


def packer_streams(out, zip_bytes):
    """The stream the packer writes for the archive with each layout it can
    choose, its first sixth taken as ARM64 code and the sixth after it as
    x86 code: the filter chains and settings of every block the launcher
    may be given."""
    stored = out / "packer-stored.zip"
    stored.write_bytes(zip_bytes)
    sixth = len(zip_bytes) // 6
    runs = [Run(ARM64_CODE, 0, sixth), Run(NATIVE_CODE, sixth, 2 * sixth), Run(OTHER_FILES, 2 * sixth, len(zip_bytes))]
    made = []

    def temporary(suffix):
        made.append(out / f"packer-{len(made)}{suffix}")
        return str(made[-1])

    for layout in LAYOUTS:
        # The packer's progress lines would only fill the build's log.
        with open(out / f"{layout_name(layout)}.xz", "wb") as stream, open(os.devnull, "w") as quiet, \
                contextlib.redirect_stderr(quiet):
            compress(stored, runs, stream, temporary, layouts=(layout,))
        (out / f"{layout_name(layout)}.out").write_bytes(zip_bytes)
    for path in [stored] + made:
        path.unlink()
    return [layout_name(layout) for layout in LAYOUTS]


def arm64_streams(out):
    """ARM64 code in a block of the ARM64 filter: as the packer makes it,
    as XZ Utils makes it with a start offset, and with a start offset the
    filter does not take (not a multiple of four), which is refused."""
    code = arm64_image(9, 150_000) + b"end"
    source = out / "arm64-code.bin"
    source.write_bytes(code)
    block = xz_stream.compress_block(str(source), 0, len(code), NATIVE_ARM64.filters(len(code)),
                                     str(out / "arm64-packer.xz"))
    assert block.uncompressed == len(code)
    (out / "arm64-packer.out").write_bytes(code)
    by_xz = subprocess.run(["xz", "--format=xz", "--check=crc64", "--arm64=start=4096", "--lzma2=preset=6", "-c"],
                           input=code, capture_output=True, check=True).stdout
    write(out, "arm64-xz-start-offset", by_xz, code)
    # The packer's stream with the ARM64 filter's start offset 2.
    stream = (out / "arm64-packer.xz").read_bytes()
    header = stream[12:12 + (stream[12] + 1) * 4]
    chain = xz_stream.read_block_header(header)
    assert chain[0] == (0x0A, b"")
    odd = xz_stream.block_header([(0x0A, struct.pack("<I", 2)), chain[1]])
    data_end = 12 + block.unpadded - 8
    data = stream[12 + len(header):data_end]
    padding = bytes(-(len(odd) + len(data)) % 4)
    odd_block = odd + data + padding + stream[data_end + (-(data_end - 12) % 4):data_end + (-(data_end - 12) % 4) + 8]
    unpadded = len(odd) + len(data) + 8
    write(out, "arm64-start-offset-2", xz_stream.stream_header() + odd_block
          + xz_stream.index_and_footer([xz_stream.Block("", unpadded, len(code))]), None)
    source.unlink()


def signed_wizard():
    """The wizard signed as the packer signs it, with a throw-away key."""
    with tempfile.TemporaryDirectory() as folder:
        key, cert, signed = (Path(folder) / n for n in ("signer.key", "signer.pem", "wizard.ps1"))
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "2", "-subj", "/CN=Fixture Signer", "-addext", "extendedKeyUsage=codeSigning"],
                       check=True, capture_output=True)
        Signer(cert=str(cert), key=str(key)).sign_script(str(WIZARD), str(signed))
        return signed.read_bytes()


def wizard_streams(out):
    """The wizard as the packer carries it, unsigned and signed."""
    unsigned = WIZARD.read_bytes()
    signed = signed_wizard()
    assert signed.startswith(unsigned) and b"# SIG # Begin signature block" in signed
    for name, script in (("wizard-unsigned", unsigned), ("wizard-signed", signed)):
        write(out, name, compressed_script(script), script)


def write(out, name, stream, expected):
    (out / f"{name}.xz").write_bytes(stream)
    if expected is not None:
        (out / f"{name}.out").write_bytes(expected)


def seeds(out):
    small = small_content()
    parts = [small[:200], small[200:500], small[500:]]
    blocks = [Block(p, [X86, lzma2(64 << 10)], lzma.CHECK_CRC32).with_header(sizes=True) for p in parts]
    (out / "joined-crc32-sizes.xz").write_bytes(stream_of(blocks, lzma.CHECK_CRC32))
    (out / "one-block-crc64.xz").write_bytes(lzma.compress(small[:300], format=lzma.FORMAT_XZ))
    (out / "empty-zip.xz").write_bytes(lzma.compress(stored_zip([]), format=lzma.FORMAT_XZ))
    (out / "no-blocks.xz").write_bytes(lzma.compress(b"", format=lzma.FORMAT_XZ))
    (out / "split-small.xz").write_bytes(stream_of([SplitBlock(code_like(400, 31))], lzma.CHECK_CRC64))


def split_seeds(out):
    """Inputs of the split coder's fuzz target: the three sizes, a seed,
    then the streams BCJ2 makes of small code."""
    for n, size in enumerate((0, 40, 300, 900)):
        main, calls, jumps, coder = bcj2.encode(code_like(size, 40 + n))
        (out / f"split-{size}").write_bytes(struct.pack("<IIII", len(calls), len(jumps), len(coder), 7 + n)
                                            + calls + jumps + coder + main)


def main():
    if sys.argv[1] in ("--seeds", "--split-seeds"):
        out = Path(sys.argv[2])
        out.mkdir(parents=True, exist_ok=True)
        (seeds if sys.argv[1] == "--seeds" else split_seeds)(out)
        return
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    zip_bytes = content()
    third = len(zip_bytes) // 3
    parts = [zip_bytes[:third], zip_bytes[third:2 * third], zip_bytes[2 * third:]]
    small = small_content()
    small_parts = [small[:200], small[200:500], small[500:]]
    empty_zip = stored_zip([])

    # Streams that decode, and what they give.
    one = lzma.compress(zip_bytes, format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, preset=2)
    write(out, "one-block-crc64", one, zip_bytes)
    blocks32 = [Block(parts[0], [X86, lzma2()], lzma.CHECK_CRC32), Block(parts[1], [lzma2()], lzma.CHECK_CRC32),
                Block(parts[2], [X86, lzma2()], lzma.CHECK_CRC32)]
    write(out, "three-blocks-crc32-sizes", stream_of([b.with_header(sizes=True) for b in blocks32], lzma.CHECK_CRC32),
          zip_bytes)
    blocks64 = [Block(parts[0], [X86, lzma2()], lzma.CHECK_CRC64), Block(parts[1], [lzma2(4 << 20)], lzma.CHECK_CRC64),
                Block(parts[2], [lzma2(64 << 10)], lzma.CHECK_CRC64)]
    write(out, "three-blocks-crc64", stream_of(blocks64, lzma.CHECK_CRC64), zip_bytes)
    write(out, "sha256", lzma.compress(small, format=lzma.FORMAT_XZ, check=lzma.CHECK_SHA256), small)
    small_blocks = [Block(p, [X86, lzma2(64 << 10)], lzma.CHECK_CRC64).with_header(sizes=True) for p in small_parts]
    small_joined = stream_of(small_blocks, lzma.CHECK_CRC64)
    write(out, "small-joined", small_joined, small)
    # 29 asks for 96 MiB, the largest dictionary taken; 30 for 128 MiB.
    small_block = Block(small, [lzma2(64 << 10)], lzma.CHECK_CRC64)
    write(out, "dictionary-96mib", stream_of([small_block.with_header(dict_prop=29)], lzma.CHECK_CRC64), small)
    write(out, "empty-zip", lzma.compress(empty_zip, format=lzma.FORMAT_XZ), empty_zip)
    write(out, "no-blocks", lzma.compress(b"", format=lzma.FORMAT_XZ), b"")
    layouts = packer_streams(out, zip_bytes)
    wizard_streams(out)
    arm64_streams(out)
    split_streams(out)

    # Streams that must be refused.
    write(out, "dictionary-128mib", stream_of([small_block.with_header(dict_prop=30)], lzma.CHECK_CRC64), None)
    write(out, "check-none", lzma.compress(small, format=lzma.FORMAT_XZ, check=lzma.CHECK_NONE), None)
    small_xz = lzma.compress(small, format=lzma.FORMAT_XZ)
    write(out, "two-streams", small_xz + small_xz, None)
    write(out, "stream-padding", small_xz + b"\0" * 4, None)
    write(out, "trailing-byte", small_xz + b"\x01", None)

    # The places in the one-block stream that the tests damage or cut.
    header_size = (one[12] + 1) * 4
    backward = (struct.unpack_from("<I", one, len(one) - 8)[0] + 1) * 4
    index = len(one) - 12 - backward
    check = index - 8
    places = {
        "kStreamFlags": 7, "kStreamHeaderCheck": 9, "kBlockHeader": 13, "kBlockHeaderCheck": 12 + header_size - 1,
        "kBlockData": 12 + header_size + (check - 12 - header_size) // 2, "kBlockCheck": check + 3,
        "kIndex": index + 2, "kIndexCheck": index + backward - 2, "kBackwardSize": len(one) - 8,
        "kFooterFlags": len(one) - 3, "kFooterMagic": len(one) - 1, "kIndexStart": index, "kFooter": len(one) - 12,
        "kBlockCheckStart": check, "kSize": len(one),
    }
    lines = ["// Written by make_xz_fixtures.py: places in one-block-crc64.xz.", "#pragma once", "",
             "#include <cstddef>", "", "namespace installer::fixtures::one_block {", ""]
    lines += [f"inline constexpr std::size_t {k} = {v};" for k, v in places.items()]
    lines += ["", "}  // namespace installer::fixtures::one_block", "",
              "namespace installer::fixtures {", "",
              "// The packer's stream of the same archive with each layout it can choose.",
              "inline constexpr const char* kPackerLayouts[] = {" + ", ".join(f'"{n}"' for n in layouts) + "};",
              "", "}  // namespace installer::fixtures", ""]
    (out / "xz_fixture_places.h").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
