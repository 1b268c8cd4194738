"""The build's check of the carried files (cmake/assets.py), run as the build
runs it on inputs the tests make. What it writes is compiled and linked the
way the installer is, and read back with pefile."""

import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
REPO = HERE.parents[1]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(REPO / "cmake"))
import samples  # noqa: E402
from app_resources import Executable  # noqa: E402

WORK = REPO / "build" / "assets-tests"
INSTALLER_FILE = "Tilo-setup.exe"


@dataclass
class Checked:
    code: int
    stdout: str
    stderr: str
    rc: Path
    published: Path
    exe: bytes = field(default=None, repr=False)  # the linked result when the check passed

    def resources(self):
        return Executable(self.exe, INSTALLER_FILE)

    def strings(self):
        """The version strings the linked result carries, as text."""
        table = self.resources().pe.FileInfo[0][0].StringTable[0]
        return {k.decode(): v.decode() for k, v in table.entries.items()}


@pytest.fixture(scope="session")
def maker():
    return samples.Maker(WORK / "executables")


@pytest.fixture
def check(tmp_path, maker):
    """Runs the resources step on an app.json and archive (bytes) with the
    given settings; links its script when it passes."""

    def run(config: bytes, payload: bytes, icon=None, version="", payload_name="payload.zip"):
        (tmp_path / "app.json").write_bytes(config)
        (tmp_path / payload_name).write_bytes(payload)
        published = tmp_path / "dist" / INSTALLER_FILE
        published.parent.mkdir()
        # An installer from earlier inputs, which a failed check must remove.
        published.write_bytes(b"older installer")
        rc = tmp_path / "installer.rc"
        args = [sys.executable, str(REPO / "cmake" / "assets.py"), "resources",
                "--app-json", str(tmp_path / "app.json"), "--payload", str(tmp_path / payload_name),
                "--wizard", str(REPO / "assets" / "wizard.ps1"),
                "--manifest", str(REPO / "launcher" / "win" / "installer.manifest"),
                "--installer-file", INSTALLER_FILE, f"--version={version}", f"--published={published}",
                "--out", str(rc)]
        if icon is not None:
            args.append(f"--icon={icon}")
        p = subprocess.run(args, capture_output=True, text=True)
        result = Checked(p.returncode, p.stdout, p.stderr, rc, published)
        if p.returncode == 0:
            obj = tmp_path / "installer.res.o"
            subprocess.run([samples.WINDRES, "-i", str(rc), "-o", str(obj)], check=True)
            exe = tmp_path / INSTALLER_FILE
            subprocess.run([samples.MINGW_CC, "-s", "-o", str(exe), str(maker.main), str(obj)], check=True)
            result.exe = exe.read_bytes()
        return result

    return run


RED, GREEN, BLUE, GREY = (200, 30, 30), (30, 160, 60), (40, 60, 200), (120, 120, 120)
TITLE = "Tilo 安装向导"
FULL_STRINGS = {
    "CompanyName": "Acme 公司", "FileDescription": "Acme 主程序", "FileVersion": "5.6.7.8 (built by hand)",
    "InternalName": "acme", "LegalCopyright": "© 2026 Acme", "OriginalFilename": "acme.exe",
    "ProductName": "Acme 办公", "ProductVersion": "5.6 测试版",
}


@pytest.fixture(scope="session")
def apps(maker):
    """Executables by what they carry."""
    v = samples.version_rc
    return {
        # An icon and every string.
        "full": maker.link("full", [(1, samples.icon_of(RED))],
                           v((5, 6, 7, 8), (5, 6, 0, 0), {"080404b0": FULL_STRINGS}, (0x804, 1200))),
        "bare": maker.link("bare"),
        "icon-only": maker.link("icon-only", [(7, samples.icon_of(GREEN))]),
        # Version numbers and one of the strings taken.
        "some-strings": maker.link("some-strings", [],
                                   v((3, 0, 0, 1), (3, 0, 0, 0), {"080404b0": {"CompanyName": "Acme"}}, (0x804, 1200))),
        # The translation list names the second table.
        "two-tables": maker.link("two-tables", [], v((1, 0, 0, 0), (1, 0, 0, 0), {
            "080404b0": {"ProductName": "中文名", "CompanyName": "中文公司"},
            "040904b0": {"ProductName": "English name", "CompanyName": "English company"}}, (0x409, 1200))),
        # Groups named and numbered: Windows lists "ALPHA" (names compare in
        # upper case and come first), then "beta", then 3, then 20.
        "named-groups": maker.link("named-groups", [
            (20, samples.icon_of(GREY)), ("beta", samples.icon_of(GREEN)), (3, samples.icon_of(GREY)),
            ("ALPHA", samples.icon_of(BLUE))]),
        "numbered-groups": maker.link("numbered-groups", [(20, samples.icon_of(GREY)), (3, samples.icon_of(BLUE))]),
    }
