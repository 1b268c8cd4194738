"""Kinds of application files, told from their first bytes, the order in
which the payload's stream carries them, the ways of cutting it into
blocks, and the LZMA2 settings of each block.

Alike files side by side compress better than files in the folders' order,
and each block gets the filter chain that suits its files. Measured on
PowerShell 7 and the .NET 10 runtime (bench/packer):

- native x86 and x86-64 code: the x86 branch filter turns relative call and
  jump targets into absolute ones, which repeat: 4.6 % smaller; lc=4 and
  preset 9 rather than 9e 0.3 % more. A block of its own, or in the one
  block without the filter, whichever is smaller (LAYOUTS). Its own block
  is now the x86 split (NATIVE_X86_SPLIT), 2.3 % smaller again.
- native ARM64 code (ARM64, ARM64EC and ARM64X images): .xz's ARM64 filter
  (arm64_filter, which lzma lacks) turns BL and ADRP targets into absolute
  ones, and lp=2 and pb=2 follow the 4-byte instructions: on libvips'
  ARM64 DLL 4.8 % smaller than without the filter. A block of its own
  beside the x86 code's, or with it in the one block (LAYOUTS); its files'
  data at a page of their run (ALIGNMENT).
- the data sections after a native image's code (IMAGE_DATA): in a block
  of their own with settings for tables of words (NATIVE_DATA), for the
  last image of each native run (DATA_APART_LEAST).
- .NET assemblies, those compiled ahead of time to x86-64 code among them,
  come out larger with the filter (their metadata and IL outweigh the code
  it helps, file by file as well as together), and smaller with lp=1 and
  pb=1, as their tables hold 16-bit fields, and lc=1. Those with x86-64
  code go first and the IL-only ones (mostly facades naming types of the
  others) after them: smaller than in name order or in two blocks (with
  PowerShell in one block, plain name order was 0.03 % smaller: too little
  to lay the archive out anew for each layout).
- other files follow the assemblies in the same block, by extension, then
  by name, so that alike texts meet: a little smaller than a block of their
  own (scripts and manifests repeat what the assemblies hold).
- within each group, the files built in one tree lie together: PE images
  by the PDB path their debug record names (build_path), which starts with
  the folder the build ran in; then files by folder, extension and name.
  Files of one build share names, types and code that files of another do
  not, and the files of one folder (a language's resources) share words:
  the .NET runtime folder, whose assemblies come from three source trees
  that name order interleaves, came out 114 KB smaller (0.23 %), more than
  a dictionary half as large again saves on it; PowerShell 7 4 KB.

Preset 9 (not extreme) compresses these files as small as 9e, and no
slower. A nice_len of 96 rather than its 64 lets the encoder take longer
matches before it stops looking: in the order above 9.5 KB smaller on the
runtime, 8.9 KB on PowerShell and 0.8 KB on NuGet.exe, at about 3 % more
encoder time; 128 and 273 gained less or lost, as did a deeper search."""

import lzma
import os
import struct
from dataclasses import dataclass

from . import arm64_filter

# Enough for the headers group_of reads: the PE header follows a DOS stub
# that linkers keep small.
HEAD_SIZE = 4096
# The launcher's decoder holds the dictionary in memory and refuses more. A
# block is given no larger a dictionary than it needs, so only a block of
# more than 64 MiB asks this much of the user's machine (on the .NET
# runtime's 154 MB block, 96 MiB rather than 64 was 69 KB smaller).
DICTIONARY_LIMIT = 96 << 20
_SMALLEST_DICTIONARY = 4096
_PRESET = 9


@dataclass(frozen=True)
class Kind:
    """The files of one block. branch: the branch filter before LZMA2, by
    its name ("x86", "arm64") or None; options: LZMA2 options over the
    preset's; preset: lzma's preset number and flags; split: the block is
    the x86 split (format/x86_split: BCJ2's streams, options for its main
    stream) rather than .xz's own filters."""
    name: str
    branch: object = None
    options: tuple = ()
    preset: int = _PRESET
    split: bool = False

    def filters(self, size):
        """The filter chain for a block of this kind of `size` bytes, in
        lzma's form (the ARM64 filter, which lzma lacks, as xz_stream
        takes it): a dictionary no larger than the block needs, so that a
        small block asks no more memory of the launcher than its size."""
        lzma2 = {"id": lzma.FILTER_LZMA2, "preset": self.preset, "dict_size": dictionary_size(size),
                 **dict(self.options)}
        return ([{"id": _BRANCH_FILTERS[self.branch], "start_offset": 0}] if self.branch else []) + [lzma2]


