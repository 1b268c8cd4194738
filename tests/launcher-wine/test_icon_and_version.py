"""The shipped installer looks like the application it carries: the icon and
version information of the entry executable in its archive, read back with
pefile and with Windows' own calls under Wine. Its icon images, PNG where
the application's are bitmaps, are drawn by user32 and by the shell pixel
for pixel as the application's are, for every kind of bitmap."""

import io
import json
import os
import subprocess
import sys

import pytest

from conftest import REPO, WORK, drawn_icon, windows_view

sys.path.insert(0, str(REPO / "tests" / "packer"))
sys.path.insert(0, str(REPO / "packer"))
import samples  # noqa: E402
from installer_packer.format.app_resources import Executable  # noqa: E402
from installer_packer.format.payload_entry import read_entry  # noqa: E402


@pytest.fixture(scope="session")
def source(carried, archive):
    """The entry executable's icon and version, as the wizard will install it."""
    config = json.loads(carried["app.json"])
    _, data = read_entry(io.BytesIO(archive), config["entry"])
    exe = Executable(data, config["entry"])
    icon, version = exe.icon(), exe.version()
    # The sample carries both, so that nothing below compares nothing.
    assert icon and len(icon) == 4 and version and set(version.strings) == set(samples.TAKEN_STRINGS)
    return config, icon, version


@pytest.fixture(scope="session")
def application(carried, archive):
    """The entry executable, as the wizard installs it, in a file."""
    config = json.loads(carried["app.json"])
    _, data = read_entry(io.BytesIO(archive), config["entry"])
    path = WORK / "icons" / "application.exe"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return path


@pytest.fixture(scope="session")
def seen(wine, installer):
    return windows_view(wine, installer)


def test_icon_images_are_the_applications(installer, source):
    _, icon, _ = source
    got = Executable(installer.read_bytes(), installer.name).icon()
    assert samples.same_icon(got, icon)
    # The sample's bitmaps each draw the same as a smaller PNG.
    assert all(i.data.startswith(samples.PNG_SIGNATURE) for i in got)


def test_version_information_is_the_applications(installer, source):
    config, _, version = source
    file_version, product_version, strings = samples.expected_version(version, config, installer.name)
    image = Executable(installer.read_bytes(), installer.name)
    got = image.pe.VS_FIXEDFILEINFO[0]
    assert samples.fixed_parts(got.FileVersionMS, got.FileVersionLS) == file_version
    assert samples.fixed_parts(got.ProductVersionMS, got.ProductVersionLS) == product_version
    table = image.pe.FileInfo[0][0].StringTable[0].entries
    assert {k.decode(): v.decode() for k, v in table.items()} == strings


def test_windows_shows_the_applications_icon(seen, installer, source):
    _, icon, _ = source
    assert seen.failures == []
    assert seen.icon_groups == 1
    by_size = {i.width or 256: i.data for i in Executable(installer.read_bytes(), installer.name).icon()}
    assert set(by_size) == {i.width or 256 for i in icon}
    assert seen.images == by_size, "Windows picked other images than the installer's"
    assert seen.decoded == {s: (s, s) for s in by_size}
    assert seen.extracted == (32, 16)


def _same_drawing(wine, exe, original):
    """The icon drawings of exe and of original (each image of the group by
    its size, and the shell's icons), which must all be there."""
    got, want = drawn_icon(wine, exe), drawn_icon(wine, original)
    assert got.failures == [] and want.failures == []
    assert sorted(got.pixels) == sorted(want.pixels)
    for what in want.pixels:
        assert got.pixels[what] == want.pixels[what], f"{what} is drawn otherwise than the original's"
    return got


def test_each_image_and_the_shells_icon_draw_as_the_applications(wine, installer, application, source):
    _, icon, _ = source
    got = _same_drawing(wine, installer, application)
    assert {w for w in got.pixels if w.startswith("drawn ")} == \
        {f"drawn {i.width or 256} {i.height or 256}" for i in icon}
    assert {w for w in got.pixels if w.startswith("shell ")} == {"shell large 32", "shell small 16"}
    # A program without an icon (icondraw.exe) gets none from the shell: the
    # shell's icons above are the file's own.
    assert drawn_icon(wine, wine.icondraw).pixels == {}


# A size of its own for each kind of bitmap, so that Windows picks each one.
KIND_SIDES = [16, 20, 24, 32, 40, 48, 64, 72, 96, 128]


@pytest.fixture(scope="session")
def every_kind(carried, archive):
    """An installer packed with an icon holding a bitmap of every kind, and
    an executable linked with the same icon file."""
    folder = WORK / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    kinds = [k[0] for k in samples.icon_kinds(16)]
    assert len(kinds) == len(KIND_SIDES)
    images = []
    for kind, side in zip(kinds, KIND_SIDES):
        _, bits, data, lossless = next(k for k in samples.icon_kinds(side) if k[0] == kind)
        images.append((side, 1, bits, data, lossless))
    ico = samples.ico([im[:4] for im in images])
    (folder / "kinds.ico").write_bytes(ico)
    (folder / "payload.zip").write_bytes(archive)
    (folder / "app.json").write_bytes(carried["app.json"])
    exe = folder / "kinds-setup.exe"
    p = subprocess.run([sys.executable, "-m", "installer_packer", "--payload", str(folder / "payload.zip"),
                        "--app-json", str(folder / "app.json"), "--icon", str(folder / "kinds.ico"), "-o", str(exe)],
                       env=dict(os.environ, PYTHONPATH=str(REPO / "build" / "win" / "packer"),
                                PYTHONDONTWRITEBYTECODE="1"), capture_output=True, text=True)
    assert p.returncode == 0, p.stderr
    original = folder / "kinds-original.exe"
    original.write_bytes(samples.Maker(folder / "linked").link("kinds", [(1, ico)]))
    return exe, original, images


def test_every_kind_of_bitmap_draws_the_same_as_png_or_stays(wine, every_kind):
    exe, original, images = every_kind
    got = Executable(exe.read_bytes(), exe.name).icon()
    assert [i.data.startswith(samples.PNG_SIGNATURE) for i in got] == [im[4] for im in images]
    assert [i.data for i, im in zip(got, images) if not im[4]] == [im[3] for im in images if not im[4]]
    drawn = _same_drawing(wine, exe, original)
    assert {w for w in drawn.pixels if w.startswith("drawn ")} == {f"drawn {s} {s}" for s, *_ in images}


def test_windows_reads_the_applications_version(seen, installer, source):
    config, _, version = source
    file_version, product_version, strings = samples.expected_version(version, config, installer.name)
    assert samples.fixed_parts(*seen.fixed[:2]) == file_version
    assert samples.fixed_parts(*seen.fixed[2:]) == product_version
    assert seen.translations == [(0x0804, 1200)]
    assert seen.strings == strings
