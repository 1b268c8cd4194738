"""A ZIP archive whose entries are all stored (method 0), written entry by
entry from streams, with its central directory in an order of its own.

The entries' data lie in the order they are added, which packing chooses
so that alike files sit side by side for the compressor; the central
directory, which is the order readers list and extract the entries in, is
written in the order the application's archive or folder gives.

ZIP64 records are written where a size, an offset or the number of entries
does not fit the classic fields: a stored archive of the files can pass
4 GiB where its compressed stream, which Windows maps with the installer,
cannot. .NET Framework's ZipArchive reads them since 4.5; the thresholds
are zipfile's, which treats a field as full from 2 GiB on so that readers
taking the fields as signed read them right too."""

import struct
import zlib
from dataclasses import dataclass, field
from typing import Callable, Optional

from ..problem import Problem

# Over these a value goes into the ZIP64 records (zipfile's limits).
SIZE_LIMIT = (1 << 31) - 1
COUNT_LIMIT = (1 << 16) - 1

# The records, as the writer lays them out and the installer's reader reads
# them back: local header, central directory header, end of the central
# directory, and ZIP64's end record and its locator.
LOCAL = struct.Struct("<4sHHHHHIIIHH")
CENTRAL = struct.Struct("<4sBBHHHHHIIIHHHHHII")
END = struct.Struct("<4sHHHHIIH")
END64 = struct.Struct("<4sQHHIIQQQQ")
LOCATOR64 = struct.Struct("<4sIQI")
ZIP64_TAG = 0x0001
# The extra field that moves an entry's data to an alignment, as archivers
# for other systems write it: the alignment (16 bits), then zeros. Readers
# skip extra fields they do not know, the wizard's as well.
PADDING_TAG = 0xD935
_PADDING_HEAD = 6
UTF8_FLAG = 0x800
LOCAL_SIGNATURE = b"PK\x03\x04"
CENTRAL_SIGNATURE = b"PK\x01\x02"
END_SIGNATURE = b"PK\x05\x06"
END64_SIGNATURE = b"PK\x06\x06"
LOCATOR64_SIGNATURE = b"PK\x06\x07"
FULL16 = 0xFFFF
FULL32 = 0xFFFFFFFF
# Versions needed to extract: 2.0 for stored files and folders, as zipfile
# writes them; 4.5 for an entry with ZIP64 fields.
_VERSION = 20
_VERSION64 = 45
_CHUNK = 1 << 20


@dataclass
class Entry:
    """One entry as the archive keeps it. name: as zipfile gives it;
    date_time: zipfile's six numbers of the DOS time; utf8: whether the name
    is flagged as UTF-8 (else it is written in code page 437); extra: extra
    fields other than ZIP64's; size: the data's length, 0 for a folder
    (whose name ends in "/"); open: gives a binary stream of the data, None
    for a folder."""
    name: str
    date_time: tuple
    utf8: bool
    external_attr: int
    size: int
    open: Optional[Callable] = None
    create_system: int = 0
    create_version: int = _VERSION
    internal_attr: int = 0
    extra: bytes = b""
    comment: bytes = b""
    # Filled in when the entry is written.
    offset: int = field(default=0, repr=False)
    crc: int = field(default=0, repr=False)

    def encoded_name(self):
        return self.name.encode("utf-8" if self.utf8 else "cp437")


def without_zip64(extra):
    """Extra fields with any ZIP64 field taken out: the writer adds its own
    where the sizes need one."""
    out = bytearray()
    at = 0
    while at + 4 <= len(extra):
        tag, size = struct.unpack_from("<HH", extra, at)
        if tag != ZIP64_TAG:
            out += extra[at:at + 4 + size]
        at += 4 + size
    return bytes(out)


def dos_time(date_time):
    """zipfile's six numbers as the (time, date) fields of the format."""
    y, mo, d, h, mi, s = date_time
    return h << 11 | mi << 5 | s // 2, (y - 1980) << 9 | mo << 5 | d


