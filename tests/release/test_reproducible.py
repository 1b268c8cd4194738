"""The same sources and assets give the same bytes, whatever the folders,
the clock or the order in which the files came to be."""

import struct

import pytest

from conftest import WHEEL, pe

ARTIFACTS = [
    # id, path of the file in a build
    ("installer", lambda b: b.installer),
    ("launcher-stub", lambda b: b.build / "installer-stub.exe"),
    ("packer-wheel", lambda b: b.installer.parent / WHEEL),
    ("sample-archive", lambda b: b.sample / "payload.zip"),
    ("sample-program", lambda b: b.sample / "Tilo.exe"),
]


def first_difference(x: bytes, y: bytes):
    for i, (p, q) in enumerate(zip(x, y)):
        if p != q:
            return i
    return min(len(x), len(y))


def where(raw: bytes, offset: int):
    """The PE section holding a file offset, for a readable failure."""
    try:
        for name, _, _, rawptr, rawsize in pe.PE(raw).sections:
            if rawptr <= offset < rawptr + rawsize:
                return f"section {name}"
    except ValueError:
        pass
    return "headers or outside any section"


@pytest.mark.parametrize("path", [a[1] for a in ARTIFACTS], ids=[a[0] for a in ARTIFACTS])
def test_two_builds_give_the_same_bytes(builds, path):
    a, b = path(builds["a"]).read_bytes(), path(builds["b"]).read_bytes()
    if a != b:
        at = first_difference(a, b)
        differing = sum(p != q for p, q in zip(a, b))
        pytest.fail(f"{path(builds['a']).name}: sizes {len(a)} and {len(b)}, {differing} bytes differ, "
                    f"the first at {at:#x} ({where(a, at)})")


def resource_directory_stamps(image: pe.PE):
    """TimeDateStamp of every directory table in the resource tree."""
    rva, _ = image.dirs[2]
    base = image.offset(rva)
    stamps, todo = [], [0]
    while todo:
        at = base + todo.pop()
        stamp, named, ids = struct.unpack_from("<4xI4xHH", image.raw, at)
        stamps.append(stamp)
        for i in range(named + ids):
            _, target = struct.unpack_from("<II", image.raw, at + 16 + 8 * i)
            if target & 0x80000000:
                todo.append(target & 0x7FFFFFFF)
    return stamps


def spellings(path):
    """A build path as it could end up in a binary."""
    unix = str(path)
    windows = "Z:" + unix.replace("/", "\\")
    return [s.encode(enc) for s in (unix, windows) for enc in ("utf-8", "utf-16-le")]


@pytest.mark.parametrize("tree", ["a", "b"])
def test_no_clock_and_no_build_path_in_the_executables(builds, tree):
    build = builds[tree]
    for exe in (build.installer, build.sample / "Tilo.exe"):
        raw = exe.read_bytes()
        image = pe.PE(raw)
        header_stamp = struct.unpack_from("<I", raw, struct.unpack_from("<I", raw, 0x3C)[0] + 8)[0]
        assert header_stamp == 0, f"{exe.name}: PE header carries a time stamp"
        assert image.dirs[6] == (0, 0), f"{exe.name}: has a debug directory"
        if image.dirs[2] != (0, 0):
            assert set(resource_directory_stamps(image)) == {0}, f"{exe.name}: resource tree carries a time stamp"
        for folder in (build.source, build.build):
            for spelling in spellings(folder):
                assert spelling not in raw, f"{exe.name} holds the build path {folder}"
