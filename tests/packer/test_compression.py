"""The payload's two forms, packed by the command: with lzma the files as a
stored ZIP archive in one .xz stream, a block per kind of file, decoded here
with Python's lzma and with xz; with zip the archive as it is. Both refuse
the same payloads with the same words."""

import io
import os
import random
import re
import struct
import subprocess
import sys
import zipfile
from pathlib import Path

import pytest

from conftest import PACKER, PROGRESS_LINE, REPO, pack_command
from installer_packer.format.file_kinds import DICTIONARY_LIMIT, LAYOUTS, NATIVE_APART, ONE_BLOCK
from installer_packer.read.stream import Stream
from installer_packer.write import solid_payload
from installer_packer.write.folder_zip import tree
from installer_packer.write.pack import Inputs, pack
from reading import DATA, app_json_bytes, settings
from samples import app_json, archive

sys.path.insert(0, str(REPO / "tests" / "launcher-wine"))
import pe  # noqa: E402

TIMES = [(1999, 12, 31, 23, 59, 58), (2026, 2, 3, 4, 5, 6), (1980, 1, 1, 0, 0, 0)]


def carried_payload(exe: Path) -> bytes:
    return pe.carried(exe.read_bytes())["payload.zip"]


def set_utf8_flag(blob: bytes, name: str) -> bytes:
    """The archive with the UTF-8 flag set on the entry `name` in both its
    headers: zipfile sets it only on names outside ASCII."""
    data = bytearray(blob)
    end = blob.rindex(b"PK\x05\x06")
    count, central = struct.unpack_from("<H4xI", blob, end + 10)
    for _ in range(count):
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", blob, central + 28)
        local, = struct.unpack_from("<I", blob, central + 42)
        if blob[central + 46:central + 46 + name_length] == name.encode():
            for at in (local + 6, central + 8):
                struct.pack_into("<H", data, at, struct.unpack_from("<H", data, at)[0] | 0x800)
        central += 46 + name_length + extra_length + comment_length
    return bytes(data)


