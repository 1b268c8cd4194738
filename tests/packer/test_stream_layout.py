"""The stream's layout: the packer compresses the stored archive with each
layout it knows and keeps the smallest stream, the same bytes however the
compressions are scheduled; every layout it can choose makes an installer
that inspect reads back whole."""

import hashlib
import io
import random
import struct
import zipfile

import pytest

from arm64_sample import arm64_image
from installer_packer.format.file_kinds import (ARM64_CODE, DOTNET_NATIVE, HEAD_SIZE, IMAGE_DATA, LAYOUTS,
                                               NATIVE_APART, NATIVE_ARM64, NATIVE_CODE, NATIVE_DATA, NATIVE_X86,
                                               NATIVE_X86_SPLIT, ONE_BLOCK, OTHER_FILES, REST)
from installer_packer.write import solid_payload
from installer_packer.write.solid_payload import Run, candidates, compress, folder_entries, write_stored
from reading import DATA, app_json_bytes, command, settings
from test_file_kinds import DATA as DATA_SECTION, TEXT, debug_image, sectioned_head


def native_head():
    """The headers of an x86-64 PE image without .NET, padded to HEAD_SIZE."""
    head = bytearray(HEAD_SIZE)
    head[:2] = b"MZ"
    struct.pack_into("<I", head, 0x3C, 0x80)
    head[0x80:0x84] = b"PE\0\0"
    struct.pack_into("<H", head, 0x84, 0x8664)
    struct.pack_into("<H", head, 0x98, 0x20B)
    return bytes(head)


def calls(rng, count):
    """Code-like bytes: calls to a few hundred targets, relative as x86 code
    has them, between instructions that repeat."""
    targets = [rng.randrange(1 << 20) for _ in range(300)]
    out = bytearray()
    for _ in range(count):
        out += b"\x48\x89\xc1\xe8" + struct.pack("<i", rng.choice(targets) - len(out) - 8) + b"\x48\x85\xc0\x74\x05"
    return bytes(out)


def native_code_wins(rng):
    # Code the x86 filter helps, and text that shares nothing with it.
    words = [bytes(rng.choice(b"abcdefghij") for _ in range(rng.randint(3, 8))) for _ in range(200)]
    return {"app.exe": native_head() + calls(rng, 30_000),
            "readme.txt": b" ".join(rng.choice(words) for _ in range(20_000))}


def one_block_wins(rng):
    # The native file and a data file hold the same bytes, which only one
    # block can match across.
    shared = rng.randbytes(200_000)
    return {"app.exe": native_head() + shared + calls(rng, 2_000), "data.bin": shared}


def sectioned_image(code, data, machine=0x8664):
    """A PE32+ image of the machine: its headers, code in a section of its
    own, then data in another."""
    head = sectioned_head([(TEXT, len(code), HEAD_SIZE), (DATA_SECTION, len(data), HEAD_SIZE + len(code))], machine)
    return head + code + data