def date_time_of(time, date):
    """The six numbers of the (time, date) fields, dos_time's inverse."""
    return ((date >> 9) + 1980, date >> 5 & 0xF, date & 0x1F, time >> 11, time >> 5 & 0x3F, (time & 0x1F) * 2)


class StoredZip:
    """Writes the archive to an open, seekable binary file positioned at its
    start."""

    def __init__(self, out):
        self.out = out
        self.at = 0

    def add(self, entry, alignment=1, base=0):
        """Writes the entry's local header and data, reading the data in
        chunks; data (of a file) start at a multiple of `alignment` from
        the archive's offset `base`, the local header's extra fields padded
        to it (PADDING_TAG: the central directory's stay as they are)."""
        entry.offset = self.at
        name = entry.encoded_name()
        large = entry.size > SIZE_LIMIT
        extra = entry.extra + (struct.pack("<HHQQ", ZIP64_TAG, 16, entry.size, entry.size) if large else b"")
        if alignment > 1 and entry.open is not None:
            gap = -(self.at + LOCAL.size + len(name) + len(extra) + _PADDING_HEAD - base) % alignment
            extra += struct.pack("<HHH", PADDING_TAG, 2 + gap, alignment) + bytes(gap)
        sizes = FULL32 if large else entry.size
        time, date = dos_time(entry.date_time)

        def header(crc):
            return LOCAL.pack(LOCAL_SIGNATURE, _VERSION64 if large else _VERSION, UTF8_FLAG if entry.utf8 else 0,
                               0, time, date, crc, sizes, sizes, len(name), len(extra)) + name + extra

        self.out.write(header(0))
        crc, left = 0, entry.size
        if entry.open is not None:
            with entry.open() as data:
                while left:
                    chunk = data.read(min(left, _CHUNK))
                    if not chunk:
                        break
                    crc = zlib.crc32(chunk, crc)
                    self.out.write(chunk)
                    left -= len(chunk)
                more = data.read(1)
            if left or more:
                raise Problem(f'entry "{entry.name}" changed while it was being packed')
        entry.crc = crc
        end = self.out.tell()
        self.out.seek(entry.offset)
        self.out.write(header(crc))
        self.out.seek(end)
        self.at = end

    def finish(self, order, comment=b""):
        """Writes the central directory of the entries added, listed in
        `order` (the same entries), and the end records; gives the archive's
        size."""
        start = self.at
        for e in order:
            self.out.write(self._central(e))
        size = self.out.tell() - start
        count = len(order)
        if count > COUNT_LIMIT or size > SIZE_LIMIT or start > SIZE_LIMIT:
            end64 = self.out.tell()
            self.out.write(END64.pack(END64_SIGNATURE, END64.size - 12, _VERSION64, _VERSION64, 0, 0,
                                       count, count, size, start))
            self.out.write(LOCATOR64.pack(LOCATOR64_SIGNATURE, 0, end64, 1))
            # All three full, not only the one that overflows: .NET
            # Framework looks for the ZIP64 records only when the count or
            # the offset is full.
            count, size, start = FULL16, FULL32, FULL32
        self.out.write(END.pack(END_SIGNATURE, 0, 0, count, count, size, start, len(comment)) + comment)
        return self.out.tell()

    @staticmethod
    def _central(e):
        name = e.encoded_name()
        large = [v for v in (e.size, e.size, e.offset) if v > SIZE_LIMIT]
        # The ZIP64 field holds, in this order, those of the sizes and the
        # offset whose classic field is full.
        extra = e.extra + (struct.pack(f"<HH{len(large)}Q", ZIP64_TAG, 8 * len(large), *large) if large else b"")
        size = FULL32 if e.size > SIZE_LIMIT else e.size
        offset = FULL32 if e.offset > SIZE_LIMIT else e.offset
        needed = _VERSION64 if large else _VERSION
        time, date = dos_time(e.date_time)
        return CENTRAL.pack(CENTRAL_SIGNATURE, max(e.create_version, needed), e.create_system, needed,
                             UTF8_FLAG if e.utf8 else 0, 0, time, date, e.crc, size, size, len(name), len(extra),
                             len(e.comment), 0, e.internal_attr, e.external_attr, offset) + name + extra + e.comment
