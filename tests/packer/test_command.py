"""The packer's command line as a packager uses it: the settings given one
by one or as a file, a payload folder zipped the same way every time, the
default output name, the size limit, and refusals that name what is wrong
and leave nothing under the output name."""

import json
import os
import re
import sys
import zipfile

import pytest

from conftest import PACKER, PROGRESS_LINE, REPO, pack_command
from installer_packer.write.pe_image import IMAGE_LIMIT
from samples import app_json, archive

sys.path.insert(0, str(REPO / "tests" / "launcher-wine"))
import pe  # noqa: E402

SAMPLE_FILES = REPO / "sample" / "files"
VALUES = {"app": "Acme", "entry": "bin\\Acme.exe", "title": "Acme 安装向导", "shortcut": "Acme 启动"}
OPTIONS = [f"--{k}={v}" for k, v in VALUES.items()]


def carried(exe_path):
    """The carried files of an installer, by lower-case name, as the Wine
    suites read them."""
    return pe.carried(exe_path.read_bytes())


def folder_tree(root):
    """(relative name with "/", bytes or None for a folder) of everything under root."""
    items = set()
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel != ".":
            items.add((rel + "/", None))
        for f in filenames:
            name = f if rel == "." else f"{rel}/{f}"
            items.add((name, open(os.path.join(dirpath, f), "rb").read()))
    return items


@pytest.fixture
def app_folder(tmp_path, maker):
    """An application folder: the executable under bin/, and the sample's
    data files with their Chinese names."""
    root = tmp_path / "Acme"
    (root / "bin").mkdir(parents=True)
    (root / "bin" / "Acme.exe").write_bytes(maker.link("bare"))
    for path in SAMPLE_FILES.rglob("*"):
        target = root / path.relative_to(SAMPLE_FILES)
        if path.is_dir():
            target.mkdir(parents=True, exist_ok=True)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(path.read_bytes())
    return root


def test_the_four_settings_as_options_are_carried_as_one_line_of_app_json(tmp_path, app_folder):
    p = pack_command(*OPTIONS, "--payload", app_folder, cwd=tmp_path)
    assert p.returncode == 0, p.stderr
    # Without -o the installer is named for the application, in the current folder.
    exe = tmp_path / "Acme-setup.exe"
    assert p.stdout.startswith(f"Acme-setup.exe: {exe.stat().st_size:,} bytes, ")
    # Standard error has nothing but the compressing's progress.
    assert [re.fullmatch(PROGRESS_LINE, line) is not None for line in p.stderr.splitlines()] == [True] * 10, p.stderr
    text = carried(exe)["app.json"]
    assert text.endswith(b"\r\n") and text.count(b"\n") == 1
    assert list(json.loads(text.decode("utf-8")).items()) == list(VALUES.items())
    assert sorted(os.listdir(tmp_path)) == ["Acme", "Acme-setup.exe"], "packing left files behind"


@pytest.mark.parametrize("compression,methods", [("lzma", {zipfile.ZIP_STORED}),
                                                 ("zip", {zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED})])
def test_a_payload_folder_is_carried_whole_and_zipped_the_same_way_every_time(tmp_path, app_folder, compression,
                                                                              methods):
    # The same name in two folders: the name is part of the version strings.
    first, second = tmp_path / "one" / "Acme-setup.exe", tmp_path / "two" / "Acme-setup.exe"
    first.parent.mkdir()
    second.parent.mkdir()
    setting = ["--compression", compression]
    assert pack_command(*OPTIONS, *setting, "--payload", app_folder, "-o", first).returncode == 0
    # Other times and another order of creation on the disk change nothing.
    for i, path in enumerate(sorted(app_folder.rglob("*"), reverse=True)):
        os.utime(path, (1_500_000_000 + i * 3_600,) * 2)
    p = pack_command(*OPTIONS, *setting, "--payload", app_folder, "-o", second)
    assert p.returncode == 0, p.stderr
    assert first.read_bytes() == second.read_bytes()

    payload = pe.staged_archive(carried(second)["payload.zip"])
    (tmp_path / "carried.zip").write_bytes(payload)
    with zipfile.ZipFile(tmp_path / "carried.zip") as z:
        infos = z.infolist()
        assert z.testzip() is None
        got = {(i.filename, None if i.is_dir() else z.read(i)) for i in infos}
    assert got == folder_tree(app_folder)
    names = [i.filename for i in infos]
    assert names == sorted(names, key=str.encode), "entries are not in their fixed order"
    assert all(i.flag_bits & 0x800 for i in infos if not i.filename.isascii())
    # zip deflates the sample's texts and stores its noise; lzma stores all.
    assert {i.compress_type for i in infos if i.file_size} == methods
    assert f", {len(infos)} entries; " in p.stdout