def table_data(rng, size):
    """Data-section-like bytes: 64-bit words, pointers and small numbers."""
    words = [rng.randrange(1 << 20) | 0x1_8000_0000 for _ in range(400)] + list(range(64))
    return b"".join(struct.pack("<Q", rng.choice(words)) for _ in range(size // 8))


def stored(tmp_path, files):
    folder = tmp_path / "app"
    folder.mkdir()
    for name, data in files.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    path = tmp_path / "stored.zip"
    with open(path, "wb") as out:
        runs = write_stored(folder_entries(folder), out)
    return path, runs


def compressed(tmp_path, path, runs, layouts=None):
    made = []

    def temporary(suffix):
        made.append(tmp_path / f"block-{len(made)}{suffix}")
        return str(made[-1])

    out = io.BytesIO()
    layout, size = compress(path, runs, out, temporary, layouts)
    assert size == len(out.getvalue())
    return layout, out.getvalue()


@pytest.mark.parametrize("files,winner", [(native_code_wins, NATIVE_APART), (one_block_wins, ONE_BLOCK)],
                         ids=["native-code-apart", "one-block"])
def test_the_smallest_layout_is_kept_the_same_however_scheduled(tmp_path, monkeypatch, files, winner):
    path, runs = stored(tmp_path, files(random.Random(5)))
    alone = {layout: compressed(tmp_path, path, runs, (layout,))[1] for layout in LAYOUTS}
    assert min(alone, key=lambda layout: len(alone[layout])) is winner, {k.name: len(v) for k, v in alone.items()}
    chosen, stream = compressed(tmp_path, path, runs)
    assert chosen is winner and stream == alone[winner]
    # One encoder at a time, in the other order of layouts: the same bytes.
    monkeypatch.setattr(solid_payload, "ENCODER_BUDGET", 1)
    assert compressed(tmp_path, path, runs, tuple(reversed(LAYOUTS))) == (winner, stream)


def test_files_of_one_build_lie_together_within_their_group(tmp_path):
    # Name order would put the two builds' files between each other; the
    # files that name no build come first, the other files after the code,
    # folder by folder (a language's resources together).
    files = {"a.dll": debug_image([b"/src/Two/a.pdb"]), "b.dll": debug_image([b"a.ni.pdb", b"/src/one/b.pdb"]),
             "c.dll": debug_image([b"/src/two/c.pdb"]), "d.dll": debug_image([b"/src/one/d.pdb"]),
             "e.dll": native_head(), "z.txt": b"text", "fr/a.txt": b"texte", "de/b.txt": b"Text",
             "de/a.txt": b"Text"}
    path, runs = stored(tmp_path, files)
    with zipfile.ZipFile(path) as z:
        laid_out = [i.filename for i in sorted(z.infolist(), key=lambda i: i.header_offset) if not i.is_dir()]
    assert laid_out == ["e.dll", "b.dll", "d.dll", "a.dll", "c.dll", "z.txt", "de/a.txt", "de/b.txt", "fr/a.txt"]
    assert [r.what for r in runs] == [NATIVE_CODE, OTHER_FILES]


LEAST = 4096


@pytest.mark.parametrize("files,cut", [
    # The data sections of the last image of the x86 run: their own run.
    ({"a.dll": sectioned_image(b"\xc3" * 800, bytes(LEAST)), "b.dll": sectioned_image(b"\x90" * 600, bytes(LEAST)),
      "z.txt": b"text"}, {"b.dll": NATIVE_CODE}),
    # Shorter than the least worth a block: kept with the code.
    ({"b.dll": sectioned_image(b"\x90" * 600, bytes(LEAST - 1)), "z.txt": b"text"}, {}),
    # The last image has no section table to cut by: nothing is cut, not
    # even the image before it.
    ({"a.dll": sectioned_image(b"\xc3" * 800, bytes(LEAST)), "b.dll": native_head() + b"\x90" * LEAST}, {}),
    # ARM64's run alike, beside an x86 run whose image is cut too.
    ({"a.dll": sectioned_image(b"\xc3" * 800, bytes(LEAST)),
      "arm64/c.dll": sectioned_image(b"\x1f\x20\x03\xd5" * 200, bytes(LEAST), 0xAA64)},
     {"a.dll": NATIVE_CODE, "arm64/c.dll": ARM64_CODE}),
], ids=["last-x86-image", "tail-too-short", "last-has-no-sections", "arm64-and-x86"])
def test_the_last_native_images_data_sections_are_a_run_of_their_own(tmp_path, monkeypatch, files, cut):
    monkeypatch.setattr(solid_payload, "DATA_APART_LEAST", LEAST)
    path, runs = stored(tmp_path, files)
    raw = path.read_bytes()
    data_at = {}
    with zipfile.ZipFile(path) as z:
        for i in z.infolist():
            name_length, extra_length = struct.unpack_from("<HH", raw, i.header_offset + 26)
            data_at[i.filename] = i.header_offset + 30 + name_length + extra_length
    groups = [r.what for r in runs]
    expected = []
    for name in sorted(files, key=lambda n: (n.startswith("arm64/"), n)):
        if not name.endswith(".dll"):
            continue
        group = ARM64_CODE if name.startswith("arm64/") else NATIVE_CODE
        if not expected or expected[-1] is not group:
            expected.append(group)
        if name in cut:
            expected.append(IMAGE_DATA)
    assert groups[:len(expected)] == expected and set(groups[len(expected):]) <= {OTHER_FILES}
    # Each run of data starts where its image's code ends, ends where the
    # image does, and the runs still cover the archive end to end.
    for name, group in cut.items():
        code_size = len(files[name]) - LEAST
        at = data_at[name] + code_size
        n = next(n for n, r in enumerate(runs) if r.what is IMAGE_DATA and r.start == at)
        assert runs[n - 1].what is group and runs[n - 1].end == at
        assert raw[at:at + LEAST] == files[name][code_size:]
        assert runs[n].end == (data_at[name] + len(files[name]) if n + 1 < len(runs) else len(raw))
    assert [r.start for r in runs[1:]] == [r.end for r in runs[:-1]] and runs[0].start == 0
    assert runs[-1].end == len(raw)


MB = 1 << 20


@pytest.mark.parametrize("native,rest,layouts", [
    (0, 10 * MB, LAYOUTS),
    (200_000, 200_000, LAYOUTS),  # small: trying both costs nothing
    (2 * MB, 57 * MB, LAYOUTS),  # PowerShell 7's share
    (8 * MB, 92 * MB, LAYOUTS),  # at the bytes' bound
    (8 * MB + 1, 92 * MB, (NATIVE_APART,)),
    (10 * MB, 190 * MB, LAYOUTS),  # at the share's bound
    (10 * MB + 1, 190 * MB, (NATIVE_APART,)),
    (26 * MB, 154 * MB, (NATIVE_APART,)),  # the .NET runtime's share
    # ARM64 code counts with the x86 code: PowerShell 7's 1 MB beside its
    # 2 MB, and libvips' ARM64 DLL alone.
    ((2 * MB, MB), 57 * MB, LAYOUTS),
    ((2 * MB, 6 * MB + 1), 92 * MB, (NATIVE_APART,)),
    ((0, 16 * MB), 1000, (NATIVE_APART,)),
])
def test_one_block_is_tried_only_while_the_native_code_is_small(native, rest, layouts):
    x86, arm64 = native if isinstance(native, tuple) else (native, 0)
    native = x86 + arm64
    runs = [Run(NATIVE_CODE, 0, x86), Run(ARM64_CODE, x86, native), Run(DOTNET_NATIVE, native, native + rest // 2),
            Run(OTHER_FILES, native + rest // 2, native + rest)]
    assert candidates(runs) == layouts


def filter_names(kind):
    return ([kind.branch] if kind.branch else ["x86 split"] if kind.split else []) + ["lzma2"]


def properties(kind):
    options = dict(kind.options)
    return (options.get("lc", 3), options.get("lp", 0), options.get("pb", 2))


@pytest.mark.parametrize("layout", LAYOUTS, ids=lambda layout: layout.name.replace(" ", "-"))
def test_every_layout_makes_an_installer_that_inspect_reads_whole(tmp_path, monkeypatch, apps, layout):
    from installer_packer.write.pack import Inputs, pack
    monkeypatch.setattr(solid_payload, "LAYOUTS", (layout,))
    monkeypatch.setattr(solid_payload, "DATA_APART_LEAST", LEAST)
    rng = random.Random(9)
    # Text besides the random bytes, so that each block has LZMA chunks,
    # whose first one carries lc, lp and pb.
    files = {"Acme.exe": apps["full"], **one_block_wins(random.Random(8)), "notes.txt": b"some notes " * 2000,
             "arm64/Acme.Core.dll": arm64_image(3), "arm64/odd.dll": arm64_image(4, 3000) + b"odd",
             # Last of the x86 code: its data sections in a block of their
             # own, the image read back across the two.
             "zz/Big.dll": sectioned_image(calls(rng, 3_000), table_data(rng, 12 * LEAST))}
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name, data in files.items():
            z.writestr(name, data)
    (tmp_path / "payload.zip").write_bytes(buffer.getvalue())
    config = settings(entry="Acme.exe")
    installer = tmp_path / "Acme-setup.exe"
    pack(Inputs(config=config, app_json=app_json_bytes(config), payload=tmp_path / "payload.zip", output=installer,
                stub=DATA / "stub.exe", wizard=DATA / "wizard.ps1", manifest=DATA / "installer.manifest"))
    r = command("inspect", installer, "--json", "--entries")
    assert r.code == 0, r.stderr
    p = r.document()["payload"]
    kinds = [NATIVE_X86_SPLIT, NATIVE_DATA, NATIVE_ARM64, REST] if layout is NATIVE_APART else [REST]
    assert [[f["filter"] for f in b["filters"]] for b in p["stream"]["blocks"]] == [filter_names(k) for k in kinds]
    # A split block's first LZMA chunk is its small streams', so inspect
    # names no lc, lp and pb for it.
    assert [tuple(b["filters"][-1].get(k) for k in ("lc", "lp", "pb")) for b in p["stream"]["blocks"]] == \
        [(None,) * 3 if k.split else properties(k) for k in kinds]
    assert {e["name"]: e["sha256"] for e in p["listing"]} == \
        {name: hashlib.sha256(data).hexdigest() for name, data in files.items()}