def deflated_archive(entry_exe: bytes) -> bytes:
    """An archive as other tools write it: deflated entries, a folder entry,
    a name outside ASCII, Unix and Windows attributes, times of their own,
    an extra field, a comment, the executable last."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        folder = zipfile.ZipInfo("docs/", TIMES[0])
        folder.external_attr = 0x10
        z.writestr(folder, b"")
        text = zipfile.ZipInfo("docs/说明.txt", TIMES[1])
        text.external_attr = 0o100644 << 16
        text.create_system = 3
        text.comment = b"a comment"
        z.writestr(text, "说明\r\n".encode() * 500, zipfile.ZIP_DEFLATED)
        data = zipfile.ZipInfo("data/table.bin", TIMES[2])
        # An NTFS times field, which some archivers add.
        data.extra = struct.pack("<HHIHHQQQ", 0x000A, 32, 0, 1, 24, 1, 2, 3)
        data.external_attr = 0x20 | 0x01
        z.writestr(data, bytes(range(256)) * 64, zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("empty.txt", TIMES[1]), b"")
        z.writestr(zipfile.ZipInfo("Acme.exe", TIMES[1]), entry_exe, zipfile.ZIP_DEFLATED)
        z.comment = b"the archive's comment"
    return set_utf8_flag(out.getvalue(), "data/table.bin")


KEPT = ("filename", "date_time", "external_attr", "create_system", "extra", "comment", "file_size", "CRC")


def test_a_deflated_archive_comes_back_stored_with_its_entries_as_they_were(check, maker):
    source = deflated_archive(maker.link("bare"))
    r = check(app_json("Acme.exe"), source)
    assert r.code == 0, r.stderr
    payload = carried_payload(r.published)
    assert payload.startswith(pe.XZ_MAGIC)
    stored = pe.staged_archive(payload)
    with zipfile.ZipFile(io.BytesIO(source)) as a, \
            zipfile.ZipFile(io.BytesIO(stored)) as b:
        before, after = a.infolist(), b.infolist()
        assert a.getinfo("data/table.bin").flag_bits & 0x800, "the fixture lost its flag"
        assert [i.filename for i in after] == [i.filename for i in before], "the entries' order changed"
        for x, y in zip(before, after):
            assert {k: getattr(y, k) for k in KEPT} == {k: getattr(x, k) for k in KEPT}, x.filename
            assert y.flag_bits == x.flag_bits & 0x800, f"{x.filename}: the flags are not the name's"
            assert y.compress_type == zipfile.ZIP_STORED
            assert b.read(y) == a.read(x)
        assert b.comment == a.comment
    assert "; payload " in r.stdout and ", lzma; " in r.stdout


def test_the_zip_setting_carries_the_archive_byte_for_byte(check, maker):
    source = deflated_archive(maker.link("bare"))
    r = check(app_json("Acme.exe"), source, compression="zip")
    assert r.code == 0, r.stderr
    assert carried_payload(r.published) == source
    assert r.stderr == "", "zip has nothing to compress and nothing to tell"


def test_the_same_archive_gives_the_same_installer(tmp_path, maker):
    (tmp_path / "app.json").write_bytes(app_json("Acme.exe"))
    (tmp_path / "payload.zip").write_bytes(deflated_archive(maker.link("bare")))
    made = []
    for n, when in enumerate((1_000_000_000, 1_700_000_000)):
        os.utime(tmp_path / "payload.zip", (when, when))
        (tmp_path / str(n)).mkdir()
        p = pack_command("--app-json", tmp_path / "app.json", "--payload", tmp_path / "payload.zip",
                         "-o", tmp_path / str(n) / "Tilo-setup.exe")
        assert p.returncode == 0, p.stderr
        made.append((tmp_path / str(n) / "Tilo-setup.exe").read_bytes())
    assert made[0] == made[1]


def damaged_archive(entry_exe):
    """An archive whose deflated text has a byte flipped in its data."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Acme.exe", entry_exe)
        z.writestr("notes.txt", b"some notes " * 1000)
    blob = bytearray(out.getvalue())
    with zipfile.ZipFile(io.BytesIO(bytes(blob))) as z:
        info = z.getinfo("notes.txt")
    blob[info.header_offset + 30 + len("notes.txt") + 10] ^= 0xFF
    return bytes(blob)


REFUSED = [
    # id, the payload's bytes (from the entry executable), what the one line says
    ("device-name", lambda exe: archive([("Acme.exe", exe), ("bin/CON.txt", b"")]),
     'payload.zip: entry "bin/CON.txt": has the segment "CON.txt", which Windows takes as the device CON'),
    ("damaged-data", damaged_archive, "payload.zip: entry 'notes.txt' is damaged"),
    ("not-an-archive", lambda exe: b"MZ" + exe, "payload.zip: is not a readable ZIP archive"),
    ("no-entry-executable", lambda exe: archive([("other.exe", exe)]),
     'payload.zip: does not hold the entry executable "Acme.exe" as a file'),
]


@pytest.mark.parametrize("compression", ["lzma", "zip"])
@pytest.mark.parametrize("payload,says", [c[1:] for c in REFUSED], ids=[c[0] for c in REFUSED])
def test_both_settings_refuse_the_same_payloads_alike(check, maker, compression, payload, says):
    r = check(app_json("Acme.exe"), payload(maker.link("bare")), compression=compression)
    assert r.code == 1 and r.stdout == ""
    assert r.stderr.startswith(f"error: {says}") and len(r.stderr.splitlines()) == 1, r.stderr
    assert not r.published.exists() and r.leftovers() == []


# The filter chains xz lists per block.
X86 = "--x86 --lzma2"
SPLIT = "--x86-split --lzma2"
ARM64 = "--arm64 --lzma2"
PLAIN = "--lzma2"


def patched_pe(exe: bytes, machine: int, clr: bool) -> bytes:
    """The linked executable with another machine and, when clr, a .NET
    runtime header's directory entry: what tells the kinds apart."""
    data = bytearray(exe)
    at = struct.unpack_from("<I", data, 0x3C)[0]
    struct.pack_into("<H", data, at + 4, machine)
    if clr:
        struct.pack_into("<II", data, at + 24 + 112 + 14 * 8, 0x2000, 0x48)
    return bytes(data)


