"""The `xz` twin of a carried stream: the same stream with each block of the
packer's x86 split (format/x86_split.py), which `xz` does not know, made
again as the native-code block was made before it (the x86 branch filter
and LZMA2, the native kind's settings), every other block copied as it is.

What decodes the twin is what the aims that name `xz -dc` of the stream
mean for a stream with split blocks: `xz` decoding the same code in
.xz's own form. A stream without split blocks is its own twin.

    xz_twin(stream_path, twin_path) -> twin_path (or stream_path itself)"""

import os
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "packer"))
from installer_packer.format import x86_split, xz_stream  # noqa: E402
from installer_packer.format.file_kinds import NATIVE_X86  # noqa: E402
from installer_packer.read.stream import Stream  # noqa: E402


def xz_twin(stream_path, twin_path):
    size = os.path.getsize(stream_path)
    stream = Stream(str(stream_path), 0, size, str(stream_path))
    blocks = stream.info().blocks
    if not any(b.split for b in blocks):
        return stream_path
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(twin_path))) as work, \
            open(stream_path, "rb") as f:
        made = []
        for n, b in enumerate(blocks):
            f.seek(b.offset)
            data = f.read((b.compressed + 3) & ~3)
            path = os.path.join(work, f"{n}.xz")
            if b.split:
                head = (data[0] + 1) * 4
                chain = xz_stream.read_block_header(data)
                code = x86_split.decode(chain[0][1], xz_stream.lzma2_dictionary(chain[1][1]),
                                        data[head:b.compressed - 8])
                code_path = os.path.join(work, f"{n}.code")
                with open(code_path, "wb") as out:
                    out.write(code)
                made.append(xz_stream.compress_block(code_path, 0, len(code), NATIVE_X86.filters(len(code)), path))
            else:
                record = xz_stream.Block(path, b.compressed, b.decoded)
                with open(path, "wb") as out:
                    out.write(xz_stream.stream_header() + data + xz_stream.index_and_footer([record]))
                made.append(record)
        with open(twin_path, "wb") as out:
            xz_stream.join(made, out)
    return twin_path