_BRANCH_FILTERS = {"x86": lzma.FILTER_X86, "arm64": arm64_filter.FILTER_ID}
_NICE_LENGTH = 96
NATIVE_X86 = Kind("x86 and x86-64 native code", "x86", (("lc", 4), ("nice_len", _NICE_LENGTH)))
# ARM64 code is words of four bytes: lp=2 and pb=2 let the literal and
# match models tell the four bytes of an instruction apart, which lc=2 (as
# much as lp=2 leaves, lc + lp being at most 4) then predicts from the
# byte before. On libvips 8.18.7's ARM64 DLL (16 MB), after the filter, at
# preset 9e: 5,158,068 bytes, against 5,164,139 with lc=1, 5,169,105 with
# lc=0, 5,207,346 with lc=3 and lp=1, 5,164,179 with pb=3, 5,216,817 with
# pb=1. Preset 9 with nice_len 96, as the other kinds: 5,157,665, a little
# smaller than 9e and 9 % less encoder time; 9 with nice_len 64, 80 or 128
# 5,160,290, 5,157,790 and 5,158,931; a shallower search (depth 16, 8)
# 9.5 and 36 KB more for no time saved; the BT3 match finder 2.6 KB less
# for 40 % more time. With the data sections in a block of their own
# (IMAGE_DATA), the code's 11 MB are the packing's longest block, and
# nice_len 64 is worth its bytes there: 3,594,933 against 3,592,969 with
# 96 (+0.05 %), its encoder 6.6 s rather than 7.3 s (medians of three
# runs, turn about; single runs varied by a fifth). 80 gave 3,593,866 and
# 48 3,597,887; a shallower search (depth 24, 32) no time that showed.
_ARM64_NICE_LENGTH = 64
NATIVE_ARM64 = Kind("ARM64 native code", "arm64", (("lc", 2), ("lp", 2), ("pb", 2),
                                                    ("nice_len", _ARM64_NICE_LENGTH)))
REST = Kind(".NET assemblies and other files", None, (("lc", 1), ("lp", 1), ("pb", 1), ("nice_len", _NICE_LENGTH)))
KINDS = (NATIVE_X86, NATIVE_ARM64, REST)
# BCJ2's split of calls and jumps rather than the x86 filter: 2.3 % smaller
# on libvips-x64's native code (bench/native). A block larger than
# SPLIT_LARGEST, which the split holds whole in memory, is NATIVE_X86.
NATIVE_X86_SPLIT = Kind("x86 and x86-64 native code, split", None, NATIVE_X86.options, split=True)
SPLIT_LARGEST = 1 << 30
# The data sections of a native image (read-only data, data, exception
# tables, relocations: IMAGE_DATA) hold tables of 32 and 64-bit words,
# which no branch filter helps: lp=2 and pb=2 follow the words, and no
# literal context does better than the byte before. Measured on the 5.7 MB
# after libvips 8.18.7's x86-64 code: 1,600,061 bytes, against 1,605,023
# with lc=1, 1,611,802 with the other files' lc=1, lp=1, pb=1 and 1,624,996
# with the native code's lc=4; after its ARM64 code (5.1 MB) 1,553,421,
# against 1,556,328 with lc=1 and 1,559,931 with lc=1, lp=1, pb=1.
NATIVE_DATA = Kind("data of native images", None, (("lc", 0), ("lp", 2), ("pb", 2), ("nice_len", _NICE_LENGTH)))


@dataclass(frozen=True)
class Group:
    """Files that lie together in the stream, and their place in it."""
    name: str
    rank: int