def test_the_same_inputs_give_the_same_bytes_as_a_file_or_as_options(tmp_path, app_folder):
    (tmp_path / "app.json").write_bytes((json.dumps(VALUES, ensure_ascii=False, separators=(",", ":")) + "\r\n")
                                        .encode("utf-8"))
    (tmp_path / "file").mkdir()
    (tmp_path / "options").mkdir()
    by_file = pack_command("--app-json", tmp_path / "app.json", "--payload", app_folder, cwd=tmp_path / "file")
    by_options = pack_command(*OPTIONS, "--payload", app_folder, cwd=tmp_path / "options")
    assert by_file.returncode == 0 and by_options.returncode == 0, by_file.stderr + by_options.stderr
    assert (tmp_path / "file" / "Acme-setup.exe").read_bytes() == (tmp_path / "options" / "Acme-setup.exe").read_bytes()


REFUSED = [
    # id, arguments ({d}: the test's folder), what the one line says, whether
    # the output's name (Tilo-setup.exe here) was known by then
    ("no-settings", ["--payload", "{d}/payload.zip"], "give --app-json FILE, or --app, --entry, --title and --shortcut",
     False),
    ("some-settings", ["--app=Acme", "--entry=Acme.exe", "--payload", "{d}/payload.zip"],
     "--title, --shortcut missing", False),
    ("file-and-options", ["--app-json", "{d}/app.json", "--app=Acme", "--payload", "{d}/payload.zip"],
     "give either the file or --app, not both", False),
    ("empty-setting", ["--app=Acme", "--entry=", "--title=T", "--shortcut=S", "--payload", "{d}/payload.zip"],
     '"entry" must be a non-empty string', False),
    ("app-no-folder-name", ["--app=A/B", "--entry=Acme.exe", "--title=T", "--shortcut=S",
                            "--payload", "{d}/payload.zip"], '"app" must be usable as a folder name', False),
    ("missing-app-json", ["--app-json", "{d}/absent.json", "--payload", "{d}/payload.zip"],
     "{d}/absent.json: does not exist", False),
    ("missing-payload", ["--app-json", "{d}/app.json", "--payload", "{d}/absent.zip"],
     "{d}/absent.zip: does not exist", True),
    ("payload-no-zip", ["--app-json", "{d}/app.json", "--payload", "{d}/app.json"], "is not a readable ZIP archive",
     True),
    ("refused-entry", ["--app-json", "{d}/app.json", "--payload", "{d}/refused.zip"], 'refused.zip: entry "AUX.txt"',
     True),
    ("output-in-the-payload-folder", ["--app-json", "{d}/app.json", "--payload", "{d}", "-o", "{d}/x.exe"],
     "{d}/x.exe: lies in the payload folder {d}; write the installer outside it", False),
    ("output-folder-missing", ["--app-json", "{d}/app.json", "--payload", "{d}/payload.zip", "-o",
                               "{d}/absent/x.exe"], "the folder {d}/absent does not exist", False),
]


@pytest.mark.parametrize("args,says,named", [c[1:] for c in REFUSED], ids=[c[0] for c in REFUSED])
def test_a_refusal_is_one_line_and_leaves_no_installer(tmp_path, maker, args, says, named):
    (tmp_path / "app.json").write_bytes(app_json("Acme.exe"))
    (tmp_path / "payload.zip").write_bytes(archive([("Acme.exe", maker.link("bare"))]))
    (tmp_path / "refused.zip").write_bytes(archive([("Acme.exe", maker.link("bare")), ("AUX.txt", b"")]))
    args = [a.format(d=tmp_path) for a in args]
    # An installer from earlier inputs under the name app.json gives: a
    # refusal once the name is known removes it.
    (tmp_path / "Tilo-setup.exe").write_bytes(b"older")
    p = pack_command(*args, cwd=tmp_path)
    assert p.returncode == 1 and p.stdout == ""
    lines = p.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith("error: ") and says.format(d=tmp_path) in lines[0], p.stderr
    left = set(os.listdir(tmp_path)) - {"app.json", "payload.zip", "refused.zip"}
    assert left == (set() if named else {"Tilo-setup.exe"}), "packing left files behind"