FILES = [
    # name, its group, its bytes from the linked executable
    ("Acme.exe", "native", lambda exe: exe),
    ("lib/native.dll", "native", lambda exe: exe[:-7] + b"another"),
    ("lib/libnative.so", "native", lambda exe: b"\x7fELF\x02\x01\x01" + bytes(9) + struct.pack("<HH", 3, 62) + exe),
    ("lib/Ahead.dll", "dotnet-native", lambda exe: patched_pe(exe, 0x8664, True)),
    ("lib/Plain.dll", "dotnet-il", lambda exe: patched_pe(exe, 0x14C, True)),
    ("lib/de/Plain.resources.dll", "dotnet-il", lambda exe: patched_pe(exe, 0x14C, True) + b"de"),
    ("lib/arm64.dll", "arm64", lambda exe: patched_pe(exe, 0xAA64, False)),
    ("lib/libarm64.so", "arm64", lambda exe: b"\x7fELF\x02\x01\x01" + bytes(9) + struct.pack("<HH", 3, 183) + exe),
    ("a.txt", "other", lambda exe: b"text " * 300),
    ("b.json", "other", lambda exe: b'{"json": 1}' * 100),
    ("c.txt", "other", lambda exe: b"more text " * 300),
]
# The stream's blocks with each layout, in order: the filter chain and the
# groups each holds, in order.
BLOCKS = {NATIVE_APART: [(SPLIT, ["native"]), (ARM64, ["arm64"]), (PLAIN, ["dotnet-native", "dotnet-il", "other"])],
          ONE_BLOCK: [(PLAIN, ["native", "arm64", "dotnet-native", "dotnet-il", "other"])]}


@pytest.fixture
def kinds_folder(tmp_path, maker):
    exe = maker.link("bare")
    root = tmp_path / "Acme"
    for name, _, data in FILES:
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_bytes(data(exe))
    return root


def xz_blocks(stream: Path):
    """(uncompressed offset, uncompressed size, filter chain) of each block,
    as xz reads them from the blocks' headers; for a stream with blocks of
    the x86 split, which xz does not know, as the packer's reader does, in
    xz's words."""
    listing = subprocess.run(["xz", "--robot", "-lvv", str(stream)], capture_output=True, text=True)
    if listing.returncode == 0:
        return [(int(f[5]), int(f[7]), f[15]) for f in (line.split("\t") for line in listing.stdout.splitlines())
                if f[0] == "block"]
    out, at = [], 0
    for b in Stream(str(stream), 0, stream.stat().st_size, "the stream").info().blocks:
        chain = " ".join(f"--lzma2=dict={f['dictionary'] >> 10}KiB" if f["filter"] == "lzma2"
                         else "--" + f["filter"].replace(" ", "-") for f in b.filters)
        out.append((at, b.decoded, chain))
        at += b.decoded
    return out


