"""An installer packed by the packer's command from a folder, as a packager
makes one for another application, run under Wine with the stand-in host:
it stages exactly the folder's files and the wizard, and hands the host the
settings given on the command line."""

import io
import os
import subprocess
import sys
import zipfile

import pytest

from conftest import REPO, WORK

PACKER = REPO / "build" / "win" / "packer"
VALUES = {"App": "Acme 办公", "Entry": "bin\\Acme.exe", "Title": "Acme 安装向导", "ShortcutName": "Acme 启动"}
FILES = {
    "bin/Acme.exe": b"MZ not a real program",
    "bin/lib/核心.dll": bytes(range(256)) * 40,
    "资源/说明 文档.txt": "中文内容\r\n".encode("utf-8"),
    "readme.txt": b"read me\r\n",
}


@pytest.fixture(scope="module")
def packed():
    folder = WORK / "packed-folder" / "Acme"
    for name, data in FILES.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    (folder / "empty").mkdir(exist_ok=True)
    exe = folder.parent / "Acme-setup.exe"
    options = ["--app", VALUES["App"], "--entry", VALUES["Entry"], "--title", VALUES["Title"],
               "--shortcut", VALUES["ShortcutName"]]
    p = subprocess.run([sys.executable, "-m", "installer_packer", *options, "--payload", str(folder), "-o", str(exe)],
                       env=dict(os.environ, PYTHONPATH=str(PACKER), PYTHONDONTWRITEBYTECODE="1"),
                       capture_output=True, text=True)
    assert p.returncode == 0, p.stderr
    return exe


def test_a_folder_packed_by_the_command_is_staged_whole(wine, packed):
    r = wine.run(packed, env={"INSTALLER_SILENT": "1"})
    assert (r.code, r.notices, r.leftovers) == (0, [], [])
    assert sorted(r.copies) == ["payload.zip", "wizard.ps1"]
    assert r.copies["wizard.ps1"] == (REPO / "assets" / "wizard.ps1").read_bytes()
    with zipfile.ZipFile(io.BytesIO(r.copies["payload.zip"])) as z:
        assert z.testzip() is None
        files = {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
        folders = {i.filename for i in z.infolist() if i.is_dir()}
    assert files == FILES
    assert folders == {"bin/", "bin/lib/", "empty/", "资源/"}
    argv = r.record["argv"]
    assert argv[-1] == "-Silent"
    for name, value in VALUES.items():
        assert argv[argv.index(f"-{name}") + 1] == value
