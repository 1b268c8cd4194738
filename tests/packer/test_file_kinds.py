"""Files told apart by their first bytes, as the stream groups them, the
filters of each group's block, and the dictionary each block asks of the
launcher."""

import struct
import sys
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "packer"))

from installer_packer.format import arm64_filter  # noqa: E402
from installer_packer.format.file_kinds import (ALIGNMENT, ARM64_CODE, DICTIONARY_LIMIT, DOTNET_IL,  # noqa: E402
                                                DOTNET_NATIVE, GROUPS, HEAD_SIZE, IMAGE_DATA, KINDS, LAYOUTS,
                                                NATIVE_APART, NATIVE_ARM64, NATIVE_CODE, NATIVE_DATA, NATIVE_X86,
                                                NATIVE_X86_SPLIT, ONE_BLOCK, OTHER_FILES, REST,
                                                build_path, code_end, dictionary_size, group_of)


def pe_head(machine, clr=False, pe32_plus=True, at=0x80, directories=16):
    """The first bytes of a PE image: DOS header, PE signature, file header,
    optional header with its data directories, the .NET runtime header's
    entry (the 15th) set when clr."""
    head = bytearray(HEAD_SIZE)
    head[:2] = b"MZ"
    struct.pack_into("<I", head, 0x3C, at)
    head[at:at + 4] = b"PE\0\0"
    struct.pack_into("<H", head, at + 4, machine)
    optional = at + 24
    struct.pack_into("<H", head, optional, 0x20B if pe32_plus else 0x10B)
    table = optional + (112 if pe32_plus else 96)
    struct.pack_into("<I", head, table - 4, directories)
    if clr:
        struct.pack_into("<II", head, table + 14 * 8, 0x2008, 0x48)
    return bytes(head)


def elf_head(machine, bits=64):
    return b"\x7fELF" + bytes([2 if bits == 64 else 1, 1, 1]) + bytes(9) + struct.pack("<HH", 3, machine) + bytes(40)


CASES = [
    # id, first bytes, group
    ("x86-64-native", pe_head(0x8664), NATIVE_CODE),
    ("x86-native-pe32", pe_head(0x14C, pe32_plus=False), NATIVE_CODE),
    ("il-only-assembly", pe_head(0x14C, clr=True, pe32_plus=False), DOTNET_IL),
    ("il-only-assembly-pe32-plus", pe_head(0x14C, clr=True), DOTNET_IL),
    ("assembly-with-x86-64-code", pe_head(0x8664, clr=True), DOTNET_NATIVE),
    ("arm64-assembly", pe_head(0xAA64, clr=True), DOTNET_IL),
    ("arm64-native", pe_head(0xAA64), ARM64_CODE),
    ("armnt-native", pe_head(0x1C4, pe32_plus=False), OTHER_FILES),
    # Fewer directories than the runtime header's: no .NET.
    ("directories-end-before-clr", pe_head(0x8664, clr=True, directories=14), NATIVE_CODE),
    ("pe-header-beyond-the-head", pe_head(0x8664)[:0x3C] + struct.pack("<I", HEAD_SIZE - 8), OTHER_FILES),
    ("mz-without-pe", b"MZ" + bytes(200), OTHER_FILES),
    ("mz-cut-short", b"MZ\x90\x00", OTHER_FILES),
    ("elf-x86-64", elf_head(62), NATIVE_CODE),
    ("elf-x86", elf_head(3, bits=32), NATIVE_CODE),
    ("elf-arm64", elf_head(183), ARM64_CODE),
    ("mach-o-x86-64", b"\xcf\xfa\xed\xfe\x07\x00\x00\x01" + bytes(24), NATIVE_CODE),
    ("mach-o-arm64", b"\xcf\xfa\xed\xfe\x0c\x00\x00\x01" + bytes(24), ARM64_CODE),
    ("text", b"MZ is how a DOS program starts", OTHER_FILES),
    ("empty", b"", OTHER_FILES),
]