@pytest.mark.parametrize("layout", LAYOUTS, ids=lambda layout: layout.name.replace(" ", "-"))
def test_files_lie_by_kind_in_blocks_with_their_filters(tmp_path, kinds_folder, monkeypatch, layout):
    # Packed in this process with the one layout to choose from.
    monkeypatch.setattr(solid_payload, "LAYOUTS", (layout,))
    exe = tmp_path / "Acme-setup.exe"
    config = settings(entry="Acme.exe")
    pack(Inputs(config=config, app_json=app_json_bytes(config), payload=kinds_folder, output=exe,
                stub=DATA / "stub.exe", wizard=DATA / "wizard.ps1", manifest=DATA / "installer.manifest"))
    stream = tmp_path / "payload.xz"
    stream.write_bytes(carried_payload(exe))
    stored = pe.staged_archive(stream.read_bytes())
    by_xz = subprocess.run(["xz", "-dc", str(stream)], capture_output=True)
    if any(chain == SPLIT for chain, _ in BLOCKS[layout]):
        # The native code's block is the packer's x86 split, which xz
        # refuses as an unknown filter; the packer's reader decodes it.
        assert by_xz.returncode != 0 and b"Unsupported options" in by_xz.stderr
    else:
        assert by_xz.returncode == 0 and by_xz.stdout == stored, "xz decodes another archive than Python's lzma"

    blocks = xz_blocks(stream)
    expected = BLOCKS[layout]
    assert [chain.split("=")[0] for _, _, chain in blocks] == [chain for chain, _ in expected]
    for _, size, chain in blocks:
        dictionary = re.search(r"dict=(\d+)(KiB|MiB)", chain)
        assert dictionary and int(dictionary[1]) << (10 if dictionary[2] == "KiB" else 20) <= DICTIONARY_LIMIT, chain
    assert sum(size for _, size, _ in blocks) == len(stored)
    groups = {name: group for name, group, _ in FILES}
    with zipfile.ZipFile(io.BytesIO(stored)) as z:
        files = [i for i in z.infolist() if not i.is_dir()]
        # The central directory lists the files in the folder's order; their
        # data lie by group.
        assert [i.filename for i in files] == [n for n, path in tree(kinds_folder) if path]
        laid_out = sorted(files, key=lambda i: i.header_offset)
        block_of = {i.filename: next(n for n, (start, size, _) in enumerate(blocks)
                                     if start <= i.header_offset < start + size) for i in files}
        central_directory = z.start_dir
    # ARM64 files' data at a page of their run, which is their block where
    # it has the filter, as the filter counts.
    for i in files:
        if groups[i.filename] == "arm64" and layout is NATIVE_APART:
            name_length, extra_length = struct.unpack_from("<HH", stored, i.header_offset + 26)
            data_at = i.header_offset + 30 + name_length + extra_length
            assert (data_at - blocks[block_of[i.filename]][0]) % 4096 == 0, i.filename
    seen = [[] for _ in blocks]
    for i in laid_out:
        if not seen[block_of[i.filename]] or seen[block_of[i.filename]][-1] != groups[i.filename]:
            seen[block_of[i.filename]].append(groups[i.filename])
    assert seen == [groups_of_block for _, groups_of_block in expected]
    # Other files by folder, then by extension, so that those of one
    # extension in a folder lie side by side.
    assert [i.filename for i in laid_out if groups[i.filename] == "other"] == \
        ["b.json", "a.txt", "c.txt"]
    assert blocks[-1][0] <= central_directory, "the central directory is not in the last block"


def run_with_stderr(args, stderr):
    env = dict(os.environ, PYTHONPATH=str(PACKER), PYTHONDONTWRITEBYTECODE="1")
    return subprocess.Popen([sys.executable, "-m", "installer_packer", *map(str, args)], env=env,
                            stdout=subprocess.PIPE, stderr=stderr, stdin=subprocess.DEVNULL)


@pytest.fixture
def slow_folder(tmp_path):
    """A folder that takes a few seconds to compress: words drawn at random,
    which repeat too little for the encoder to hurry."""
    root = tmp_path / "Slow"
    root.mkdir()
    (root / "Acme.exe").write_bytes(b"MZ")
    rng = random.Random(7)
    words = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(50000)]
    (root / "words.txt").write_text(" ".join(rng.choice(words) for _ in range(1_000_000)))
    return root


def test_progress_on_a_terminal_is_one_line_redrawn(tmp_path, slow_folder):
    import pty
    master, slave = pty.openpty()
    proc = run_with_stderr(["--app=Acme", "--entry=Acme.exe", "--title=Acme", "--shortcut=Acme",
                            "--payload", slow_folder, "-o", tmp_path / "Acme-setup.exe"], slave)
    os.close(slave)
    shown = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the other end closed
            break
        if not chunk:
            break
        shown += chunk
    os.close(master)
    stdout = proc.stdout.read().decode()
    assert proc.wait() == 0, shown
    assert len(stdout.splitlines()) == 1 and stdout.startswith("Acme-setup.exe: ")
    # The terminal turns the line's end into CR LF.
    text = shown.decode().replace("\r\n", "\n")
    assert text.endswith("\n") and text.count("\n") == 1, repr(text)
    draws = [d.rstrip(" ") for d in text[:-1].split("\r") if d]
    assert len(draws) >= 3, draws
    percents = [int(re.fullmatch(PROGRESS_LINE, d)[1]) for d in draws]
    assert percents == sorted(percents) and percents[-1] == 100 and percents[0] < 100
    # Under way a draw tells the time left, once bytes have gone through.
    assert all(d.endswith(" left") or re.search(r" of [\d.]+ \S+$", d) for d in draws[:-1]), draws
    assert draws[-1].startswith("compressing: 100 % of ") and " in " in draws[-1]


