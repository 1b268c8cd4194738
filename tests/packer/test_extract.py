"""extract: the payload's files under a new or empty folder, byte for byte
with their times, where the wizard puts them; the carried files on request;
refusals that leave every folder as it was, and failures that take back
what was written."""

import io
import os
import random
import time
import zipfile
from pathlib import Path

import pytest

from conftest import REPO
from installer_packer.write.folder_zip import FIXED_TIME
from installer_packer.format.resource_section import APP_JSON, PAYLOAD_ZIP, RT_RCDATA, WIZARD_PS1
from reading import (app_json_bytes, changed, command, located, pack, pack_unchecked, payload_archive, settings,
                     tree_of, zip_member_at_name)

FORMS = ["lzma", "zip"]


def local_stamp(date_time):
    return time.mktime(tuple(date_time) + (0, 0, -1))


def application_folder(root, exe):
    """A folder as an application ships: nested folders, Chinese names, an
    empty folder and an empty file, text, incompressible data, the
    executable in a folder."""
    rng = random.Random(3)
    files = {
        "bin/Acme.exe": exe,
        "bin/插件/压缩.dll": bytes(rng.getrandbits(8) for _ in range(300_000)),
        "文档/说明.txt": "说明\r\n".encode() * 400,
        "文档/深/更深/最深.md": b"# deep\n",
        "empty.txt": b"",
        "data/table.bin": bytes(range(256)) * 100,
    }
    for name, data in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_bytes(data)
    (root / "空的文件夹").mkdir()
    return root


@pytest.mark.parametrize("compression", FORMS)
def test_a_folder_comes_back_as_it_was_packed(tmp_path, apps, compression):
    source = application_folder(tmp_path / "Acme", apps["full"])
    (tmp_path / "pack").mkdir()
    installer = pack(tmp_path / "pack", source, settings(), compression)
    r = command("extract", installer, tmp_path / "out")
    assert r.code == 0, r.stderr
    extracted = tree_of(tmp_path / "out")
    assert extracted == tree_of(source)
    # A zipped folder carries fixed times, and they are what the files get.
    for name, data in extracted.items():
        if data is not None:
            assert os.stat(tmp_path / "out" / name).st_mtime == local_stamp(FIXED_TIME), name
    files = [d for d in extracted.values() if d is not None]
    assert r.stdout == (f"{tmp_path / 'out'}: {len(files)} files, {len(extracted) - len(files)} folders, "
                        f"{sum(map(len, files)):,} bytes from {installer}\n")


@pytest.mark.parametrize("compression", FORMS)
def test_an_archives_entries_come_back_with_their_own_times(tmp_path, apps, compression):
    payload, members = payload_archive(apps["full"])
    installer = pack(tmp_path, payload, settings(), compression)
    (tmp_path / "out").mkdir()  # an empty folder serves as well as a new one
    r = command("extract", installer, tmp_path / "out")
    assert r.code == 0, r.stderr
    expected = {name.rstrip("/"): data for name, data, _ in members}
    assert tree_of(tmp_path / "out") == {**expected, "文档": None, "文档/深": None, "文档/深/层": None, "data": None}
    for name, data, when in members:
        if data is not None:
            assert os.stat(tmp_path / "out" / name).st_mtime == local_stamp(when), name


def test_the_builds_installer_gives_back_the_sample_application():
    # The sample's archive as the build zipped it, against the installer made from it.
    out = REPO / "build" / "packer-tests" / "sample-extracted"
    import shutil
    shutil.rmtree(out, ignore_errors=True)
    r = command("extract", REPO / "dist" / "Tilo-setup.exe", out)
    assert r.code == 0, r.stderr
    with zipfile.ZipFile(REPO / "build" / "win" / "sample" / "payload.zip") as z:
        for info in z.infolist():
            path = out / info.filename
            if info.is_dir():
                assert path.is_dir(), info.filename
            else:
                assert path.read_bytes() == z.read(info), info.filename
                assert path.stat().st_mtime == local_stamp(info.date_time)
        assert len(tree_of(out)) == len(z.infolist())
    shutil.rmtree(out)


