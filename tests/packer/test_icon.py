"""The installer's icon: the images of the first icon group of the
application's executable, or of the .ico file --icon names, byte for byte,
but for each bitmap that a smaller PNG file holds without loss."""

import io
import random
import struct
from dataclasses import replace
import sys
import zipfile

import pytest

from conftest import BLUE, GREEN, RED, REPO, Executable
from installer_packer.format.icon_images import PNG_SIGNATURE, read_ico
from reading import command
import samples
from samples import app_json, archive, bitmap, ico, icon_kinds, icon_of, png, same_icon, windows_pixels

sys.path.insert(0, str(REPO / "tests" / "launcher-wine"))
import pe  # noqa: E402


def group_fields(images):
    return [(i.width, i.height, i.colors, i.planes, i.bitcount, len(i.data)) for i in images]


FROM_EXECUTABLE = [
    # id, executable, the .ico its icon must be
    ("the-only-group", "full", icon_of(RED)),
    ("names-before-ids", "named-groups", icon_of(BLUE)),
    ("lowest-id", "numbered-groups", icon_of(BLUE)),
]


@pytest.mark.parametrize("exe,expected", [c[1:] for c in FROM_EXECUTABLE], ids=[c[0] for c in FROM_EXECUTABLE])
def test_icon_of_the_executable(check, apps, exe, expected, tmp_path):
    r = check(app_json("Acme.exe"), archive([("Acme.exe", apps[exe])]))
    assert r.code == 0, r.stderr
    assert "icon from Acme.exe in payload.zip" in r.clauses
    source = Executable(apps[exe], "source").icon()
    got = r.resources().icon()
    assert same_icon(got, source)
    (tmp_path / "expected.ico").write_bytes(expected)
    assert [i.data for i in source] == [i.data for i in read_ico(tmp_path / "expected.ico")]


GOOD_ICONS = [
    # id, .ico bytes, the directory fields the installer's group must carry
    ("bitmaps-and-png", ico([(16, 1, 32, bitmap(16, GREEN)), (32, 1, 24, bitmap(32, GREEN, 24)),
                             (256, 1, 32, png(256, GREEN))]),
     [(16, 16, 0, 1, 32), (32, 32, 0, 1, 24), (0, 0, 0, 1, 32)]),
    # Fields left 0 in the file are taken from the images.
    ("fields-left-zero", ico([(32, 0, 0, bitmap(32, GREEN, 24)), (256, 0, 0, png(256, GREEN))]),
     [(32, 32, 0, 1, 24), (0, 0, 0, 1, 32)]),
]


@pytest.mark.parametrize("data,fields", [c[1:] for c in GOOD_ICONS], ids=[c[0] for c in GOOD_ICONS])
def test_an_icon_file_replaces_the_executables_icon(check, apps, tmp_path, data, fields):
    path = tmp_path / "app.ico"
    path.write_bytes(data)
    r = check(app_json("Acme.exe"), archive([("Acme.exe", apps["full"])]), icon=path)
    assert r.code == 0, r.stderr
    assert f"icon from --icon {path}" in r.clauses
    got = r.resources().icon()
    count = struct.unpack_from("<H", data, 4)[0]
    images = []
    for n in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * n + 8)
        images.append(data[offset:offset + size])
    assert same_icon(got, [replace(i, data=d) for i, d in zip(read_ico(path), images)])
    assert [f[:5] for f in group_fields(got)] == fields


NO_ICON = [
    # id, the entry's bytes made from the executables, what the line says
    ("executable-without-icon", lambda apps: apps["bare"], "Acme.exe in payload.zip has none"),
    ("script", lambda apps: b"@echo off\r\n", "Acme.exe in payload.zip is not a Windows executable ("),
    ("truncated-executable", lambda apps: apps["full"][:200],
     "Acme.exe in payload.zip is not a Windows executable ("),
]


@pytest.mark.parametrize("make,says", [c[1:] for c in NO_ICON], ids=[c[0] for c in NO_ICON])
def test_no_icon_says_so_in_one_line(check, apps, make, says):
    data = make(apps)
    r = check(app_json("Acme.exe"), archive([("Acme.exe", data)]))
    assert r.code == 0, r.stderr
    lines = [c for c in r.clauses if "icon" in c]
    assert len(lines) == 1, r.stdout
    assert lines[0].startswith(f"no icon: {says}") and lines[0].endswith("(--icon gives one)")
    assert r.resources().icon() is None


