"""The launcher stub as an image to pack: a Windows executable linked with no
resources at all, to which packing adds one resource section at the end.

The stub's own bytes are copied unchanged but for the header fields that
describe the new section and the zeros that bring its last section to a
page (_PAGE), so that the launcher's code is the same in every installer;
only the new section is written per application."""

import os
import struct
import sys
from dataclasses import dataclass

import pefile

from ..format.resource_section import lay_out
from ..problem import Problem

_SECTION = struct.Struct("<8sIIIIIIHHI")
_RESOURCE_DIRECTORY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]
# Initialized data, readable: what linkers give a resource section.
_RESOURCE_CHARACTERISTICS = 0x40000040
# The largest image the packer writes. The PE format keeps the image size in
# 32 bits, and Windows' loader maps an executable's whole image, resources
# included, into the process before it runs; images of 2 GiB and more are not
# started, so the packer stays below that.
IMAGE_LIMIT = 2**31 - 1
_COPY_CHUNK = 1 << 20
# Wine maps a section of an executable from its file only where the
# section's data start at a page boundary of the file, and reads any other
# into the process's own memory: a resource section that does not start at
# one would cost the installer's process the payload's whole size before
# its first instruction. So the new section starts at a page.
_PAGE = 4096


def _align(value, to):
    return (value + to - 1) // to * to


