"""Installing onto a volume without the room: small real volumes (tmpfs,
mounted as root) on the prefix's install root, which Wine's free-space
query on a folder inside them answers with the small volume's figures, as
Windows does for a folder that is the mount point of another volume. A
fresh installation and an upgrade that do not fit change nothing and say
what they need and what is free; an upgrade that fits only through the
files it replaces installs; the window shows the message and stays, and
another folder then installs; a volume that another process fills during
the extraction ends with a message naming the file that did not fit."""

import os
import re
import subprocess
import threading
import time
from pathlib import PureWindowsPath

import pytest

import installed
from conftest import CAPTION, FAILED, SILENT, carried
from test_window import CANCEL, DONE, INSTALL, PATH_BOX, boxes, click, done_text, install_into_failure

CONFIG = {"app": "Roomy", "entry": "bin\\Roomy.exe", "title": "Roomy 安装向导", "shortcut": "Roomy"}
MB = 1024 * 1024
# The allocation unit the wizard is told for these volumes (a tmpfs's page).
UNIT = 4096
SHORT = "无法安装 Roomy：磁盘空间不足，需要 {}，可用 {}。尚未更改任何文件。请释放磁盘空间，或换一个安装位置。"
FULL = re.compile(r"无法安装 Roomy：磁盘已满，未能写入 (\S+)。已写入的文件保留，安装未完成。请释放磁盘空间后重新安装。")

pytestmark = pytest.mark.skipif(os.geteuid() != 0, reason="mounting a tmpfs needs root (CI runs as root)")


