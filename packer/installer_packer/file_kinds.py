"""Kinds of application files, told from their first bytes, each with the
LZMA2 settings that compress it smallest, and the order in which the
payload's stream carries them.

Alike files side by side compress better than files in the folders' order,
and each kind gets the filter chain that suits it: the x86 branch filter
turns the relative call and jump targets of x86 machine code into absolute
ones, which repeat, so it helps native code; .NET assemblies, even those
compiled ahead of time to x86-64 code, come out smaller without it (their
metadata and IL outweigh the code it would help), measured on PowerShell 7
and the .NET 10 runtime."""

import lzma
import os
import struct
from dataclasses import dataclass

# Enough for the headers kind_of reads: the PE header follows a DOS stub
# that linkers keep small.
HEAD_SIZE = 4096
# The launcher's decoder holds the dictionary in memory and refuses more.
DICTIONARY_LIMIT = 64 << 20
_SMALLEST_DICTIONARY = 4096
_PRESET = 9 | lzma.PRESET_EXTREME


@dataclass(frozen=True)
class Kind:
    """One kind of file. rank: its place in the stream; x86: whether the
    x86 branch filter goes before LZMA2; options: LZMA2 options over the
    preset's."""
    name: str
    rank: int
    x86: bool
    options: tuple = ()

    def filters(self, size):
        """The filter chain (lzma's form) for a block of this kind of `size`
        bytes: a dictionary no larger than the block needs, so that a small
        block asks no more memory of the launcher than its size."""
        lzma2 = {"id": lzma.FILTER_LZMA2, "preset": _PRESET, "dict_size": dictionary_size(size), **dict(self.options)}
        return ([{"id": lzma.FILTER_X86, "start_offset": 0}] if self.x86 else []) + [lzma2]


NATIVE_X86 = Kind("x86 and x86-64 native code", 0, True)
DOTNET_NATIVE = Kind(".NET assemblies with x86-64 code", 1, False)
DOTNET = Kind(".NET assemblies", 2, False)
OTHER = Kind("other files", 3, False)
KINDS = (NATIVE_X86, DOTNET_NATIVE, DOTNET, OTHER)

_PE_MACHINES_X86 = (0x14C, 0x8664)
_ELF_MACHINES_X86 = (3, 62)
_MACHO_X86 = (b"\xce\xfa\xed\xfe\x07\x00\x00\x00", b"\xcf\xfa\xed\xfe\x07\x00\x00\x01")
_CLR_DIRECTORY = 14


def dictionary_size(size):
    """The smallest LZMA2 dictionary that covers `size` bytes among those
    the .xz header records exactly (2^n and 2^n + 2^(n-1)), at most
    DICTIONARY_LIMIT."""
    d = _SMALLEST_DICTIONARY
    while d < size and d < DICTIONARY_LIMIT:
        half = d + d // 2
        d = half if half >= size else d * 2
    return min(d, DICTIONARY_LIMIT)


def _pe_kind(head):
    """The kind of a PE image from its headers, or None when head is no
    PE image (or its headers lie beyond head)."""
    if len(head) < 0x40:
        return None
    at = struct.unpack_from("<I", head, 0x3C)[0]
    if at + 24 + 2 > len(head) or head[at:at + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", head, at + 4)[0]
    optional = at + 24
    magic = struct.unpack_from("<H", head, optional)[0]
    if magic not in (0x10B, 0x20B):
        return None
    directories = optional + (96 if magic == 0x10B else 112)
    if directories > len(head):
        return None
    count = struct.unpack_from("<I", head, directories - 4)[0]
    clr = directories + 8 * _CLR_DIRECTORY
    is_dotnet = count > _CLR_DIRECTORY and clr + 8 <= len(head) and struct.unpack_from("<I", head, clr + 4)[0] > 0
    if is_dotnet:
        # IL-only assemblies say i386 whatever they run on; those compiled
        # ahead of time name the code's machine.
        return DOTNET_NATIVE if machine == 0x8664 else DOTNET
    return NATIVE_X86 if machine in _PE_MACHINES_X86 else None


def kind_of(head):
    """The kind of a file whose first bytes (up to HEAD_SIZE) are head."""
    if head[:2] == b"MZ":
        return _pe_kind(head) or OTHER
    if head[:4] == b"\x7fELF" and len(head) >= 20:
        endian = "<" if head[5] == 1 else ">"
        return NATIVE_X86 if struct.unpack_from(endian + "H", head, 18)[0] in _ELF_MACHINES_X86 else OTHER
    if head[:8] in _MACHO_X86:
        return NATIVE_X86
    return OTHER


def order_key(kind, name):
    """Where a file of the kind named `name` goes in the stream: by kind,
    then by extension, so that alike files meet within the dictionary, then
    by name."""
    base = name.rstrip("/").rsplit("/", 1)[-1]
    return (kind.rank, os.path.splitext(base)[1].lower(), base.lower(), name.encode("utf-8", "surrogateescape"))