def test_the_carried_files_go_to_a_folder_of_their_own(tmp_path, apps):
    payload, _ = payload_archive(apps["full"], large=10)
    config = settings()
    installer = pack(tmp_path, payload, config)
    r = command("extract", installer, tmp_path / "out", "--carried", tmp_path / "carried")
    assert r.code == 0, r.stderr
    wizard = (REPO / "build" / "win" / "packer" / "installer_packer" / "data" / "wizard.ps1").read_bytes()
    assert tree_of(tmp_path / "carried") == {"app.json": app_json_bytes(config), "wizard.ps1": wizard}
    assert r.stdout.rstrip().endswith(f"; app.json and wizard.ps1 in {tmp_path / 'carried'}")


def _full(folder):
    folder.mkdir(parents=True)
    (folder / "there.txt").write_text("already here")


def _file(path):
    path.write_text("a file")


REFUSED = [
    # id, how the folders are prepared (given the test's folder), the options after the installer, the line
    ("dir-not-empty", lambda w: _full(w / "out"), ["{w}/out"], "DIR {w}/out: is not empty"),
    ("dir-is-a-file", lambda w: _file(w / "out"), ["{w}/out"], "DIR {w}/out: is not a folder"),
    ("dir-parent-missing", None, ["{w}/nowhere/out"], "DIR {w}/nowhere/out: the folder {w}/nowhere does not exist"),
    ("carried-not-empty", lambda w: _full(w / "carried"), ["{w}/out", "--carried", "{w}/carried"],
     "--carried {w}/carried: is not empty"),
    ("carried-inside-dir", None, ["{w}/out", "--carried", "{w}/out/carried"],
     "--carried {w}/out/carried: must lie apart from {w}/out"),
    ("dir-inside-carried", None, ["{w}/carried/out", "--carried", "{w}/carried"],
     "--carried {w}/carried: must lie apart from {w}/carried/out"),
    ("carried-is-dir", None, ["{w}/out", "--carried", "{w}/out"], "--carried {w}/out: must lie apart from {w}/out"),
    ("dir-name-too-long", None, ["{w}/" + "x" * 300], "DIR {w}/" + "x" * 300 + ": cannot be looked into: "),
    ("carried-name-too-long", None, ["{w}/out", "--carried", "{w}/" + "x" * 300],
     "--carried {w}/" + "x" * 300 + ": cannot be looked into: "),
]


@pytest.mark.parametrize("prepare,options,says", [c[1:] for c in REFUSED], ids=[c[0] for c in REFUSED])
def test_a_folder_that_cannot_serve_is_refused_and_nothing_is_written(tmp_path, apps, prepare, options, says):
    payload, _ = payload_archive(apps["full"], large=10)
    (tmp_path / "pack").mkdir()
    installer = pack(tmp_path / "pack", payload, settings())
    work = tmp_path / "work"
    work.mkdir()
    if prepare:
        prepare(work)
    before = tree_of(work)
    r = command("extract", installer, *[o.format(w=work) for o in options])
    assert r.code == 1
    assert r.error.startswith(f"error: {says.format(w=work)}"), r.error
    assert tree_of(work) == before


@pytest.mark.parametrize("compression", FORMS)
@pytest.mark.parametrize("old,new", [
    (b'{"app":', b'["app":'),
    (b'"app":"Acme"', b'"app":"Ac:e"'),
    (b'"entry":"bin/Acme.exe"', b'"entry":""            '),
], ids=["not-json", "app-not-a-folder-name", "entry-empty"])
def test_an_installer_whose_carried_app_json_is_not_valid_is_refused_as_inspect_refuses_it(
        tmp_path, apps, compression, old, new):
    # The wizard would refuse it on every machine: its files are not handed
    # out, in the words inspect uses.
    payload, _ = payload_archive(apps["full"], large=10)
    (tmp_path / "pack").mkdir()
    installer = pack(tmp_path / "pack", payload, settings(), compression)
    raw = installer.read_bytes()
    at = located(installer)[(RT_RCDATA, APP_JSON)].offset
    assert raw[at:at + 200].count(old) == 1 and len(old) == len(new)
    patched = tmp_path / "patched.exe"
    patched.write_bytes(raw[:at] + raw[at:at + 200].replace(old, new) + raw[at + 200:])
    work = tmp_path / "work"
    work.mkdir()
    (work / "empty").mkdir()
    r = command("extract", patched, work / "out", "--carried", work / "empty")
    assert r.code == 1 and r.stdout == ""
    assert r.error == command("inspect", patched).error
    assert r.error.startswith(f"error: {patched}: its carried app.json is not valid: ")
    assert tree_of(work) == {"empty": None}


