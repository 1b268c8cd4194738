"""Kinds of application files, told from their first bytes, the order in
which the payload's stream carries them, the ways of cutting it into
blocks, and the LZMA2 settings of each block.

Alike files side by side compress better than files in the folders' order,
and each block gets the filter chain that suits its files. Measured on
PowerShell 7 and the .NET 10 runtime (bench/packer):

- native x86 and x86-64 code: the x86 branch filter turns relative call and
  jump targets into absolute ones, which repeat: 4.6 % smaller; lc=4 and
  preset 9 rather than 9e 0.3 % more. A block of its own, or in the one
  block without the filter, whichever is smaller (LAYOUTS).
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
    """The files of one block. x86: whether the x86 branch filter goes
    before LZMA2; options: LZMA2 options over the preset's."""
    name: str
    x86: bool
    options: tuple = ()

    def filters(self, size):
        """The filter chain (lzma's form) for a block of this kind of `size`
        bytes: a dictionary no larger than the block needs, so that a small
        block asks no more memory of the launcher than its size."""
        lzma2 = {"id": lzma.FILTER_LZMA2, "preset": _PRESET, "dict_size": dictionary_size(size), **dict(self.options)}
        return ([{"id": lzma.FILTER_X86, "start_offset": 0}] if self.x86 else []) + [lzma2]


_NICE_LENGTH = 96
NATIVE_X86 = Kind("x86 and x86-64 native code", True, (("lc", 4), ("nice_len", _NICE_LENGTH)))
REST = Kind(".NET assemblies and other files", False, (("lc", 1), ("lp", 1), ("pb", 1), ("nice_len", _NICE_LENGTH)))
KINDS = (NATIVE_X86, REST)


@dataclass(frozen=True)
class Group:
    """Files that lie together in the stream, and their place in it."""
    name: str
    rank: int


NATIVE_CODE = Group("x86 and x86-64 native code", 0)
DOTNET_NATIVE = Group(".NET assemblies with x86-64 code", 1)
DOTNET_IL = Group(".NET assemblies of IL only", 2)
OTHER_FILES = Group("other files", 3)
GROUPS = (NATIVE_CODE, DOTNET_NATIVE, DOTNET_IL, OTHER_FILES)


@dataclass(frozen=True)
class Layout:
    """One way of cutting the stored archive into blocks: the kind of block
    the native code goes in and the kind the other groups go in;
    neighbouring groups of one kind share a block."""
    name: str
    native_code: Kind
    rest: Kind

    def kind_of(self, group):
        return self.native_code if group is NATIVE_CODE else self.rest


# Which layout is smaller depends on the application, so the packer
# compresses each and keeps the smallest (solid_payload). Measured on the
# two benchmark applications: PowerShell 7 (2 of its 59 MB native code) is
# 0.6 % smaller in one block, the .NET runtime (26 of 180 MB) 0.7 % smaller
# with its native code apart. The x86 filter over everything lost on both
# (+0.4 % and +0.2 % against the better of these two), and other lc, lp and
# pb moved neither by more than 0.1 %.
NATIVE_APART = Layout("native code apart", NATIVE_X86, REST)
ONE_BLOCK = Layout("one block", REST, REST)
# In the order that wins a tie.
LAYOUTS = (NATIVE_APART, ONE_BLOCK)

_PE_MACHINES_X86 = (0x14C, 0x8664)
_ELF_MACHINES_X86 = (3, 62)
_MACHO_X86 = (b"\xce\xfa\xed\xfe\x07\x00\x00\x00", b"\xcf\xfa\xed\xfe\x07\x00\x00\x01")
_CLR_DIRECTORY = 14
# The debug directory among the data directories, its entries' size, and
# the CodeView records among them: "RSDS", a GUID and an age, then the PDB
# file's path as the build named it. An image compiled ahead of time names
# its native image's PDB by name alone and its IL's with the whole path.
_DEBUG_DIRECTORY = 6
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


def _pe_group(head):
    """The group of a PE image from its headers, or None when head is no
    PE image (or its headers lie beyond head)."""
    headers = _pe_headers(head)
    if headers is None:
        return None
    optional, _, directories, count = headers
    machine = struct.unpack_from("<H", head, optional - 20)[0]
    clr = directories + 8 * _CLR_DIRECTORY
    is_dotnet = count > _CLR_DIRECTORY and clr + 8 <= len(head) and struct.unpack_from("<I", head, clr + 4)[0] > 0
    if is_dotnet:
        # IL-only assemblies say i386 whatever they run on; those compiled
        # ahead of time name the code's machine.
        return DOTNET_NATIVE if machine == 0x8664 else DOTNET_IL
    return NATIVE_CODE if machine in _PE_MACHINES_X86 else None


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


def group_of(head):
    """The group of a file whose first bytes (up to HEAD_SIZE) are head."""
    if head[:2] == b"MZ":
        return _pe_group(head) or OTHER_FILES
    if head[:4] == b"\x7fELF" and len(head) >= 20:
        endian = "<" if head[5] == 1 else ">"
        return NATIVE_CODE if struct.unpack_from(endian + "H", head, 18)[0] in _ELF_MACHINES_X86 else OTHER_FILES
    if head[:8] in _MACHO_X86:
        return NATIVE_CODE
    return OTHER_FILES


def order_key(group, build, name):
    """Where a file of the group, built where build_path says, named `name`
    goes in the stream: by group, then by its build path, then by its
    folder, then by extension, then by its own name (folder and name in a
    case-blind sort), then by its whole name."""
    folder, _, base = name.rstrip("/").rpartition("/")
    return (group.rank, build, folder.lower(), os.path.splitext(base)[1].lower(), base.lower(),
            name.encode("utf-8", "surrogateescape"))
