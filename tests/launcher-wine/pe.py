"""A small reader for the parts of a PE32+ file the tests look at: headers,
imported DLLs and the resource tree."""

import lzma
import os
import struct
import sys
import tempfile
from pathlib import Path
from dataclasses import dataclass

RT_RCDATA = 10
RT_VERSION = 16
RT_MANIFEST = 24


@dataclass
class Resource:
    type: object  # int id or str name
    name: object
    lang: int
    data: bytes
    entry_offset: int  # file offset of the IMAGE_RESOURCE_DATA_ENTRY
    data_offset: int  # file offset of the data
    name_offset: object = None  # file offset of the name's UTF-16 text, if named


class PE:
    def __init__(self, raw: bytes):
        self.raw = raw
        if raw[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", raw, 0x3C)[0]
        if raw[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, nsections, _, _, _, opt_size, self.characteristics) = struct.unpack_from("<HHIIIHH", raw, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", raw, opt)[0]
        if self.magic != 0x20B:
            # Only PE32+ is read further; the caller checks the magic.
            self.subsystem = None
            self.sections = []
            self.dirs = []
            return
        self.subsystem = struct.unpack_from("<H", raw, opt + 68)[0]
        ndirs = struct.unpack_from("<I", raw, opt + 108)[0]
        self.dirs = [struct.unpack_from("<II", raw, opt + 112 + 8 * i) for i in range(ndirs)]
        self.sections = []
        for i in range(nsections):
            off = opt + opt_size + 40 * i
            name = raw[off:off + 8].rstrip(b"\0").decode("ascii", "replace")
            vsize, va, rawsize, rawptr = struct.unpack_from("<IIII", raw, off + 8)
            self.sections.append((name, va, max(vsize, rawsize), rawptr, rawsize))

    def offset(self, rva):
        for _, va, size, rawptr, _ in self.sections:
            if va <= rva < va + size:
                return rva - va + rawptr
        raise ValueError(f"rva {rva:#x} outside every section")

    def cstr(self, rva):
        off = self.offset(rva)
        return self.raw[off:self.raw.index(b"\0", off)].decode("ascii")

    def imports(self):
        """Names of the DLLs imported, directly or delay-loaded."""
        names = []
        for index, size in ((1, 20), (13, 32)):
            if index >= len(self.dirs) or not self.dirs[index][0]:
                continue
            off = self.offset(self.dirs[index][0])
            while True:
                desc = self.raw[off:off + size]
                if desc == b"\0" * size:
                    break
                name_rva = struct.unpack_from("<I", desc, 12 if index == 1 else 4)[0]
                names.append(self.cstr(name_rva))
                off += size
        return names

    def resources(self):
        if len(self.dirs) < 3 or not self.dirs[2][0]:
            return []
        base = self.offset(self.dirs[2][0])
        out = []

        def ident(value):
            if value & 0x80000000:
                off = base + (value & 0x7FFFFFFF)
                n = struct.unpack_from("<H", self.raw, off)[0]
                return self.raw[off + 2:off + 2 + 2 * n].decode("utf-16-le"), off + 2
            return value, None

        def walk(off, path):
            named, ids = struct.unpack_from("<HH", self.raw, off + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.raw, off + 16 + 8 * i)
                key = path + [ident(name)]
                if target & 0x80000000:
                    walk(base + (target & 0x7FFFFFFF), key)
                else:
                    entry = base + target
                    rva, size = struct.unpack_from("<II", self.raw, entry)
                    data_off = self.offset(rva)
                    (t, _), (n, name_off), (lang, _) = (key + [(0, None)] * 3)[:3]
                    out.append(Resource(t, n, lang, self.raw[data_off:data_off + size], entry, data_off, name_off))

        walk(base, [])
        return out


def carried(raw: bytes) -> dict:
    """The files an installer carries (its RCDATA resources), by lower-case
    name: resource names compare without regard to case."""
    return {str(r.name).lower(): r.data for r in PE(raw).resources() if r.type == RT_RCDATA}


# The first bytes of an archive carried as one .xz stream.
XZ_MAGIC = b"\xfd7zXZ\x00"


def staged(carried: bytes) -> bytes:
    """What the launcher stages of a carried file (the payload, the wizard):
    what its .xz stream decodes to (Python's lzma; a stream with blocks of
    the packer's x86 split, which liblzma does not know, by the packer's
    reader), or the carried bytes themselves in any other form."""
    if not carried.startswith(XZ_MAGIC):
        return carried
    try:
        return lzma.decompress(carried, format=lzma.FORMAT_XZ)
    except lzma.LZMAError:
        decoded = split_stream_decoded(carried)
        if decoded is None:
            raise
        return decoded


def split_stream_decoded(carried: bytes):
    """What the packer's reader decodes the stream to, when a block of it is
    of the packer's x86 split; None when none is."""
    sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "packer"))
    from installer_packer.read.stream import Stream
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "stream.xz")
        with open(path, "wb") as f:
            f.write(carried)
        stream = Stream(path, 0, len(carried), "the carried stream")
        blocks = stream.info().blocks
        if not any(b.split for b in blocks):
            return None
        return b"".join(stream.pieces(blocks))


# The ZIP archive a carried payload is staged as.
staged_archive = staged


def replace_resource(raw: bytes, old: bytes, new: bytes) -> bytes:
    """The same executable with the one resource whose bytes are `old` holding
    `new` instead, written in place (so `new` may not be longer)."""
    matches = [r for r in PE(raw).resources() if r.data == old]
    if len(matches) != 1:
        raise ValueError(f"{len(matches)} resources hold the bytes to replace")
    r = matches[0]
    if len(new) > len(r.data):
        raise ValueError("replacement longer than the resource it replaces")
    out = bytearray(raw)
    out[r.data_offset:r.data_offset + len(r.data)] = new + b"\0" * (len(r.data) - len(new))
    struct.pack_into("<I", out, r.entry_offset + 4, len(new))
    return bytes(out)


def rename_resource(raw: bytes, old: str, new: str) -> bytes:
    """The same executable with the named resource `old` renamed to `new`
    (of the same length), so that a lookup by the old name fails."""
    if len(new) != len(old):
        raise ValueError("a new name of the same length is needed")
    matches = [r for r in PE(raw).resources() if isinstance(r.name, str) and r.name.lower() == old.lower()]
    if len(matches) != 1:
        raise ValueError(f"{len(matches)} resources named {old}")
    out = bytearray(raw)
    at = matches[0].name_offset
    out[at:at + 2 * len(new)] = new.encode("utf-16-le")
    return bytes(out)