@dataclass
class Stub:
    """The stub's bytes and the places packing needs."""
    data: bytes
    file_alignment: int
    section_alignment: int
    section_rva: int  # where the new section starts in memory
    section_offset: int  # and in the file
    header_at: int  # where its section header goes

    @staticmethod
    def read(path):
        """The stub at path; a Problem when it is no 64-bit executable ready
        for packing (one that already has resources, an overlay or a
        signature, or no room for one more section header)."""
        try:
            data = open(path, "rb").read()
        except OSError as e:
            raise Problem(f"{path}: the launcher stub cannot be read: {e.strerror}")
        try:
            pe = pefile.PE(data=data, fast_load=True)
        except pefile.PEFormatError as e:
            raise Problem(f"{path}: the launcher stub is not a Windows executable ({e.value})")
        opt = pe.OPTIONAL_HEADER
        if opt.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS:
            raise Problem(f"{path}: the launcher stub is not a 64-bit executable")
        dirs = opt.DATA_DIRECTORY
        if dirs[_RESOURCE_DIRECTORY].VirtualAddress or dirs[_RESOURCE_DIRECTORY].Size:
            raise Problem(f"{path}: the launcher stub already has resources")
        if dirs[4].VirtualAddress or dirs[4].Size:
            raise Problem(f"{path}: the launcher stub is signed; sign the packed installer instead")
        end_of_sections = max(s.PointerToRawData + s.SizeOfRawData for s in pe.sections)
        if len(data) != end_of_sections:
            raise Problem(f"{path}: the launcher stub has data after its sections")
        header_at = pe.sections[-1].get_file_offset() + _SECTION.size
        first_data = min(s.PointerToRawData for s in pe.sections if s.SizeOfRawData)
        if header_at + _SECTION.size > min(opt.SizeOfHeaders, first_data) \
                or any(data[header_at:header_at + _SECTION.size]):
            raise Problem(f"{path}: the launcher stub has no room for another section header")
        data = _ending_at_a_page(pe, data)
        image_end = max(s.VirtualAddress + max(s.Misc_VirtualSize, s.SizeOfRawData) for s in pe.sections)
        return Stub(data, opt.FileAlignment, opt.SectionAlignment,
                    _align(image_end, opt.SectionAlignment), _align(len(data), opt.FileAlignment), header_at)

    def largest_payload(self, resources_but_payload):
        """How many bytes the payload may have when the other resources are
        those given: the most that keeps the image under IMAGE_LIMIT."""
        probe = lay_out(list(resources_but_payload), self.section_rva)
        fixed = self.section_rva + probe.size + 8  # the payload's alignment
        return (IMAGE_LIMIT // self.section_alignment * self.section_alignment) - fixed

    def headers(self, layout):
        """The stub's header bytes with the new section described: one more
        section, its header, the resource directory, the sizes."""
        pe = pefile.PE(data=self.data, fast_load=True)
        raw_size = _align(layout.size, self.file_alignment)
        pe.FILE_HEADER.NumberOfSections += 1
        opt = pe.OPTIONAL_HEADER
        opt.SizeOfImage = _align(self.section_rva + layout.size, self.section_alignment)
        opt.SizeOfInitializedData += raw_size
        # No checksum: Windows checks it only for drivers and system DLLs, and
        # a stale one would be wrong; signing fills it in.
        opt.CheckSum = 0
        opt.DATA_DIRECTORY[_RESOURCE_DIRECTORY].VirtualAddress = self.section_rva
        opt.DATA_DIRECTORY[_RESOURCE_DIRECTORY].Size = layout.size
        head = bytearray(pe.write()[:self.header_at + _SECTION.size])
        head[self.header_at:] = _SECTION.pack(b".rsrc", layout.size, self.section_rva, raw_size,
                                              self.section_offset, 0, 0, 0, 0, _RESOURCE_CHARACTERISTICS)
        return bytes(head), opt.SizeOfImage

    def write(self, out, resources):
        """Writes the packed installer to the open binary file `out`: the
        stub, then the resource section holding `resources`, copying each
        file-held resource in chunks. Returns the image's size."""
        layout = lay_out(list(resources), self.section_rva)
        head, image_size = self.headers(layout)
        out.write(head)
        out.write(self.data[len(head):])
        out.write(bytes(self.section_offset - len(self.data)))
        out.write(layout.head)
        written = len(layout.head)
        for offset, resource in layout.files:
            out.write(bytes(offset - written))
            _copy(resource, out)
            written = offset + resource.size
        out.write(bytes(_align(written, self.file_alignment) - written))
        return image_size


def _ending_at_a_page(pe, data):
    """The stub's bytes with its last section's data grown with zeros to
    end at a page boundary of the file (_PAGE), so that the section packing
    adds starts at one; pe (parsed from data) is changed to match. No gap
    is left between sections, which Authenticode's digest would pass over."""
    pad = _align(len(data), _PAGE) - len(data)
    if not pad:
        return data
    last = next(s for s in pe.sections if s.SizeOfRawData and s.PointerToRawData + s.SizeOfRawData == len(data))
    above = [s.VirtualAddress for s in pe.sections if s.VirtualAddress > last.VirtualAddress]
    if above and last.VirtualAddress + last.SizeOfRawData + pad > min(above):
        # Grown, it would reach into the next section's memory: left as it is.
        return data
    last.SizeOfRawData += pad
    if last.Characteristics & 0x40:  # initialized data
        pe.OPTIONAL_HEADER.SizeOfInitializedData += pad
    return pe.write()[:len(data)] + bytes(pad)


def _copy(resource, out):
    """The file's bytes, exactly as many as it had when it was checked, so a
    file that changes meanwhile cannot shift what follows it."""
    left = resource.size
    with open(resource.path, "rb") as f:
        # Linux copies file to file in the kernel; elsewhere, in chunks.
        if sys.platform.startswith("linux") and hasattr(out, "fileno"):
            out.flush()
            offset = 0
            while left:
                sent = os.sendfile(out.fileno(), f.fileno(), offset, min(left, 1 << 30))
                if sent == 0:
                    break
                offset += sent
                left -= sent
            out.seek(0, os.SEEK_END)
        else:
            while left:
                chunk = f.read(min(left, _COPY_CHUNK))
                if not chunk:
                    break
                out.write(chunk)
                left -= len(chunk)
    if left:
        raise Problem(f"{resource.path}: became shorter while it was being packed")
