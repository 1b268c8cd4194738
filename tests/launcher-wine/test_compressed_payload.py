"""The carried archive in both of its forms, under Wine: a stored ZIP in one
.xz stream is staged as exactly the ZIP the packer made, a plain ZIP as it
is carried; a stream with a flipped byte, or cut short, is a notice that the
installer is damaged, with no host started and no staging folder left; a
payload that holds nothing is staged as it decodes. The wizard's stream
likewise: staged as the script it was made from, and refused before the
host starts when damaged."""

import io
import lzma
import os
import struct
import subprocess
import sys
import zipfile

import pytest

import pe
from conftest import REPO, WORK
from pe import XZ_MAGIC, staged_archive
from test_run import only_notice

sys.path.insert(0, str(REPO / "packer"))
sys.path.insert(0, str(REPO / "tests" / "packer"))
from arm64_sample import arm64_image  # noqa: E402
from installer_packer.format.xz_stream import read_varint  # noqa: E402

PACKER = REPO / "build" / "win" / "packer"
READ_FAILED = "读取内置资源失败：payload.zip: 安装程序已损坏，请重新下载"
DAMAGED = READ_FAILED + "（数据校验失败）"
CUT_SHORT = READ_FAILED + "（数据不完整）"
WIZARD_DAMAGED = "读取内置资源失败：wizard.ps1: 安装程序已损坏，请重新下载（数据校验失败）"
WIZARD_CUT_SHORT = "读取内置资源失败：wizard.ps1: 安装程序已损坏，请重新下载（数据不完整）"


@pytest.fixture(scope="module")
def packed(archive, carried):
    """The delivered installer's files packed again by the packer, once in
    each form, and once with ARM64 code besides them ("arm64", lzma: a
    block of the ARM64 filter among its blocks), and the payload each
    carries."""
    folder = WORK / "forms"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "payload.zip").write_bytes(archive)
    with zipfile.ZipFile(io.BytesIO(archive)) as given, \
            zipfile.ZipFile(folder / "arm64-payload.zip", "w", zipfile.ZIP_DEFLATED) as z:
        for i in given.infolist():
            z.writestr(i, given.read(i))
        z.writestr("arm64/Tilo.Core.dll", arm64_image(6, 120_000))
    (folder / "app.json").write_bytes(carried["app.json"])
    made = {}
    for form, payload, compression in (("lzma", "payload.zip", "lzma"), ("zip", "payload.zip", "zip"),
                                        ("arm64", "arm64-payload.zip", "lzma")):
        exe = folder / f"{form}-setup.exe"
        p = subprocess.run([sys.executable, "-m", "installer_packer", "--payload", str(folder / payload),
                            "--app-json", str(folder / "app.json"), "--compression", compression, "-o", str(exe)],
                           env=dict(os.environ, PYTHONPATH=str(PACKER), PYTHONDONTWRITEBYTECODE="1"),
                           capture_output=True, text=True)
        assert p.returncode == 0, p.stderr
        made[form] = (exe, pe.carried(exe.read_bytes())["payload.zip"])
    return made


def layout(stream):
    """Where things are in a .xz stream: (start, data start, check start) of
    each block, from its index, and where the index starts."""
    check_size = {1: 4, 4: 8, 10: 32}[stream[7] & 0x0F]
    backward = (struct.unpack_from("<I", stream, len(stream) - 8)[0] + 1) * 4
    index = len(stream) - 12 - backward
    count, at = read_varint(stream, index + 1)
    blocks, start = [], 12
    for _ in range(count):
        unpadded, at = read_varint(stream, at)
        _, at = read_varint(stream, at)
        check = start + (unpadded - check_size + 3) // 4 * 4
        blocks.append((start, start + (stream[start] + 1) * 4, check))
        start = check + check_size
    assert start == index, "the index does not describe the blocks"
    return blocks, index


