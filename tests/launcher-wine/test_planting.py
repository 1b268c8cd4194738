"""Started from a download folder that also holds DLLs named like system
ones, the installer loads none of them: not when it shows its error box
(user32 and what user32 brings along), not in a successful silent run.

Wine is told to prefer such native files, as Windows does for every name
outside its known DLLs; each planted DLL notes the program it was loaded
into, so loads by Wine's own programs (its desktop's explorer.exe) are told
apart from the installer's."""

import shutil
from pathlib import Path

import pytest

from conftest import CAPTION, WORK, winpath
from xdisplay import Watcher

PLANTED = ("uxtheme", "dwmapi", "version", "cryptbase", "userenv", "profapi", "msctf", "imm32")
PREFER_NATIVE = ",".join(PLANTED) + "=n,b;mscoree,mshtml="


@pytest.fixture(scope="module")
def on_display(wine, display):
    """The prefix's desktop on the display for this module, so the error
    box shows and waits; without one again afterwards."""
    wine.restart(display.name)
    yield display
    wine.restart()


@pytest.fixture(scope="module")
def download(installer, helpers):
    """A folder with a copy of the installer and the planted DLLs, and a
    current folder holding them as well."""
    root = WORK / "planting"
    shutil.rmtree(root, ignore_errors=True)
    folders = {"download": root / "Downloads", "cwd": root / "cwd"}
    for folder in folders.values():
        folder.mkdir(parents=True)
        for name in PLANTED:
            shutil.copy2(helpers["planted"], folder / f"{name}.dll")
    shutil.copy2(installer, folders["download"] / installer.name)
    return dict(folders, exe=folders["download"] / installer.name, log=root / "loads.txt")


def loads(log: Path):
    """(planted DLL, program) for every load noted."""
    if not log.exists():
        return []
    return [tuple(line.split("|", 1)) for line in log.read_text("utf-8").splitlines() if line]


@pytest.mark.parametrize("case, extra, box", [
    ("error box", {"FAKEHOST_EXIT": "1", "FAKEHOST_WRITES": "e:" + "boom".encode().hex()}, True),
    ("silent success", {"INSTALLER_SILENT": "1"}, False),
])
def test_loads_no_dll_from_its_own_or_current_folder(wine, on_display, download, case, extra, box):
    display = on_display
    download["log"].unlink(missing_ok=True)
    env = dict(extra, DISPLAY=display.name, WINEDLLOVERRIDES=PREFER_NATIVE, PLANTED_LOG=winpath(download["log"]))
    with Watcher(display, dismiss={CAPTION}) as watcher:
        run = wine.run(download["exe"], env=env, cwd=download["cwd"])
    by_installer = [dll for dll, program in loads(download["log"])
                    if program.lower().endswith("\\" + download["exe"].name.lower())]
    assert by_installer == [], "the installer loaded DLLs planted beside it or in its current folder"
    assert watcher.unexpected == []
    if box:
        assert [n.caption for n in run.notices] == [CAPTION]
        assert watcher.dismissed == [CAPTION], "the error box was not shown on the display"
        assert run.code == 1
    else:
        assert run.notices == [] and run.code == 0
    assert run.record is not None, "the host never ran"