NATIVE_CODE = Group("x86 and x86-64 native code", 0)
ARM64_CODE = Group("ARM64 native code", 1)
DOTNET_NATIVE = Group(".NET assemblies with x86-64 code", 2)
DOTNET_IL = Group(".NET assemblies of IL only", 3)
OTHER_FILES = Group("other files", 4)
GROUPS = (NATIVE_CODE, ARM64_CODE, DOTNET_NATIVE, DOTNET_IL, OTHER_FILES)
# Not a group of files but the stretch of a native image after its code,
# which the packer cuts into a block of its own (DATA_APART_LEAST); its
# rank is never used, as no file sorts into it.
IMAGE_DATA = Group("data sections of a native image", len(GROUPS))
# The last native image of its group's run has its data sections (from
# where code_end says to the file's end) in a block of its own when they
# are at least this long. They compress smaller apart from the code, with
# settings of their own (NATIVE_DATA), and the two blocks are compressed
# side by side, so packing an application that is mostly one large DLL
# takes as long as its code does. On libvips 8.18.7: x86-64 4,253,411 +
# 1,600,061 bytes against 5,883,256 in one split block (-0.5 %), and its
# encoder's time from 10.6 to 8.0 s; ARM64 3,592,969 + 1,553,421 against
# 5,157,672 (-0.2 %). Only the last image: the images of a run share a
# block so that code of one build meets its like, and cutting each would
# give every one's code a block of its own. A short tail is not worth its
# block's headers and the matches it loses.
DATA_APART_LEAST = 1 << 20
# Where the data of a group's files start in the stored archive, counted
# from the start of the group's run, which is the start of its block where
# it has the filter: the ARM64 filter converts only words at a multiple of
# four from the block's start, and counts ADRP's pages from there, so a DLL
# whose data start at a page of the block compresses as it would alone (on
# libvips' ARM64 DLL, 44 bytes in was 1.4 KB larger, 1,024 bytes in 3.9 KB).
ALIGNMENT = {ARM64_CODE: 4096}


@dataclass(frozen=True)
class Layout:
    """One way of cutting the stored archive into blocks: the kind of block
    the x86 native code goes in, the kind the ARM64 code goes in and the
    kind the other groups go in; neighbouring groups of one kind share a
    block."""
    name: str
    native_code: Kind
    rest: Kind
    arm64_code: Kind
    image_data: Kind

    def kind_of(self, group):
        if group is NATIVE_CODE:
            return self.native_code
        if group is IMAGE_DATA:
            return self.image_data
        return self.arm64_code if group is ARM64_CODE else self.rest


# Which layout is smaller depends on the application, so the packer
# compresses each and keeps the smallest (solid_payload). Measured on the
# two benchmark applications: PowerShell 7 (2 of its 59 MB native code) is
# 0.6 % smaller in one block, the .NET runtime (26 of 180 MB) 0.7 % smaller
# with its native code apart. The x86 filter over everything lost on both
# (+0.4 % and +0.2 % against the better of these two), and other lc, lp and
# pb moved neither by more than 0.1 %. ARM64 code goes with the x86 code:
# apart, each in a block with its filter, or in the one block. On libvips'
# ARM64 DLL its block was 4.8 % smaller than without the filter; PowerShell
# 7, which carries 1 MB of ARM64 code for other systems beside its 58 MB,
# was 56 KB larger with that code in a block of its own than in one block.
NATIVE_APART = Layout("native code apart", NATIVE_X86_SPLIT, REST, NATIVE_ARM64, NATIVE_DATA)
ONE_BLOCK = Layout("one block", REST, REST, REST, REST)
# In the order that wins a tie.
LAYOUTS = (NATIVE_APART, ONE_BLOCK)