def content(name: str, size: int, version: str) -> bytes:
    """size bytes that tell the file and its version apart and compress to
    almost nothing, so that the installers stay small."""
    line = f"{name} of version {version}\n".encode()
    return (line * (size // len(line) + 1))[:size]


def entries(version: str, sizes: dict):
    """An archive of the executable (a small stand-in: nothing runs it here)
    and the data files of sizes {name: bytes}, with their folder entries."""
    files = [("bin/Roomy.exe", content("Roomy.exe", 64 * 1024, version))]
    files += [(name, content(name, size, version)) for name, size in sizes.items()]
    folders = sorted({n.rsplit("/", 1)[0] + "/" for n, _ in files if "/" in n})
    return [(f, b"") for f in folders] + files


def rounded(size: int) -> int:
    return -(-size // UNIT) * UNIT


def mb(size: int, up: bool) -> str:
    """The message's figure: MB, one decimal, rounded up or down."""
    tenths = -(-size * 10 // MB) if up else size * 10 // MB
    return f"{tenths // 10}.{tenths % 10} MB"


class Volumes:
    """tmpfs volumes mounted on folders of a test's prefix; `unmount` ends
    the prefix's programs first, as a volume in use cannot be taken off."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.mounted = []

    def mount(self, windows_path, size: str):
        path = self.prefix.unix(windows_path)
        path.mkdir(parents=True, exist_ok=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0755", "tmpfs", str(path)], check=True)
        self.mounted.append(path)
        return path

    @staticmethod
    def free(path) -> int:
        s = os.statvfs(path)
        return s.f_bavail * s.f_frsize

    def unmount(self):
        self.prefix.kill()
        self.prefix.settle()
        for path in reversed(self.mounted):
            if subprocess.run(["umount", str(path)], stderr=subprocess.DEVNULL).returncode != 0:
                time.sleep(1)
                subprocess.run(["umount", "-l", str(path)], check=True)
        self.mounted = []


@pytest.fixture
def volumes(prefix):
    v = Volumes(prefix)
    try:
        yield v
    finally:
        v.unmount()


def install_root(prefix):
    return prefix.local_appdata / "Programs"


def assert_says(notice, message):
    """The silent run's box holds the host's error text, which holds the
    wizard's message after the script's line; Wine's relay trace cuts a
    string after 76 characters, so a cut text must agree with the message
    as far as it goes (the window's box, with the message nearly alone, is
    held to the whole text)."""
    text = notice.text
    assert text.startswith(FAILED), text
    start = text.find("无法安装 Roomy：")
    assert start >= 0, text
    shown = text[start:].rstrip()
    if notice.truncated:
        assert message.startswith(shown) and len(shown) >= len("无法安装 Roomy：磁盘空间不足"), text
    else:
        assert shown.startswith(message), text


def need_fresh(archive):
    """What a fresh installation needs: each file in whole units, and one
    unit for each folder (the install folder, and each folder in it)."""
    files = [e for e in archive if not e[0].endswith("/")]
    folders = 1 + sum(1 for e in archive if e[0].endswith("/"))
    return sum(rounded(len(d)) for _, d in files) + folders * UNIT


FRESH = {"data/a.dat": 4 * MB, "data/b.dat": 4 * MB, "data/c.dat": 4 * MB, "data/d.dat": 4 * MB - 64 * 1024}


@pytest.fixture(scope="module")
def fresh(build_installer):
    archive = entries("1", FRESH)
    return archive, build_installer(CONFIG, archive)


def test_a_fresh_installation_that_does_not_fit_changes_nothing(prefix, volumes, fresh):
    archive, exe = fresh
    volume = volumes.mount(install_root(prefix), "12m")
    free = volumes.free(volume)

    run = prefix.run(exe, env=SILENT, dismiss={CAPTION})

    assert run.code == 1
    assert [(n.caption, n.style) for n in run.notices] == [(CAPTION, 0x10)]
    assert_says(run.notices[0], SHORT.format(mb(need_fresh(archive), True), mb(free, False)))
    assert list(volume.iterdir()) == [], "something was written on the volume"
    assert volumes.free(volume) == free
    assert installed.shortcuts(prefix, CONFIG) == [None, None, None]
    assert prefix.leftovers() == []


V1 = {"data/a.dat": 6 * MB, "data/b.dat": 6 * MB, "data/c.dat": 2 * MB - 64 * 1024}
V2 = {"data/a.dat": 9 * MB, "data/b.dat": 9 * MB, "data/c.dat": 2 * MB - 64 * 1024, "data/more.dat": 6 * MB}
# The same names, one file growing by 2 MB.
GROWS_V1 = {"data/big.dat": 14 * MB - 64 * 1024}
GROWS_V2 = {"data/big.dat": 16 * MB - 64 * 1024}


@pytest.fixture(scope="module")
def upgrades(build_installer):
    return {key: build_installer(CONFIG, entries(v, sizes)) for key, v, sizes in
            (("v1", "1", V1), ("v2", "2", V2), ("grows_v1", "1", GROWS_V1), ("grows_v2", "2", GROWS_V2))}


def install(prefix, exe):
    run = prefix.run(exe, env=SILENT)
    assert (run.code, run.notices) == (0, [])


def test_an_upgrade_that_does_not_fit_leaves_the_earlier_version_byte_for_byte(prefix, volumes, upgrades):
    volume = volumes.mount(install_root(prefix), "20m")
    install(prefix, upgrades["v1"])
    before, links = installed.folder(prefix, CONFIG), installed.shortcuts(prefix, CONFIG)
    free = volumes.free(volume)
    # The two files grow by 3 MB each and more.dat is new in a folder that
    # is there.
    need = 2 * 3 * MB + rounded(6 * MB)

    run = prefix.run(upgrades["v2"], env=SILENT, dismiss={CAPTION})

    assert run.code == 1
    assert [(n.caption, n.style) for n in run.notices] == [(CAPTION, 0x10)]
    assert_says(run.notices[0], SHORT.format(mb(need, True), mb(free, False)))
    assert installed.folder(prefix, CONFIG) == before, "the install folder changed"
    assert installed.shortcuts(prefix, CONFIG) == links, "a shortcut was rewritten"
    assert prefix.leftovers() == []


def test_an_upgrade_that_fits_through_the_files_it_replaces_installs(prefix, volumes, upgrades):
    volume = volumes.mount(install_root(prefix), "20m")
    install(prefix, upgrades["grows_v1"])
    free = volumes.free(volume)
    # Less free than the new file's 16 MB, more than its growth of 2 MB.
    assert 2 * MB < free < 16 * MB, free

    run = prefix.run(upgrades["grows_v2"], env=SILENT)

    assert (run.code, run.notices, prefix.leftovers()) == (0, [], [])
    installed.check(prefix, CONFIG, carried(upgrades["grows_v2"])["payload.zip"])


def test_the_window_shows_the_room_and_stays_for_another_folder(prefix, volumes, fresh):
    archive, exe = fresh
    volume = volumes.mount(install_root(prefix), "12m")
    free = volumes.free(volume)
    elsewhere = PureWindowsPath("C:\\Apps\\Roomy")
    seen = {}

    def drive(p):
        w, seen["window"] = install_into_failure(p, CONFIG, lambda: seen.update(volume=list(volume.iterdir())))
        click(p, CONFIG, PATH_BOX)
        p.display.keys("End", "shift+Home")
        p.display.type(w, str(elsewhere), at=PATH_BOX)
        click(p, CONFIG, INSTALL)

    run = prefix.run(exe, dismiss={DONE}, allow={CONFIG["title"], CAPTION}, drive=drive)

    assert seen["window"], "the window closed with the failure"
    assert seen["volume"] == [], "the failed try wrote on the volume"
    assert not any(n.truncated for n in run.notices), run.notices
    failure, success = boxes(run)
    assert failure == (CAPTION, "安装失败：" + SHORT.format(mb(need_fresh(archive), True), mb(free, False)), 0)
    assert success == (DONE, done_text(elsewhere), 0)
    assert (run.code, prefix.leftovers()) == (0, [])
    for name, data in archive:
        if not name.endswith("/"):
            assert prefix.unix(elsewhere).joinpath(*name.split("/")).read_bytes() == data, name
    assert list(volume.iterdir()) == []


# Many small files, so that the extraction is still going when the other
# process has filled the volume.
MANY = {f"data/f{k:03}.dat": 48 * 1024 for k in range(300)}


@pytest.fixture(scope="module")
def many(build_installer):
    archive = entries("1", MANY)
    return archive, build_installer(CONFIG, archive)


class Filler:
    """Another program that fills the volume once the installation is well
    under way: as soon as the file `mark` appears (the install folder is
    made only after the check, so this is long after it), it writes a file
    of its own into the volume until the volume is full."""

    def __init__(self, volume, mark):
        self.volume, self.mark = volume, mark
        self.filled = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        deadline = time.monotonic() + 120
        while not self.mark.exists():
            if time.monotonic() > deadline:
                return
            time.sleep(0.001)
        chunk = b"\xff" * (256 * 1024)
        with open(self.volume / "filler.bin", "wb", buffering=0) as f:
            try:
                while True:
                    f.write(chunk)
            except OSError:
                pass
        self.filled.set()


def test_a_volume_filled_during_the_extraction_names_the_file(prefix, volumes, many):
    """In the window, whose box the trace shows whole (the silent run's
    box is cut before the file's name)."""
    archive, exe = many
    volume = volumes.mount(install_root(prefix), "24m")
    install = prefix.unix(installed.paths(prefix, CONFIG)["install"])
    mark = "data/f040.dat"
    filler = Filler(volume, install / mark)
    seen = {}

    def drive(p):
        _, seen["window"] = install_into_failure(p, CONFIG)
        click(p, CONFIG, CANCEL)

    run = prefix.run(exe, allow={CONFIG["title"], CAPTION}, drive=drive)

    filler.thread.join(5)
    assert filler.filled.is_set(), "the other process did not fill the volume"
    assert seen["window"], "the window closed with the failure"
    assert (run.code, prefix.leftovers()) == (0, [])
    [(caption, text, style)] = boxes(run)
    assert (caption, style) == (CAPTION, 0)
    assert not run.notices[0].truncated, text
    m = FULL.fullmatch(text.removeprefix("安装失败："))
    assert m, text
    named = m.group(1).replace("\\", "/")
    files = [n for n, _ in archive if not n.endswith("/")]
    assert named in files, named
    # Written up to the file named, that one cut short, none after it. The
    # one file before it may be short too: when the other program takes the
    # volume's last pages in the middle of one of the wizard's writes,
    # Linux writes part of it and Wine reports the write as done, where
    # Windows fails that write; the next write then fails as on Windows.
    at = files.index(named)
    assert at >= files.index(mark), "the volume was full before the mark"
    data = dict(archive)
    for name in files[:at - 1]:
        assert (install / name).read_bytes() == data[name], name
    before = (install / files[at - 1]).read_bytes()
    assert data[files[at - 1]].startswith(before), files[at - 1]
    assert len((install / named).read_bytes()) < len(data[named])
    assert not any((install / name).exists() for name in files[at + 1:])
    assert installed.shortcuts(prefix, CONFIG) == [None, None, None]


def test_staging_into_a_full_temporary_folder_keeps_its_notice(prefix, volumes, installer, sample):
    """The launcher's own staging into a temporary folder whose volume
    another program has filled: its notice with Windows' text, no staging
    folder left, no host started (nothing installed)."""
    volume = volumes.mount(prefix.temp, "1m")
    with open(volume / "filler.bin", "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"\xff" * 65536)
        except OSError:
            pass

    run = prefix.run(installer, env=SILENT, dismiss={CAPTION})

    assert run.code == 1
    [(caption, text, style)] = boxes(run)
    assert (caption, style) == (CAPTION, 0x10)
    assert re.fullmatch(r"写入临时文件失败：write file C:\\users\\root\\Temp\\setup_\d+\\payload\.zip: Disk full\.\s*", text), text
    assert prefix.leftovers() == ["filler.bin"]
    assert not prefix.unix(installed.paths(prefix, sample["config"])["install"]).exists()