# Places in the stream, each a function of the stream and its layout.
FLIPS = [
    ("stream-flags", lambda s, blocks, index: 7),
    ("block-header", lambda s, blocks, index: blocks[0][0] + 1),
    ("block-data", lambda s, blocks, index: (blocks[0][1] + blocks[0][2]) // 2),
    ("last-block-check", lambda s, blocks, index: blocks[-1][2] + 1),
    ("index", lambda s, blocks, index: index + 2),
    ("footer", lambda s, blocks, index: len(s) - 8),
]
def arm64_block(stream, blocks):
    """The block whose first filter is the ARM64 filter (ID 0x0A)."""
    found = [b for b in blocks if stream[b[0] + 2] == 0x0A]
    assert len(found) == 1, "no single block of the ARM64 filter"
    return found[0]


# The payload's stream: these places in the delivered files' stream, and in
# the ARM64 block of the stream with ARM64 code.
PAYLOAD_FLIPS = [(name, "lzma", place) for name, place in FLIPS] + [
    ("arm64-block-data", "arm64", lambda s, blocks, index: sum(arm64_block(s, blocks)[1:]) // 2),
    ("arm64-block-check", "arm64", lambda s, blocks, index: arm64_block(s, blocks)[2] + 3),
    ("arm64-filter-id", "arm64", lambda s, blocks, index: arm64_block(s, blocks)[0] + 2),
]
CUTS = [
    ("after-the-stream-header", lambda s, blocks, index: 12),
    ("in-the-block-data", lambda s, blocks, index: (blocks[0][1] + blocks[0][2]) // 2),
    ("before-the-last-check", lambda s, blocks, index: blocks[-1][2]),
    ("before-the-index", lambda s, blocks, index: index),
    ("before-the-footer", lambda s, blocks, index: len(s) - 12),
    ("last-byte-missing", lambda s, blocks, index: len(s) - 1),
]


def carrying(packed, name, payload, wizard=None, form="lzma"):
    """A copy of the lzma installer (or of another form's) whose payload
    resource holds `payload` (no longer than the stream it carries), or
    whose wizard resource holds `wizard` instead."""
    exe, stream = packed[form]
    raw = exe.read_bytes()
    if wizard is not None:
        raw = pe.replace_resource(raw, pe.carried(raw)["wizard.ps1"], wizard)
    else:
        raw = pe.replace_resource(raw, stream, payload)
    target = WORK / "forms" / f"{name}-setup.exe"
    target.write_bytes(raw)
    return target


@pytest.mark.parametrize("form", ["lzma", "zip", "arm64"])
def test_staged_archive_is_the_stored_zip_the_packer_made(wine, packed, archive, form):
    exe, payload = packed[form]
    assert payload.startswith(b"PK\x03\x04" if form == "zip" else XZ_MAGIC)
    if form == "arm64":
        archive = (WORK / "forms" / "arm64-payload.zip").read_bytes()
        arm64_block(payload, layout(payload)[0])
    made = staged_archive(payload)
    if form != "zip":
        with zipfile.ZipFile(io.BytesIO(made)) as z:
            assert {i.compress_type for i in z.infolist()} == {zipfile.ZIP_STORED}
    run = wine.run(exe)
    assert (run.code, run.notices, run.leftovers) == (0, [], [])
    assert run.copies["payload.zip"] == made, "the staged archive is not the one the packer made"
    with zipfile.ZipFile(io.BytesIO(run.copies["payload.zip"])) as staged, zipfile.ZipFile(io.BytesIO(archive)) as given:
        assert [(i.filename, staged.read(i)) for i in staged.infolist()] == \
               [(i.filename, given.read(i)) for i in given.infolist()]


def _refused(wine, exe, text):
    run = wine.run(exe)
    assert run.record is None, "the host was started"
    assert only_notice(run) == text
    assert (run.code, run.leftovers) == (1, [])
    assert run.removed_after_notice()


@pytest.mark.parametrize("form,place", [f[1:] for f in PAYLOAD_FLIPS], ids=[f[0] for f in PAYLOAD_FLIPS])
def test_flipped_byte_in_the_stream_is_a_damaged_installer(wine, packed, form, place):
    _, stream = packed[form]
    at = place(stream, *layout(stream))
    damaged = bytearray(stream)
    damaged[at] ^= 0x10
    _refused(wine, carrying(packed, f"{form}-flipped-{at}", bytes(damaged), form=form), DAMAGED)


@pytest.mark.parametrize("place", [c[1] for c in CUTS], ids=[c[0] for c in CUTS])
def test_stream_cut_short_is_a_damaged_installer(wine, packed, place):
    _, stream = packed["lzma"]
    size = place(stream, *layout(stream))
    _refused(wine, carrying(packed, f"cut-{size}", stream[:size]), CUT_SHORT)


def test_staged_wizard_is_the_script_its_stream_was_made_from(wine, packed):
    exe, _ = packed["lzma"]
    stream = pe.carried(exe.read_bytes())["wizard.ps1"]
    script = (REPO / "assets" / "wizard.ps1").read_bytes()
    assert stream.startswith(XZ_MAGIC) and len(stream) < len(script) / 2
    run = wine.run(exe)
    assert (run.code, run.notices, run.leftovers) == (0, [], [])
    assert run.copies["wizard.ps1"] == script


@pytest.mark.parametrize("place", [f[1] for f in FLIPS], ids=[f[0] for f in FLIPS])
def test_flipped_byte_in_the_wizards_stream_is_a_damaged_installer(wine, packed, place):
    exe, _ = packed["lzma"]
    stream = pe.carried(exe.read_bytes())["wizard.ps1"]
    at = place(stream, *layout(stream))
    damaged = bytearray(stream)
    damaged[at] ^= 0x10
    _refused(wine, carrying(packed, f"wizard-flipped-{at}", None, bytes(damaged)), WIZARD_DAMAGED)


@pytest.mark.parametrize("place", [c[1] for c in CUTS[1::2]], ids=[c[0] for c in CUTS[1::2]])
def test_wizards_stream_cut_short_is_a_damaged_installer(wine, packed, place):
    exe, _ = packed["lzma"]
    stream = pe.carried(exe.read_bytes())["wizard.ps1"]
    size = place(stream, *layout(stream))
    _refused(wine, carrying(packed, f"wizard-cut-{size}", None, stream[:size]), WIZARD_CUT_SHORT)


CODE_SIZE, DATA_SIZE = 1_500_000, 1_200_000


def sectioned(headers, code, data):
    """An x86-64 PE image: the PE headers given (the launcher's own), their
    section table made two rows, code then data, over the bytes given."""
    head = bytearray(headers)
    at = struct.unpack_from("<I", head, 0x3C)[0]
    struct.pack_into("<H", head, at + 6, 2)
    table = at + 24 + struct.unpack_from("<H", head, at + 20)[0]
    for n, (flags, size, offset) in enumerate([(0x60000020, len(code), len(head)),
                                               (0x40000040, len(data), len(head) + len(code))]):
        struct.pack_into("<8sIIIIIIHHI", head, table + 40 * n, b".s%d" % n, size, 0x1000 + n * 0x200000, size,
                         offset, 0, 0, 0, 0, flags)
    return bytes(head) + code + data


@pytest.fixture(scope="module")
def split_packed(archive, carried):
    """The delivered installer's files and an x86-64 image of 1.5 MB of
    code and 1.2 MB of data after it, packed by the packer: its code goes
    into a block of the x86 split, its data into the next block, so that
    the image's stored bytes span the two. The installer and its stream."""
    sys.path.insert(0, str(REPO / "tests" / "unit"))
    from make_xz_fixtures import code_like
    headers = (PACKER / "installer_packer" / "data" / "stub.exe").read_bytes()[:4096]
    table = b"".join(struct.pack("<QI", 0x1_8000_0000 + 16 * (n % 5000), n % 7) for n in range(DATA_SIZE // 12))
    folder = WORK / "split"
    folder.mkdir(parents=True, exist_ok=True)
    payload = folder / "payload.zip"
    with zipfile.ZipFile(io.BytesIO(archive)) as given, zipfile.ZipFile(payload, "w") as z:
        for i in given.infolist():
            z.writestr(i, given.read(i))
        z.writestr("native/code.dll", sectioned(headers, code_like(CODE_SIZE, 50), table))
    (folder / "app.json").write_bytes(carried["app.json"])
    exe = folder / "split-setup.exe"
    p = subprocess.run([sys.executable, "-m", "installer_packer", "--payload", str(payload),
                        "--app-json", str(folder / "app.json"), "-o", str(exe)],
                       env=dict(os.environ, PYTHONPATH=str(PACKER), PYTHONDONTWRITEBYTECODE="1"),
                       capture_output=True, text=True)
    assert p.returncode == 0, p.stderr
    stream = pe.carried(exe.read_bytes())["payload.zip"]
    inspected = subprocess.run([sys.executable, "-m", "installer_packer", "inspect", str(exe)],
                               env=dict(os.environ, PYTHONPATH=str(PACKER), PYTHONDONTWRITEBYTECODE="1"),
                               capture_output=True, text=True)
    assert inspected.returncode == 0, inspected.stderr
    assert "block 1: x86 split (BCJ2's streams: " in inspected.stdout, inspected.stdout
    # The image's data, cut from its code, in a block of their own.
    assert "lc=0 lp=2 pb=2), " in inspected.stdout.split("block 2: ")[1].splitlines()[0], inspected.stdout
    return exe, stream


def test_native_code_split_is_staged_as_the_stored_zip_the_packer_made(wine, split_packed):
    exe, stream = split_packed
    made = staged_archive(stream)
    with zipfile.ZipFile(io.BytesIO(made)) as z:
        assert "native/code.dll" in z.namelist()
    run = wine.run(exe)
    assert (run.code, run.notices, run.leftovers) == (0, [], [])
    assert run.copies["payload.zip"] == made, "the staged archive is not the one the packer made"


# Places in the split block (the stream's first), as FLIPS and CUTS give them.
SPLIT_FLIPS = [
    ("split-filter-properties", lambda s, blocks, index: blocks[0][0] + 12),
    ("split-block-data", lambda s, blocks, index: (blocks[0][1] + blocks[0][2]) // 2),
    ("split-block-first-chunk", lambda s, blocks, index: blocks[0][1] + 8),
    ("split-block-check", lambda s, blocks, index: blocks[0][2] + 3),
]
SPLIT_CUTS = [
    ("in-the-split-block-data", lambda s, blocks, index: (blocks[0][1] + blocks[0][2]) // 2),
    ("before-the-split-block-check", lambda s, blocks, index: blocks[0][2]),
]


def _carrying_split(split_packed, name, payload):
    exe, stream = split_packed
    target = WORK / "split" / f"{name}-setup.exe"
    target.write_bytes(pe.replace_resource(exe.read_bytes(), stream, payload))
    return target


@pytest.mark.parametrize("place", [f[1] for f in SPLIT_FLIPS], ids=[f[0] for f in SPLIT_FLIPS])
def test_flipped_byte_in_a_split_block_is_a_damaged_installer(wine, split_packed, place):
    _, stream = split_packed
    at = place(stream, *layout(stream))
    damaged = bytearray(stream)
    damaged[at] ^= 0x10
    _refused(wine, _carrying_split(split_packed, f"flipped-{at}", bytes(damaged)), DAMAGED)


@pytest.mark.parametrize("place", [c[1] for c in SPLIT_CUTS], ids=[c[0] for c in SPLIT_CUTS])
def test_split_block_cut_short_is_a_damaged_installer(wine, split_packed, place):
    _, stream = split_packed
    size = place(stream, *layout(stream))
    _refused(wine, _carrying_split(split_packed, f"cut-{size}", stream[:size]), CUT_SHORT)


def _empty_zip():
    buffer = io.BytesIO()
    zipfile.ZipFile(buffer, "w").close()
    return buffer.getvalue()


EMPTY = [
    ("empty-zip-in-a-stream", lzma.compress(_empty_zip())),
    ("stream-of-nothing", lzma.compress(b"")),
    ("no-bytes-at-all", b""),
]


@pytest.mark.parametrize("payload", [e[1] for e in EMPTY], ids=[e[0] for e in EMPTY])
def test_payload_that_holds_nothing_is_staged_as_it_decodes(wine, packed, payload):
    run = wine.run(carrying(packed, f"empty-{len(payload)}", payload))
    assert (run.code, run.notices, run.leftovers) == (0, [], [])
    assert run.copies["payload.zip"] == staged_archive(payload)