def test_a_payload_too_large_for_windows_is_refused_with_the_limit(tmp_path):
    (tmp_path / "app.json").write_bytes(app_json("Acme.exe"))
    # Sparse: as large as the limit allows and one byte more, without using the disk.
    big = tmp_path / "big.zip"
    with open(big, "wb") as f:
        f.truncate(IMAGE_LIMIT)
    # Carried as it is, the archive's own size is refused before it is read.
    p = pack_command("--app-json", tmp_path / "app.json", "--payload", big, "-o", tmp_path / "big.exe",
                     "--compression", "zip")
    assert p.returncode == 1
    assert f"big.zip: is {IMAGE_LIMIT:,} bytes; an installer carries at most " in p.stderr
    largest = int(p.stderr.split("carries at most ")[1].split(" ")[0].replace(",", ""))
    assert IMAGE_LIMIT - 400_000 < largest < IMAGE_LIMIT, "the figure is not what the stub leaves room for"
    assert "2 GiB" in p.stderr
    assert sorted(os.listdir(tmp_path)) == ["app.json", "big.zip"]


def test_signing_without_osslsigncode_says_so(tmp_path, maker):
    (tmp_path / "app.json").write_bytes(app_json("Acme.exe"))
    (tmp_path / "payload.zip").write_bytes(archive([("Acme.exe", maker.link("bare"))]))
    (tmp_path / "signer.pem").write_text("certificate\n")
    (tmp_path / "signer.key").write_text("key\n")
    # The interpreter is started by its full name; PATH holds an empty folder.
    (tmp_path / "bin").mkdir()
    env = {"PATH": str(tmp_path / "bin"), "HOME": str(tmp_path)}
    p = pack_command("--app-json", tmp_path / "app.json", "--payload", tmp_path / "payload.zip",
                     "--sign-cert", tmp_path / "signer.pem", "--sign-key", tmp_path / "signer.key",
                     cwd=tmp_path, env=env)
    assert p.returncode == 1
    assert p.stderr == "error: Tilo-setup.exe not signed: osslsigncode is not on PATH: install it to sign, " \
                       "or leave --sign-cert and --sign-key empty\n"
    assert sorted(os.listdir(tmp_path)) == ["app.json", "bin", "payload.zip", "signer.key", "signer.pem"]


def test_help_names_every_option():
    p = pack_command("--help")
    assert p.returncode == 0
    for option in ("--app-json", "--app", "--entry", "--title", "--shortcut", "--payload", "--icon", "--installer-version",
                   "--compression", "--sign-cert", "--sign-key", "--sign-timestamp-url", "--output",
                   "--sign-pkcs11-module", "--sign-command", "--sign-command-timeout", "pkcs11:",
                   "SIGN_KEY_PASSWORD", "pack-installer --version", "pack-installer inspect SETUP.exe",
                   "pack-installer extract SETUP.exe DIR"):
        assert option in p.stdout, option
    assert (PACKER / "installer_packer" / "data" / "stub.exe").is_file()


def test_the_summary_survives_an_output_code_page_without_its_arrow(tmp_path, maker):
    # As on a Windows console or pipe in code page 1252.
    (tmp_path / "app.json").write_bytes(app_json("Acme.exe"))
    (tmp_path / "payload.zip").write_bytes(archive([("Acme.exe", maker.link("bare"))]))
    p = pack_command("--app-json", tmp_path / "app.json", "--payload", tmp_path / "payload.zip", cwd=tmp_path,
                     env=dict(os.environ, PYTHONIOENCODING="cp1252"))
    assert p.returncode == 0, p.stderr
    assert re.search(r"; payload [\d.]+ \S+ \? [\d.]+ \S+, lzma; ", p.stdout), p.stdout