_PE_MACHINES_X86 = (0x14C, 0x8664)
_PE_AMD64 = 0x8664
_PE_ARM64 = 0xAA64
_ELF_MACHINES_X86 = (3, 62)
_ELF_AARCH64 = 183
_MACHO_X86 = (b"\xce\xfa\xed\xfe\x07\x00\x00\x00", b"\xcf\xfa\xed\xfe\x07\x00\x00\x01")
_MACHO_ARM64 = b"\xcf\xfa\xed\xfe\x0c\x00\x00\x01"
# The load configuration among the data directories, and in its 64-bit
# form the field that points at the hybrid (CHPE) metadata, which ARM64EC
# and ARM64X images carry and no other.
_LOAD_CONFIG_DIRECTORY = 10
_CHPE_METADATA = 200
_CLR_DIRECTORY = 14
# The debug directory among the data directories, its entries' size, and
# the CodeView records among them: "RSDS", a GUID and an age, then the PDB
# file's path as the build named it. An image compiled ahead of time names
# its native image's PDB by name alone and its IL's with the whole path.
_DEBUG_DIRECTORY = 6
# A section holds code when its flags say so or say it may be run.
_EXECUTABLE = 0x20 | 0x20000000
_DEBUG_ENTRY = 28
_MOST_DEBUG_ENTRIES = 16
_CODEVIEW = 2
_RSDS_HEAD = 24
_MOST_PDB_PATH = 1024


def dictionary_size(size):
    """The smallest LZMA2 dictionary that covers `size` bytes among those
    the .xz header records exactly (2^n and 2^n + 2^(n-1)), at most
    DICTIONARY_LIMIT."""
    d = _SMALLEST_DICTIONARY
    while d < size and d < DICTIONARY_LIMIT:
        half = d + d // 2
        d = half if half >= size else d * 2
    return min(d, DICTIONARY_LIMIT)


def _pe_headers(head):
    """(optional header's offset, its magic, the data directories' offset,
    their count) of a PE image's headers in head, or None when head is no
    PE image (or its headers lie beyond head)."""
    if len(head) < 0x40 or head[:2] != b"MZ":
        return None
    at = struct.unpack_from("<I", head, 0x3C)[0]
    if at + 24 + 2 > len(head) or head[at:at + 4] != b"PE\0\0":
        return None
    optional = at + 24
    magic = struct.unpack_from("<H", head, optional)[0]
    if magic not in (0x10B, 0x20B):
        return None
    directories = optional + (96 if magic == 0x10B else 112)
    if directories > len(head):
        return None
    return optional, magic, directories, struct.unpack_from("<I", head, directories - 4)[0]


def _pe_group(head, read):
    """The group of a PE image from its headers (read: as build_path
    takes it), or None when head is no PE image (or its headers lie beyond
    head).

    ARM64 images go with ARM64 code, the hybrid ones as well: an ARM64X
    image (machine ARM64, hybrid metadata) holds ARM64 and ARM64EC code,
    both ARM64 instructions; an ARM64EC image (machine x86-64, hybrid
    metadata) holds ARM64 instructions but for the x86-64 thunks at its
    edges, which the ARM64 filter leaves alone as it leaves data."""
    headers = _pe_headers(head)
    if headers is None:
        return None
    optional, magic, directories, count = headers
    machine = struct.unpack_from("<H", head, optional - 20)[0]
    clr = directories + 8 * _CLR_DIRECTORY
    is_dotnet = count > _CLR_DIRECTORY and clr + 8 <= len(head) and struct.unpack_from("<I", head, clr + 4)[0] > 0
    if is_dotnet:
        # IL-only assemblies say i386 whatever they run on; those compiled
        # ahead of time name the code's machine.
        return DOTNET_NATIVE if machine == _PE_AMD64 else DOTNET_IL
    if machine == _PE_ARM64 or machine == _PE_AMD64 and magic == 0x20B and _hybrid(head, read, *headers):
        return ARM64_CODE
    return NATIVE_CODE if machine in _PE_MACHINES_X86 else None


def _hybrid(head, read, optional, magic, directories, count):
    """Whether a 64-bit PE image's load configuration points at hybrid
    metadata: False where it has none, or it lies beyond the file."""
    entry = directories + 8 * _LOAD_CONFIG_DIRECTORY
    if count <= _LOAD_CONFIG_DIRECTORY or entry + 8 > len(head):
        return False
    rva, size = struct.unpack_from("<II", head, entry)
    at = _file_offset(head, optional, rva) if rva else None
    if at is None:
        return False
    config = read(at, _CHPE_METADATA + 8)
    if len(config) < _CHPE_METADATA + 8 or struct.unpack_from("<I", config)[0] < _CHPE_METADATA + 8:
        return False
    return struct.unpack_from("<Q", config, _CHPE_METADATA)[0] != 0