CLIMBING = ["../evil.txt", "a/../../evil.txt", "/evil.txt", "\\evil.txt", "C:evil.txt", "C:/evil.txt",
            "\\\\server\\share\\evil.txt", "a/..\\..\\evil.txt"]


@pytest.mark.parametrize("compression", FORMS)
@pytest.mark.parametrize("name", CLIMBING)
def test_a_name_that_climbs_out_is_refused_as_the_wizard_refuses_it(tmp_path, apps, monkeypatch, compression, name):
    installer = pack_unchecked(tmp_path, [("Acme.exe", apps["bare"]), ("aaa/first.txt", b"first"),
                                          (name, b"evil"), ("zzz/last.txt", b"last")], compression, monkeypatch)
    work = tmp_path / "deep" / "work"
    work.mkdir(parents=True)
    before = tree_of(tmp_path)
    r = command("extract", installer, work / "out")
    assert r.code == 1
    assert r.error.endswith(f'entry "{name}" points outside the install folder, which the wizard refuses')
    assert tree_of(tmp_path) == before


def test_names_the_wizard_takes_land_where_it_puts_them(tmp_path, apps, monkeypatch):
    # Backslashes and doubled or "." segments join as the wizard joins them.
    installer = pack_unchecked(tmp_path, [("Acme.exe", apps["bare"]), ("a\\b\\c.txt", b"1"), ("d//./e.txt", b"2"),
                                          ("f/", b""), ("..g/h..txt", b"3")], "lzma", monkeypatch)
    r = command("extract", installer, tmp_path / "out")
    assert r.code == 0, r.stderr
    assert {k: v for k, v in tree_of(tmp_path / "out").items() if v is not None} == {
        "Acme.exe": apps["bare"], "a/b/c.txt": b"1", "d/e.txt": b"2", "..g/h..txt": b"3"}
    assert (tmp_path / "out" / "f").is_dir()


@pytest.mark.parametrize("made_here", [True, False], ids=["new-folders", "empty-folders"])
@pytest.mark.parametrize("compression", FORMS)
@pytest.mark.parametrize("part", ["payload", "wizard"])
def test_a_damaged_installer_leaves_nothing_behind(tmp_path, apps, compression, made_here, part):
    payload, _ = payload_archive(apps["full"])
    (tmp_path / "pack").mkdir()
    installer = pack(tmp_path / "pack", payload, settings(), compression)
    offset, size = (lambda r: (r.offset, r.size))(located(installer)[(RT_RCDATA, PAYLOAD_ZIP)])
    if part == "wizard":
        # In the wizard's stream, which is decoded as the carried files are
        # written, before the payload.
        wizard = located(installer)[(RT_RCDATA, WIZARD_PS1)]
        at = wizard.offset + wizard.size // 2
    elif compression == "lzma":
        # Late in the payload: in the stream's last block, or in the ZIP's
        # last entry's data, so that the entries before it were written
        # already.
        at = offset + size - 3000
    else:
        at = zip_member_at_name(installer, "data/blob.bin", 5000)
    damaged = changed(installer, at, into=tmp_path / "damaged.exe")
    out, carried = tmp_path / "out", tmp_path / "carried"
    if not made_here:
        out.mkdir()
        carried.mkdir()
    r = command("extract", damaged, out, "--carried", carried)
    assert r.code == 1 and "is damaged" in r.error
    if made_here:
        assert not out.exists() and not carried.exists()
    else:
        assert list(out.iterdir()) == [] and list(carried.iterdir()) == []