def _bad_icons():
    good = icon_of(RED)
    return [
        # id, bytes (None: no file at all, "folder": a folder), what the message says
        ("missing", None, "does not exist"),
        ("a-folder", "folder", "cannot be read"),
        ("empty", b"", "is not a readable .ico file (too short)"),
        ("a-png", png(16, RED), "is not a readable .ico file (no icon header)"),
        ("a-cursor", b"\0\0\2\0" + good[4:], "is not a readable .ico file (a cursor, not an icon)"),
        ("no-image", b"\0\0\1\0\0\0", "is not a readable .ico file (no image)"),
        ("directory-cut-off", good[:20], "is not a readable .ico file (directory of 2 images cut off)"),
        ("image-beyond-the-end", good[:-10], "is not a readable .ico file (image 2 lies outside the file)"),
        ("image-no-picture", good[:38] + b"\0" * 8 + good[46:], "is not a readable .ico file (image 1: "),
    ]


@pytest.mark.parametrize("data,says", [c[1:] for c in _bad_icons()], ids=[c[0] for c in _bad_icons()])
def test_a_bad_icon_file_is_refused(check, apps, tmp_path, data, says):
    path = tmp_path / "bad.ico"
    if data == "folder":
        path.mkdir()
    elif data is not None:
        path.write_bytes(data)
    r = check(app_json("Acme.exe"), archive([("Acme.exe", apps["full"])]), icon=path)
    assert r.code == 1
    assert r.stderr.startswith(f"error: {path}: {says}"), r.stderr
    assert not r.published.exists() and r.leftovers() == []


def shaded_bitmap(side):
    """A 32-bit icon bitmap of many colours: a disc of graded alpha on a
    fully transparent ground, masked exactly where alpha is 0."""
    return next(data for kind, _, data, _ in icon_kinds(side) if kind == "32-bit-alpha")


SIDES = (16, 20, 48, 256)
KINDS = [kind for kind, *_ in icon_kinds(16)]


@pytest.mark.parametrize("kind", KINDS)
def test_each_bitmap_a_png_can_hold_becomes_one_at_every_size(check, apps, tmp_path, kind):
    images = [(side, *next(k[1:] for k in icon_kinds(side) if k[0] == kind)) for side in SIDES]
    path = tmp_path / "app.ico"
    path.write_bytes(ico([(side, 1, bits, data) for side, bits, data, _ in images]))
    r = check(app_json("Acme.exe"), archive([("Acme.exe", apps["full"])]), icon=path)
    assert r.code == 0, r.stderr
    got = r.resources().icon()
    assert [(i.width or 256, i.height or 256, i.planes, i.bitcount) for i in got] == \
           [(side, side, 1, bits) for side, bits, _, _ in images]
    # inspect tells each image's size and form as the installer holds it.
    report = command("inspect", r.published, "--json")
    assert report.code == 0, report.stderr
    reported = report.document()["icon"]["images"]
    for (side, bits, data, lossless), image, told in zip(images, got, reported):
        if lossless:
            assert image.data.startswith(PNG_SIGNATURE), f"{side} pixels stayed a bitmap"
            assert len(image.data) < len(data)
            assert windows_pixels(image.data, side) == windows_pixels(data, side), f"{side} pixels"
        else:
            assert image.data == data, f"{side} pixels"
        assert (told["width"], told["bits"], told["format"], told["size"]) == \
               (side, bits, "png" if lossless else "bmp", len(image.data))


def noise_bitmap(side):
    """A 24-bit bitmap of random colours, which a PNG makes no smaller."""
    rng = random.Random(side)
    return samples.icon_bitmap(side, 24, lambda x, y: (rng.randrange(256), rng.randrange(256), rng.randrange(256), 0),
                               lambda x, y: False)


STAYS = [
    # id, the image, why the installer holds it as it is
    ("png-not-smaller", noise_bitmap(16)),
    ("png-already", png(16, GREEN)),
]


@pytest.mark.parametrize("image", [c[1] for c in STAYS], ids=[c[0] for c in STAYS])
def test_an_image_stays_as_it_is_where_a_png_is_no_gain(check, apps, tmp_path, image):
    path = tmp_path / "app.ico"
    path.write_bytes(ico([(16, 1, 24 if not image.startswith(PNG_SIGNATURE) else 32, image)]))
    r = check(app_json("Acme.exe"), archive([("Acme.exe", apps["full"])]), icon=path)
    assert r.code == 0, r.stderr
    assert [i.data for i in r.resources().icon()] == [image]


def test_the_applications_executable_keeps_its_bitmap(check, maker, tmp_path):
    image = shaded_bitmap(256)
    exe = maker.link("large-icon", [(1, ico([(256, 1, 32, image)]))])
    r = check(app_json("Acme.exe"), archive([("Acme.exe", exe)]))
    assert r.code == 0, r.stderr
    got = r.resources().icon()
    assert got[0].data.startswith(PNG_SIGNATURE) and windows_pixels(got[0].data, 256) == windows_pixels(image, 256)
    assert Executable(exe, "source").icon()[0].data == image
    with zipfile.ZipFile(io.BytesIO(pe.staged_archive(pe.carried(r.published.read_bytes())["payload.zip"]))) as z:
        assert z.read("Acme.exe") == exe
