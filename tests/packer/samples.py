"""Inputs the tests make for the installer's build: icon files, small
Windows executables with chosen resources, archives, and damaged copies of
an executable's resources.

The executables are linked with mingw-w64 from a resource script each, so
every resource in them is one the test asked for."""

import io
import json
import struct
import subprocess
import zipfile
import zlib
from pathlib import Path

import pefile

MINGW_CC = "x86_64-w64-mingw32-gcc"
WINDRES = "x86_64-w64-mingw32-windres"


def bitmap(size, rgb, bits=32):
    """A one-colour icon image in the bitmap form (32 or 24 bits)."""
    stride = (size * bits // 8 + 3) // 4 * 4
    pixel = bytes(reversed(rgb)) + (b"\xff" if bits == 32 else b"")
    row = (pixel * size).ljust(stride, b"\0")
    mask = b"\0" * ((size + 31) // 32 * 4) * size
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, stride * size + len(mask), 0, 0, 0, 0)
    return header + row * size + mask


def png(size, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = (b"\0" + bytes(rgb) * size) * size
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def ico(images, kind=1):
    """An .ico file; images: (width, planes, bitcount, data), width 256 as 0."""
    head = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for width, planes, bits, image in images:
        entries += struct.pack("<BBBBHHII", width % 256, width % 256, 0, 0, planes, bits, len(image),
                               offset + len(data))
        data += image
    return head + entries + data


def icon_bitmap(side, bits, pixel, masked, palette=()):
    """An icon image in the bitmap form of any bit count: pixel(x, y), y
    from the top, gives a palette index (1 to 8 bits) or an (r, g, b, a)
    tuple (24 bits drop a); masked(x, y) whether the AND mask is set there;
    palette: (r, g, b) triples, all 2^bits of them unless fewer are given
    (then biClrUsed says how many)."""
    stride, mask_stride = (side * bits + 31) // 32 * 4, (side + 31) // 32 * 4
    colour, mask = bytearray(), bytearray(mask_stride * side)
    for n, y in enumerate(reversed(range(side))):
        row = 0
        line = bytearray()
        if bits <= 8:
            for x in range(side):
                row = row << bits | pixel(x, y)
                if (x + 1) * bits % 8 == 0:
                    line.append(row)
                    row = 0
            if side * bits % 8:
                line.append(row << (8 - side * bits % 8))
        else:
            for x in range(side):
                r, g, b, a = pixel(x, y)
                line += bytes((b, g, r)) + (bytes([a]) if bits == 32 else b"")
        colour += line.ljust(stride, b"\0")
        for x in range(side):
            if masked(x, y):
                mask[n * mask_stride + x // 8] |= 0x80 >> (x % 8)
    used = len(palette) if bits <= 8 and len(palette) < 1 << bits else 0
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, bits, 0, len(colour) + len(mask), 0, 0, used, 0)
    return header + table + bytes(colour) + bytes(mask)


def disc(side, x, y, margin=4):
    """Whether the pixel lies inside a disc that leaves `margin` pixels of
    the image's ground around it."""
    return (2 * x + 1 - side) ** 2 + (2 * y + 1 - side) ** 2 < (side - 2 * margin) ** 2


# Sixteen colours, the first black (what a masked pixel must be).
PALETTE_16 = [(0, 0, 0)] + [(n * 16, 255 - n * 16, n * 37 % 256) for n in range(1, 16)]
PALETTE_256 = [(0, 0, 0)] + [(n, (n * 5) % 256, 255 - n) for n in range(1, 256)]


def icon_kinds(side):
    """One icon bitmap of each kind Windows draws, `side` pixels square, as
    (id, bits, bytes, whether a PNG can say all Windows draws of it): a disc
    on a transparent ground in many colours."""
    def shade(x, y, a=255):
        return ((x * 7) % 256, (y * 5) % 256, (x ^ y) % 256, a)

    def graded(x, y):
        return shade(x, y, (x + 2 * y) % 255 + 1) if disc(side, x, y) else (x % 3, 0, 0, 0)

    outside = lambda x, y: not disc(side, x, y)  # noqa: E731
    middle = side // 2
    return [
        ("32-bit-alpha", 32, icon_bitmap(side, 32, graded, outside), True),
        # Windows blends by the alpha, parts of it draw by the mask: they must agree.
        ("32-bit-mask-beyond-alpha", 32, icon_bitmap(side, 32, graded, lambda x, y: outside(x, y) or
                                                     (x, y) == (middle, middle)), False),
        # All alpha 0: drawn by the mask, the ground black.
        ("32-bit-mask-only", 32, icon_bitmap(side, 32, lambda x, y: shade(x, y, 0) if disc(side, x, y)
                                             else (0, 0, 0, 0), outside), True),
        # A masked pixel that is not black inverts the screen there.
        ("32-bit-mask-inverting", 32, icon_bitmap(side, 32, lambda x, y: shade(x, y, 0), outside), False),
        ("24-bit", 24, icon_bitmap(side, 24, lambda x, y: shade(x, y) if disc(side, x, y) else (0, 0, 0, 0),
                                   outside), True),
        ("24-bit-inverting", 24, icon_bitmap(side, 24, lambda x, y: shade(x, y), outside), False),
        ("8-bit", 8, icon_bitmap(side, 8, lambda x, y: (x * 3 + y) % 255 + 1 if disc(side, x, y) else 0, outside,
                                 PALETTE_256), True),
        ("4-bit", 4, icon_bitmap(side, 4, lambda x, y: (x + y) % 15 + 1 if disc(side, x, y) else 0, outside,
                                 PALETTE_16), True),
        # A palette shorter than the bits could index, as biClrUsed gives it.
        ("4-bit-short-palette", 4, icon_bitmap(side, 4, lambda x, y: (x // 4 + y // 4) % 5 + 1 if disc(side, x, y)
                                               else 0, outside, PALETTE_16[:6]), True),
        # Drawn in the device's text and background colours, not its palette.
        ("1-bit", 1, icon_bitmap(side, 1, lambda x, y: (x ^ y) & 1 if disc(side, x, y) else 0, outside,
                                 [(0, 0, 0), (255, 255, 255)]), False),
    ]


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def windows_pixels(image, side):
    """What Windows draws of an icon image, as RGBA bytes (top row first),
    decoded by ImageMagick: a PNG as it is, a bitmap as the one image of an
    .ico file. ImageMagick takes a 32-bit bitmap whose alpha is all 0 as
    fully transparent, where Windows draws it by its mask: there the mask
    gives the alpha."""
    if image.startswith(PNG_SIGNATURE):
        source, kind = image, "png"
    else:
        bits = struct.unpack_from("<H", image, 14)[0]
        source, kind = ico([(side, 1, bits, image)]), "ico"
    out = subprocess.run(["convert", f"{kind}:-", "-depth", "8", "rgba:-"], input=source, capture_output=True,
                         check=True).stdout
    assert len(out) == side * side * 4
    if kind == "ico" and bits == 32 and not any(image[43:40 + 4 * side * side:4]):
        mask_stride = (side + 31) // 32 * 4
        mask = image[40 + 4 * side * side:]
        rgba = bytearray(out)
        for y in range(side):
            row = mask[(side - 1 - y) * mask_stride:]
            for x in range(side):
                rgba[4 * (y * side + x) + 3] = 0 if row[x // 8] >> (7 - x % 8) & 1 else 255
        out = bytes(rgba)
    return out


def same_icon(got, source):
    """Whether the installer's icon images `got` are the source's: the same
    directory fields, and each image the same bytes or a PNG that draws the
    same pixels as the bitmap it replaced."""
    if [(i.width, i.height, i.colors, i.planes, i.bitcount) for i in got] != \
            [(i.width, i.height, i.colors, i.planes, i.bitcount) for i in source]:
        return False
    for g, s in zip(got, source):
        if g.data == s.data:
            continue
        if not g.data.startswith(PNG_SIGNATURE) or s.data.startswith(PNG_SIGNATURE) or len(g.data) >= len(s.data):
            return False
        if windows_pixels(g.data, g.width or 256) != windows_pixels(s.data, s.width or 256):
            return False
    return True


def icon_of(rgb):
    """A two-size icon file in one colour: 16 and 32 pixels."""
    return ico([(16, 1, 32, bitmap(16, rgb)), (32, 1, 32, bitmap(32, rgb))])


def rc_text(text):
    return 'L"' + "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else f"\\x{ord(c):04x}" for c in text) + '"'


def version_rc(file_version, product_version, tables, translation):
    """A VERSIONINFO statement: tables maps a block name ("080404b0") to its
    strings; translation is the (language, code page) pair it lists."""
    blocks = ""
    for name, strings in tables.items():
        values = "".join(f'      VALUE "{k}", {rc_text(v)}\n' for k, v in strings.items())
        blocks += f'    BLOCK "{name}"\n    BEGIN\n{values}    END\n'
    return (f"1 VERSIONINFO\nFILEVERSION {','.join(map(str, file_version))}\n"
            f"PRODUCTVERSION {','.join(map(str, product_version))}\nFILEOS 0x40004\nFILETYPE 1\nBEGIN\n"
            f'  BLOCK "StringFileInfo"\n  BEGIN\n{blocks}  END\n'
            f'  BLOCK "VarFileInfo"\n  BEGIN\n    VALUE "Translation", {translation[0]:#06x}, {translation[1]}\n  END\n'
            "END\n")


class Maker:
    """Builds executables in one folder: link(name, icons, version) with
    icons as (resource name or id, .ico bytes) pairs."""

    def __init__(self, folder: Path):
        self.folder = folder
        folder.mkdir(parents=True, exist_ok=True)
        self.main = folder / "main.o"
        if not self.main.exists():
            (folder / "main.c").write_text("int main(void) { return 0; }\n")
            subprocess.run([MINGW_CC, "-c", "-Os", "-o", str(self.main), str(folder / "main.c")], check=True)

    def link(self, name, icons=(), version=""):
        exe = self.folder / f"{name}.exe"
        if exe.exists():
            return exe.read_bytes()
        script = "LANGUAGE 0, 0\n"
        for n, (ident, data) in enumerate(icons):
            path = self.folder / f"{name}-{n}.ico"
            path.write_bytes(data)
            script += f'{ident} ICON "{path.name}"\n'
        script += version
        objects = [str(self.main)]
        if script.strip() != "LANGUAGE 0, 0":
            (self.folder / f"{name}.rc").write_text(script)
            subprocess.run([WINDRES, "-I", str(self.folder), "-i", str(self.folder / f"{name}.rc"),
                            "-o", str(self.folder / f"{name}.res.o")], check=True)
            objects.append(str(self.folder / f"{name}.res.o"))
        subprocess.run([MINGW_CC, "-s", "-o", str(exe), *objects], check=True)
        return exe.read_bytes()


def archive(members):
    """A ZIP archive's bytes; members: (name, bytes), a name ending in "/"
    a folder."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, data in members:
            z.writestr(zipfile.ZipInfo(name, (2026, 1, 1, 0, 0, 0)), data)
    return out.getvalue()


def app_json(entry, app="Tilo", title="Tilo 安装向导"):
    return json.dumps({"app": app, "entry": entry, "title": title, "shortcut": "Tilo 启动面板"},
                      ensure_ascii=False).encode("utf-8")


class Resources:
    """Where an executable's resources lie in its file, for damaging them."""

    def __init__(self, raw: bytes):
        self.raw = raw
        self.pe = pefile.PE(data=raw)

    def _leaf(self, type_id, index=0):
        for t in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if t.id == type_id:
                return t.directory.entries[index].directory.entries[0].data.struct
        raise KeyError(type_id)

    def data_offset(self, type_id, index=0):
        return self.pe.get_offset_from_rva(self._leaf(type_id, index).OffsetToData)

    def entry_offset(self, type_id, index=0):
        """File offset of the data entry (its RVA, then its size)."""
        return self._leaf(type_id, index).get_file_offset()

    def patched(self, offset, data: bytes):
        out = bytearray(self.raw)
        out[offset:offset + len(data)] = data
        return bytes(out)


RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def damaged(raw: bytes, how: str) -> bytes:
    """A copy of an executable with an icon group and version block whose
    resources are broken in one way."""
    r = Resources(raw)
    group, version = r.data_offset(RT_GROUP_ICON), r.data_offset(RT_VERSION)
    key = raw.index("VS_VERSION_INFO".encode("utf-16-le"), version)
    fixed = raw.index(struct.pack("<I", 0xFEEF04BD), version)
    changes = {
        # The first image's id in the group: no icon has it.
        "group-names-a-missing-image": (group + 6 + 12, struct.pack("<H", 99)),
        # The group's size: shorter than its header says.
        "group-cut-off": (r.entry_offset(RT_GROUP_ICON) + 4, struct.pack("<I", 10)),
        "group-header-wrong": (group + 2, struct.pack("<H", 2)),
        "group-outside-the-file": (r.entry_offset(RT_GROUP_ICON), struct.pack("<I", 0x7FFF0000)),
        "image-is-no-picture": (r.data_offset(RT_ICON), b"\0" * 8),
        "image-size-disagrees": (group + 6 + 8, struct.pack("<I", 7)),
        "version-key-wrong": (key, "XS_".encode("utf-16-le")),
        "version-signature-wrong": (fixed, b"\0\0\0\0"),
        "version-outside-the-file": (r.entry_offset(RT_VERSION), struct.pack("<I", 0x7FFF0000)),
        # The root directory's first entry points at a subdirectory far
        # beyond the resource section.
        "directory-damaged": (r.pe.DIRECTORY_ENTRY_RESOURCE.entries[0].struct.get_file_offset() + 4,
                              struct.pack("<I", 0x80000000 | 0x7FFF0000)),
    }
    offset, data = changes[how]
    return r.patched(offset, data)


TAKEN_STRINGS = ("ProductName", "CompanyName", "ProductVersion", "LegalCopyright")


def dotted(parts):
    return ".".join(map(str, parts))


def expected_version(source, config, installer_file, version=None):
    """What an installer's version information must be: (fixed file version,
    fixed product version, strings), from the entry's version (an
    AppVersion or None), app.json's values and VERSION's parts (or None)."""
    strings = {k: v for k, v in (source.strings if source else {}).items() if k in TAKEN_STRINGS}
    strings.setdefault("ProductName", config["app"])
    strings.update(FileDescription=config["title"], OriginalFilename=installer_file)
    numbers = (source.file_version, source.product_version) if source else None
    if version:
        numbers = (version, version)
        strings["ProductVersion"] = dotted(version)
    if numbers:
        strings["FileVersion"] = dotted(numbers[0])
        strings.setdefault("ProductVersion", dotted(numbers[1]))
    return (*(numbers or ((0,) * 4, (0,) * 4)), strings)


def fixed_parts(ms, ls):
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