@pytest.mark.parametrize("head,group", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_the_first_bytes_tell_the_group(head, group):
    assert group_of(head) is group


def load_config_image(machine, chpe, size=0x140, pe32_plus=True):
    """A PE image whose load configuration (`size` bytes by its own count)
    points at hybrid metadata at the address chpe (0: none), in one section
    at file offset 0x1000."""
    head = bytearray(pe_head(machine, pe32_plus=pe32_plus))
    optional = 0x80 + 24
    struct.pack_into("<H", head, 0x80 + 6, 1)
    header_size = 240 if pe32_plus else 224
    struct.pack_into("<H", head, 0x80 + 20, header_size)
    directories = optional + (112 if pe32_plus else 96)
    struct.pack_into("<II", head, directories + 8 * 10, 0x1000, size)
    struct.pack_into("<IIII", head, optional + header_size + 8, 0x1000, 0x1000, 0x1000, 0x1000)
    body = bytearray(0x1000)
    struct.pack_into("<I", body, 0, size)
    struct.pack_into("<Q", body, 200, chpe)
    return bytes(head) + bytes(body)


@pytest.mark.parametrize("image,group", [
    # ARM64EC: x86-64 by its machine, ARM64 code but for its thunks.
    (load_config_image(0x8664, 0x180012000), ARM64_CODE),
    # ARM64X: ARM64 and ARM64EC code in one image.
    (load_config_image(0xAA64, 0x180012000), ARM64_CODE),
    (load_config_image(0x8664, 0), NATIVE_CODE),
    # A load configuration of an older linker, which ends before the field.
    (load_config_image(0x8664, 0x180012000, size=0x94), NATIVE_CODE),
    # 32-bit images have no such field at that place.
    (load_config_image(0x14C, 0x180012000, pe32_plus=False), NATIVE_CODE),
    # The load configuration beyond the file.
    (load_config_image(0x8664, 0x180012000)[:0x1000 + 100], NATIVE_CODE),
], ids=["arm64ec", "arm64x", "x86-64-with-a-load-configuration", "load-configuration-too-short-for-the-field",
        "pe32", "load-configuration-cut-off"])
def test_hybrid_images_go_with_arm64_code(image, group):
    assert group_of(image[:HEAD_SIZE], lambda at, size: image[at:at + size]) is group


def test_native_code_gets_its_branch_filter():
    x86, lzma2 = NATIVE_X86.filters(1)[0]["id"], REST.filters(1)[0]["id"]
    assert {k.name: [f["id"] for f in k.filters(1 << 20)] for k in KINDS} == \
        {NATIVE_X86.name: [x86, lzma2], NATIVE_ARM64.name: [arm64_filter.FILTER_ID, lzma2], REST.name: [lzma2]}
    assert NATIVE_X86.filters(1)[0].get("start_offset", 0) == 0
    assert NATIVE_ARM64.filters(1)[0].get("start_offset", 0) == 0
    # x86 code, ARM64 code, assemblies with code, then those of IL only,
    # then the other files, in that order; ARM64 code at a page of its
    # run.
    assert [g.rank for g in GROUPS] == sorted(g.rank for g in GROUPS) and GROUPS[:2] == (NATIVE_CODE, ARM64_CODE)
    assert set(GROUPS) == {NATIVE_CODE, ARM64_CODE, DOTNET_NATIVE, DOTNET_IL, OTHER_FILES}
    assert ALIGNMENT == {ARM64_CODE: 4096}


@pytest.mark.parametrize("layout,kinds", [
    # x86 code in a block of its own, split, ARM64 code in one with its
    # filter, the rest in one.
    # A native image's data sections cut from its code go in one of
    # their own.
    (NATIVE_APART, [NATIVE_X86_SPLIT, NATIVE_ARM64, REST, REST, REST, NATIVE_DATA]),
    # Everything in one block, without a filter.
    (ONE_BLOCK, [REST, REST, REST, REST, REST, REST]),
], ids=lambda v: v.name if hasattr(v, "name") else "")
def test_each_layout_gives_each_group_its_block(layout, kinds):
    assert [layout.kind_of(g) for g in (*GROUPS, IMAGE_DATA)] == kinds
    assert layout in LAYOUTS


TEXT, DATA = 0x60000020, 0x40000040  # code, readable, runnable; initialised data, readable


def sectioned_head(sections, machine=0x8664, count=None, at=0x80):
    """The headers of a PE32+ image with a section table of (flags, raw
    size, raw offset) rows; count: the number of sections the file header
    claims, if not as many as the rows."""
    head = bytearray(pe_head(machine, at=at))
    optional = at + 24
    struct.pack_into("<H", head, at + 6, len(sections) if count is None else count)
    struct.pack_into("<H", head, at + 20, 240)
    for n, (flags, raw_size, raw_at) in enumerate(sections):
        row = optional + 240 + 40 * n
        struct.pack_into("<8sIIII", head, row, b".s%d" % n, raw_size, 0x1000 * (n + 1), raw_size, raw_at)
        struct.pack_into("<I", head, row + 36, flags)
    return bytes(head)


@pytest.mark.parametrize("head,end", [
    # A linker's usual order: code, then read-only data, data, relocations.
    (sectioned_head([(TEXT, 0x5000, 0x400), (DATA, 0x3000, 0x5400), (DATA, 0x200, 0x8400)]), 0x5400),
    # Code told by either flag alone.
    (sectioned_head([(0x20, 0x1000, 0x400), (DATA, 0x1000, 0x1400)]), 0x1400),
    (sectioned_head([(0x20000000, 0x1000, 0x400), (DATA, 0x1000, 0x1400)]), 0x1400),
    # Code after data: the data before it stay with the code.
    (sectioned_head([(DATA, 0x1000, 0x400), (TEXT, 0x2000, 0x1400), (DATA, 0x800, 0x3400)]), 0x3400),
    # Two code sections, the later one listed first.
    (sectioned_head([(TEXT, 0x1000, 0x2400), (TEXT, 0x2000, 0x400), (DATA, 0x800, 0x3400)]), 0x3400),
    # A code section with no bytes in the file (uninitialised) ends nothing.
    (sectioned_head([(TEXT, 0x1000, 0x400), (DATA, 0x800, 0x1400), (TEXT, 0, 0x1C00)]), 0x1400),
    (sectioned_head([(DATA, 0x1000, 0x400)]), None),
    (sectioned_head([]), None),
    # The section table runs beyond the head.
    (sectioned_head([(TEXT, 0x1000, 0x400)], count=200), None),
    (pe_head(0x8664)[:0x3C] + struct.pack("<I", HEAD_SIZE - 8), None),
    (elf_head(62), None),
    (b"MZ" + bytes(200), None),
], ids=["text-rdata-reloc", "code-flag", "execute-flag", "code-after-data", "two-code-sections",
        "empty-code-section", "no-code", "no-sections", "table-beyond-head", "pe-header-beyond-head", "elf",
        "mz-without-pe"])
def test_the_section_table_tells_where_an_images_code_ends(head, end):
    assert code_end(head) == end


@pytest.mark.parametrize("size,dictionary", [(0, 4096), (4096, 4096), (4097, 6144), (6145, 8192),
                                             (3 << 20, 3 << 20), ((3 << 20) + 1, 4 << 20),
                                             (48 << 20, 48 << 20), ((48 << 20) + 1, 64 << 20),
                                             ((64 << 20) + 1, 96 << 20), (10 << 30, DICTIONARY_LIMIT)])
def test_a_block_asks_no_larger_dictionary_than_it_needs(size, dictionary):
    assert dictionary_size(size) == dictionary
    assert DICTIONARY_LIMIT == 96 << 20


def debug_image(paths=(), kind=2, signature=b"RSDS", section_at=0x1000, rva=0x1000, entries=None):
    """A PE32+ image whose debug directory lists a CodeView record for each
    path in paths (bytes), in one section at file offset section_at."""
    head = bytearray(pe_head(0x8664))
    optional = 0x80 + 24
    struct.pack_into("<H", head, 0x80 + 6, 1)  # one section
    struct.pack_into("<H", head, 0x80 + 20, 240)  # the PE32+ optional header's size
    count = len(paths) if entries is None else entries
    struct.pack_into("<II", head, optional + 112 + 8 * 6, rva, 28 * count)
    struct.pack_into("<IIII", head, optional + 240 + 8, 0x1000, 0x1000, 0x1000, section_at)
    body = bytearray(0x1000)
    records = bytearray()
    for n, path in enumerate(paths):
        record = signature + bytes(20) + path + b"\0"
        struct.pack_into("<IIII", body, 28 * n + 12, kind, len(record), 0, 0x2000 + len(records))
        records += record
    return bytes(head) + bytes(body) + bytes(records)


BUILDS = [
    # id, the file's bytes, its build path
    ("one-record", debug_image([b"/_/src/runtime/obj/A/A.pdb"]), b"/_/src/runtime/obj/a/a.pdb"),
    # Compiled ahead of time: the native image's PDB by name, the IL's by
    # its whole path; the longer one is where it was built.
    ("ahead-of-time", debug_image([b"A.ni.pdb", b"/_/src/wpf/obj/A/A.pdb"]), b"/_/src/wpf/obj/a/a.pdb"),
    ("windows-path", debug_image([b"D:\\a\\_work\\1\\s\\src\\Wpf\\x.pdb"]), b"d:/a/_work/1/s/src/wpf/x.pdb"),
    ("no-debug-directory", pe_head(0x8664), b""),
    ("no-codeview-record", debug_image([b"/src/x.pdb"], kind=16), b""),
    ("not-rsds", debug_image([b"/src/x.pdb"], signature=b"NB10"), b""),
    ("directory-outside-every-section", debug_image([b"/src/x.pdb"], rva=0x9000), b""),
    ("table-cut-short", debug_image([b"/src/x.pdb"])[:0x1000 + 20], b""),
    ("record-cut-short", debug_image([b"/src/x.pdb"])[:0x2000 + 10], b""),
    ("entries-beyond-the-file", debug_image([], entries=3), b""),
    ("not-a-pe-image", b"text " * 2000, b""),
    ("empty", b"", b""),
]


@pytest.mark.parametrize("data,path", [c[1:] for c in BUILDS], ids=[c[0] for c in BUILDS])
def test_the_debug_record_tells_where_an_image_was_built(data, path):
    def read(offset, size):
        return data[offset:offset + size]
    assert build_path(data[:HEAD_SIZE], read) == path