def test_progress_off_a_terminal_is_a_line_a_tenth(tmp_path, slow_folder):
    proc = run_with_stderr(["--app=Acme", "--entry=Acme.exe", "--title=Acme", "--shortcut=Acme",
                            "--payload", slow_folder, "-o", tmp_path / "Acme-setup.exe"], subprocess.PIPE)
    stdout, stderr = proc.communicate()
    assert proc.returncode == 0, stderr
    lines = stderr.decode().splitlines()
    assert [int(re.fullmatch(PROGRESS_LINE, line)[1]) for line in lines] == list(range(10, 101, 10)), lines
    assert "\r" not in stderr.decode()
    size = os.path.getsize(tmp_path / "Acme-setup.exe")
    assert re.fullmatch(rf"Acme-setup.exe: {size:,} bytes, 2 entries; payload [\d.]+ MB → [\d.]+ (kB|MB), lzma; .*\n",
                        stdout.decode())


# Packing in this process, with the image limit lowered: room for about
# 400 kB of payload beside the stub.
ROOM = 400_000


@pytest.fixture
def pack_small(tmp_path, monkeypatch):
    """Packs an archive of members (name, bytes) in this process under the
    lowered limit; gives the summary, or the Problem raised."""
    from installer_packer.write import pe_image
    from installer_packer.write.pack import Inputs, pack
    from installer_packer.problem import Problem
    data = PACKER / "installer_packer" / "data"
    stub = pe_image.Stub.read(data / "stub.exe")
    monkeypatch.setattr(pe_image, "IMAGE_LIMIT", stub.section_rva + ROOM)

    def run(members, compression="lzma"):
        payload = tmp_path / "payload.zip"
        payload.write_bytes(archive(members))
        inputs = Inputs(config={"app": "Acme", "entry": "Acme.exe", "title": "Acme", "shortcut": "Acme"},
                        app_json=b"{}", payload=payload, output=tmp_path / "Acme-setup.exe", compression=compression,
                        stub=data / "stub.exe", wizard=data / "wizard.ps1", manifest=data / "installer.manifest")
        try:
            return pack(inputs)
        except Problem as problem:
            return problem

    return run


@pytest.mark.parametrize("compression,carried", [("lzma", True), ("zip", False)])
def test_the_image_limit_holds_the_carried_payload_not_the_files(maker, pack_small, compression, carried):
    # A stored archive of 800 kB whose text compresses well: too large to
    # carry as it is, small enough compressed.
    text = " ".join(f"line {n} of the notes" for n in range(30_000)).encode()
    r = pack_small([("Acme.exe", maker.link("bare")), ("notes.txt", text), ("noise.bin", os.urandom(150_000))],
                   compression)
    if carried:
        assert str(r).startswith("Acme-setup.exe: "), r
    else:
        assert re.match(r"payload.zip: is [\d,]+ bytes; an installer carries at most [\d,]+ ", str(r)), r


def test_a_stream_too_large_is_refused_with_its_compressed_size(tmp_path, maker, pack_small):
    r = pack_small([("Acme.exe", maker.link("bare")), ("noise.bin", os.urandom(ROOM))])
    m = re.fullmatch(r"payload.zip: compressed is ([\d,]+) bytes; an installer carries at most ([\d,]+) "
                     r"\(Windows does not start an executable image of 2 GiB or more\)", str(r))
    assert m, r
    compressed, largest = (int(g.replace(",", "")) for g in m.groups())
    # Noise does not compress: the stream is the noise and a little more.
    assert ROOM < compressed < ROOM + 30_000 and largest < compressed
    assert sorted(os.listdir(tmp_path)) == ["payload.zip"]
