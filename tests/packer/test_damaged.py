"""An entry executable whose icon or version resources are damaged stops
packing with a message naming it and the damage, and nothing is written."""

import pytest

from conftest import GREEN
from installer_packer.format.icon_images import read_ico
from samples import app_json, archive, damaged, icon_of, same_icon

CASES = [
    # id, the damage, what the message says
    ("group-names-a-missing-image", "its icon resources are damaged (image 1 of the icon group, resource 99, is missing)"),
    ("group-cut-off", "its icon resources are damaged (the icon group of 2 images is cut off)"),
    ("group-header-wrong", "its icon resources are damaged (the icon group has no icon header)"),
    ("group-outside-the-file", "its icon resources are damaged (the icon group lies outside the file)"),
    ("image-is-no-picture", "its icon resources are damaged (an image is neither a PNG nor a bitmap)"),
    ("image-size-disagrees", "its icon resources are damaged (image 1 has 1128 bytes, its group says 7)"),
    ("version-key-wrong", "its version resource is damaged (Invalid VS_VERSION_INFO block"),
    ("version-signature-wrong", "its version resource is damaged (the fixed version information has the signature 0x0)"),
    ("version-outside-the-file", "its version resource is damaged (it lies outside the file)"),
    ("directory-damaged", "its resource directory is damaged (Invalid resources directory"),
]


@pytest.mark.parametrize("how,says", CASES, ids=[c[0] for c in CASES])
def test_damaged_resources_are_refused(check, apps, how, says):
    r = check(app_json("bin/Acme.exe"), archive([("bin/Acme.exe", damaged(apps["full"], how))]))
    assert r.code == 1, r.stdout
    assert r.stderr.startswith(f"error: bin/Acme.exe in payload.zip: {says}"), r.stderr
    assert len(r.stderr.splitlines()) == 1
    assert not r.published.exists() and r.leftovers() == []
    assert r.stdout == ""


def test_a_damaged_icon_is_not_read_when_an_icon_file_replaces_it(check, apps, tmp_path):
    icon = tmp_path / "app.ico"
    icon.write_bytes(icon_of(GREEN))
    r = check(app_json("Acme.exe"), archive([("Acme.exe", damaged(apps["full"], "image-is-no-picture"))]), icon=icon)
    assert r.code == 0, r.stderr
    assert same_icon(r.resources().icon(), read_ico(icon))
    assert r.resources().version().file_version == (5, 6, 7, 8)


def test_a_damaged_version_is_refused_even_with_a_version_setting(check, apps):
    # --installer-version replaces the numbers only; the strings are still taken.
    r = check(app_json("Acme.exe"), archive([("Acme.exe", damaged(apps["full"], "version-key-wrong"))]), version="1")
    assert r.code == 1
    assert "its version resource is damaged" in r.stderr
