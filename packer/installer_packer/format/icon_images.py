"""Icon images as Windows keeps them, read from an .ico file, and written as
the two resource kinds an executable's icon is made of: one image resource
per size and the group that lists them.

The installer's copy of the icon holds as PNG each image whose bitmap a
PNG draws without loss and in fewer bytes (as_png): Windows reads a PNG
icon image of any size from Vista on, and the installer's wizard needs
Windows 7 SP1 or later (docs/design.md, "The installer's icon")."""

import struct
from dataclasses import dataclass, replace

from ..problem import Problem, read_input
from .icon_pixels import drawn_pixels
from .png_image import PNG_SIGNATURE, png_file
# Header, then one entry per image: in an .ico file the entry ends with the
# image's offset in the file, in a group resource with its resource id.
_HEADER = struct.Struct("<HHH")
_FILE_ENTRY = struct.Struct("<BBBBHHII")
_GROUP_ENTRY = struct.Struct("<BBBBHHIH")


@dataclass(frozen=True)
class IconImage:
    """One image and the directory fields Windows picks a size by (width and
    height 0 mean 256)."""
    width: int
    height: int
    colors: int
    reserved: int
    planes: int
    bitcount: int
    data: bytes


def image_problem(data):
    """Why the bytes are no icon image, or None: an image is a PNG file or a
    device-independent bitmap (a header of at least 40 bytes, one plane)."""
    if data.startswith(PNG_SIGNATURE):
        return None
    if len(data) < 40:
        return f"an image of {len(data)} bytes is too short"
    size, _, _, planes = struct.unpack_from("<IiiH", data)
    if size < 40 or size > len(data) or planes != 1:
        return "an image is neither a PNG nor a bitmap"
    return None


def read_ico(path):
    """The images of an .ico file, in its order; a Problem naming the file
    when it cannot be read or is no icon file."""
    raw = read_input(path)

    def bad(why):
        return Problem(f"{path}: is not a readable .ico file ({why})")

    if len(raw) < _HEADER.size:
        raise bad("too short")
    reserved, kind, count = _HEADER.unpack_from(raw)
    if reserved != 0 or kind not in (1, 2):
        raise bad("no icon header")
    if kind == 2:
        raise bad("a cursor, not an icon")
    if count == 0:
        raise bad("no image")
    if len(raw) < _HEADER.size + count * _FILE_ENTRY.size:
        raise bad(f"directory of {count} images cut off")
    images = []
    for i in range(count):
        w, h, colors, res, planes, bits, size, offset = _FILE_ENTRY.unpack_from(raw, _HEADER.size + i * _FILE_ENTRY.size)
        if size == 0 or offset + size > len(raw):
            raise bad(f"image {i + 1} lies outside the file")
        data = raw[offset:offset + size]
        why = image_problem(data)
        if why:
            raise bad(f"image {i + 1}: {why}")
        planes, bits = _filled_in(planes, bits, data)
        images.append(IconImage(w, h, colors, res, planes, bits, data))
    return images


def _filled_in(planes, bits, data):
    """Planes and bit count, taken from the image when the file leaves them
    0, as Windows ranks images by bit count when it picks one."""
    if planes and bits:
        return planes, bits
    if data.startswith(PNG_SIGNATURE):
        return planes or 1, bits or 32
    _, _, _, image_planes, image_bits = struct.unpack_from("<IiiHH", data)
    return planes or image_planes, bits or image_bits


def group_resource(images):
    """The group resource listing the images, which are resources 1 to n."""
    out = _HEADER.pack(0, 1, len(images))
    for n, im in enumerate(images, 1):
        out += _GROUP_ENTRY.pack(im.width, im.height, im.colors, im.reserved, im.planes, im.bitcount, len(im.data), n)
    return out


def parse_group(data):
    """(entry fields, resource id) for each image a group resource lists, or
    a text saying why the bytes are no group."""
    if len(data) < _HEADER.size:
        return "the icon group is too short"
    reserved, kind, count = _HEADER.unpack_from(data)
    if reserved != 0 or kind != 1:
        return "the icon group has no icon header"
    if count == 0:
        return "the icon group lists no image"
    if len(data) < _HEADER.size + count * _GROUP_ENTRY.size:
        return f"the icon group of {count} images is cut off"
    return [_GROUP_ENTRY.unpack_from(data, _HEADER.size + i * _GROUP_ENTRY.size) for i in range(count)]


def as_png(image):
    """The image given as a PNG file, at any size, when the PNG draws
    exactly what Windows draws from the bitmap (icon_pixels) and is
    smaller; any other image, and one that is a PNG already, as it is."""
    if image.data.startswith(PNG_SIGNATURE):
        return image
    width, height = image.width or 256, image.height or 256
    rows = drawn_pixels(image.data, width, height)
    if rows is None:
        return image
    data = png_file(width, height, rows)
    return replace(image, data=data) if len(data) < len(image.data) else image