def _file_offset(head, optional, rva):
    """The file offset of rva by the section table in head, or None."""
    sections = optional + struct.unpack_from("<H", head, optional - 4)[0]
    for n in range(struct.unpack_from("<H", head, optional - 18)[0]):
        at = sections + 40 * n
        if at + 40 > len(head):
            return None
        virtual_size, address, raw_size, raw_at = struct.unpack_from("<IIII", head, at + 8)
        if address <= rva < address + max(virtual_size, raw_size):
            return rva - address + raw_at
    return None


def code_end(head):
    """Where the code of a PE image ends in its file: the end of the raw
    data of the last of its executable sections, in file order; None for a
    file that is no PE image, has no such section, or whose section table
    lies beyond head (its first bytes, up to HEAD_SIZE)."""
    headers = _pe_headers(head)
    if headers is None:
        return None
    optional = headers[0]
    sections = optional + struct.unpack_from("<H", head, optional - 4)[0]
    end = None
    for n in range(struct.unpack_from("<H", head, optional - 18)[0]):
        at = sections + 40 * n
        if at + 40 > len(head):
            return None
        raw_size, raw_at = struct.unpack_from("<II", head, at + 16)
        if struct.unpack_from("<I", head, at + 36)[0] & _EXECUTABLE and raw_size:
            end = max(end or 0, raw_at + raw_size)
    return end


def build_path(head, read):
    """Where a PE image was built: the longest PDB path its CodeView debug
    records name, with "/" between folders and in lower case; b"" for a file
    that names none (no PE image, no debug directory, records cut short).
    head: the file's first bytes (up to HEAD_SIZE); read(offset, size): up
    to size bytes of the file from offset."""
    headers = _pe_headers(head)
    if headers is None:
        return b""
    optional, _, directories, count = headers
    entry = directories + 8 * _DEBUG_DIRECTORY
    if count <= _DEBUG_DIRECTORY or entry + 8 > len(head):
        return b""
    rva, size = struct.unpack_from("<II", head, entry)
    at = _file_offset(head, optional, rva) if rva else None
    if at is None:
        return b""
    table = read(at, min(size, _DEBUG_ENTRY * _MOST_DEBUG_ENTRIES))
    found = b""
    for n in range(len(table) // _DEBUG_ENTRY):
        kind, length, _, data_at = struct.unpack_from("<IIII", table, n * _DEBUG_ENTRY + 12)
        if kind != _CODEVIEW or length <= _RSDS_HEAD:
            continue
        record = read(data_at, min(length, _RSDS_HEAD + _MOST_PDB_PATH))
        if record[:4] == b"RSDS":
            path = record[_RSDS_HEAD:].split(b"\0", 1)[0]
            found = max(found, path, key=len)
    return found.replace(b"\\", b"/").lower()


def group_of(head, read=lambda offset, size: b""):
    """The group of a file whose first bytes (up to HEAD_SIZE) are head;
    read(offset, size) gives up to size bytes of it from offset (as
    build_path takes it), for the PE headers that lie beyond head."""
    if head[:2] == b"MZ":
        return _pe_group(head, read) or OTHER_FILES
    if head[:4] == b"\x7fELF" and len(head) >= 20:
        endian = "<" if head[5] == 1 else ">"
        machine = struct.unpack_from(endian + "H", head, 18)[0]
        if machine == _ELF_AARCH64:
            return ARM64_CODE
        return NATIVE_CODE if machine in _ELF_MACHINES_X86 else OTHER_FILES
    if head[:8] in _MACHO_X86:
        return NATIVE_CODE
    if head[:8] == _MACHO_ARM64:
        return ARM64_CODE
    return OTHER_FILES


def order_key(group, build, name):
    """Where a file of the group, built where build_path says, named `name`
    goes in the stream: by group, then by its build path, then by its
    folder, then by extension, then by its own name (folder and name in a
    case-blind sort), then by its whole name."""
    folder, _, base = name.rstrip("/").rpartition("/")
    return (group.rank, build, folder.lower(), os.path.splitext(base)[1].lower(), base.lower(),
            name.encode("utf-8", "surrogateescape"))
