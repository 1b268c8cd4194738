"""The shipped file itself: a 64-bit GUI executable that asks for no
elevation, needs nothing beyond what Windows ships, and carries its files."""

import io
import json
import re
import zipfile

import pe
from conftest import REPO

# DLLs that are part of every Windows installation.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll", "bcrypt.dll", "ntdll.dll",
    "ole32.dll", "oleaut32.dll", "shlwapi.dll", "gdi32.dll", "comctl32.dll", "version.dll", "userenv.dll",
    "ws2_32.dll", "crypt32.dll", "secur32.dll", "rpcrt4.dll", "psapi.dll", "comdlg32.dll",
}


def test_is_a_64_bit_gui_executable(installer):
    image = pe.PE(installer.read_bytes())
    assert image.machine == 0x8664, "not x86-64"
    assert image.magic == 0x20B, "not PE32+"
    assert image.subsystem == 2, "not the Windows GUI subsystem"
    assert image.characteristics & 0x2000 == 0, "a DLL, not an executable"


def test_imports_only_system_dlls(installer):
    imported = {name.lower() for name in pe.PE(installer.read_bytes()).imports()}
    assert "kernel32.dll" in imported
    assert imported <= SYSTEM_DLLS, f"not shipped with Windows: {sorted(imported - SYSTEM_DLLS)}"
    # user32 is looked up at run time for the error box, never imported.
    assert "user32.dll" not in imported


def test_launchers_own_code_stays_under_150_kb():
    # The stub is the installer before the packer adds the carried files: the
    # launcher's own code, the decoder and the runtime it links statically.
    stub = REPO / "build" / "win" / "installer-stub.exe"
    size = stub.stat().st_size
    assert size < 150_000, f"the launcher stub has grown to {size:,} bytes"


def test_manifest_runs_as_invoker(installer):
    manifests = [r.data for r in pe.PE(installer.read_bytes()).resources() if r.type == pe.RT_MANIFEST]
    assert len(manifests) == 1, "no application manifest, or more than one"
    text = manifests[0].decode("utf-8-sig")
    levels = re.findall(r'requestedExecutionLevel\b[^>]*\blevel\s*=\s*["\']([^"\']+)', text)
    assert levels == ["asInvoker"]
    assert 'uiAccess="true"' not in text


def test_carries_the_three_files(installer, carried, archive):
    # A mismatch here means dist/ is older than assets/: run `make installer`.
    assert carried["app.json"] == (REPO / "assets" / "app.json").read_bytes()
    # The wizard as one .xz stream, which the launcher stages decoded.
    assert carried["wizard.ps1"].startswith(pe.XZ_MAGIC)
    assert pe.staged(carried["wizard.ps1"]) == (REPO / "assets" / "wizard.ps1").read_bytes()
    config = json.loads(carried["app.json"])
    with zipfile.ZipFile(io.BytesIO(archive)) as z:
        assert z.testzip() is None
        names = z.namelist()
    assert names[-1] == config["entry"], "the application's executable is not the archive's last entry"
    assert pe.staged(carried["wizard.ps1"]).startswith(b"\xef\xbb\xbf")


def test_version_info_names_the_application(installer, carried):
    config = json.loads(carried["app.json"])
    versions = [r.data for r in pe.PE(installer.read_bytes()).resources() if r.type == pe.RT_VERSION]
    assert len(versions) == 1
    for key, value in (("ProductName", config["app"]), ("FileDescription", config["title"])):
        pair = (key + "\0").encode("utf-16-le")
        at = versions[0].find(pair)
        assert at >= 0, f"no {key}"
        # The value follows its key, padded to a 32-bit boundary.
        start = (at + len(pair) + 3) & ~3
        assert versions[0][start:].startswith((value + "\0").encode("utf-16-le")), f"{key} is not {value!r}"
