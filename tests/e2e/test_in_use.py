"""Installing a new version over one that is running, as autostart leaves an
application at every logon: version 1 of Ticker installed and started (its
executable running, its data file held open with full sharing), then version
2's installer, silently and in the window. Both times nothing in the install
folder changes and the user is told which file is in use and what to do;
once Ticker has ended, the same installer installs version 2 whole."""

import subprocess
import time
from pathlib import PureWindowsPath

import pytest

import installed
import world
from conftest import CAPTION, FAILED, SILENT, carried
from test_window import DONE, INSTALL, click, done_text, install_into_failure
from windows_program import compile_windows

CONFIG = {"app": "Ticker", "entry": "bin\\Ticker.exe", "title": "Ticker 安装向导", "shortcut": "Ticker"}
# The wizard's message for the executable, the first file in use in archive
# order (bin\config.ini before it can be replaced, data\ticks.dat after it
# is held open too).
IN_USE = "无法安装 Ticker：安装位置中的文件正在使用中：bin\\Ticker.exe。尚未更改任何文件。请先关闭 Ticker，然后重新安装。"
SOURCE = world.REPO / "tests" / "e2e" / "ticker.cpp"
STATE = PureWindowsPath("C:\\ticker-state")
START_TIMEOUT = 60


def compile_ticker(version: str):
    """Ticker.exe of that version, compiled once into build/e2e/ticker."""
    exe = world.ROOT / "ticker" / version / "Ticker.exe"
    compile_windows(SOURCE, exe, "-mwindows", "-Wall", "-Wextra", "-Werror", f'-DTICKER_VERSION="{version}"',
                    "-lshell32")
    return exe.read_bytes()


def entries(version: str):
    """The archive of that version: a file before the executable in archive
    order, so that an extraction without the check replaces it first, and a
    dot-file, which Wine calls hidden for its name and still lets replace."""
    return [("bin/", b""), ("bin/config.ini", f"version={version}\r\n".encode()),
            ("bin/Ticker.exe", compile_ticker(version)), ("bin/.settings", f"v{version}".encode()), ("data/", b""),
            ("data/ticks.dat", f"ticks of version {version}\n".encode() * 200),
            ("readme.txt", f"Ticker {version}".encode())]


@pytest.fixture(scope="module")
def versions(build_installer):
    return {v: build_installer(CONFIG, entries(v)) for v in ("1", "2")}


class Running:
    """Ticker started from its install folder, as the shortcut starts it;
    `end` asks it to stop and waits until it has."""

    def __init__(self, prefix):
        self.state = prefix.unix(STATE)
        self.state.mkdir()
        target = installed.paths(prefix, CONFIG)["target"]
        self.proc = subprocess.Popen(["wine", str(target), str(STATE)], env=prefix.env, cwd=prefix.root,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + START_TIMEOUT
        marker = self.state / "running"
        while not (marker.exists() and marker.stat().st_size):
            assert self.proc.poll() is None, f"Ticker ended with {self.proc.returncode}"
            assert time.monotonic() < deadline, "Ticker did not start"
            time.sleep(0.2)
        self.version = marker.read_text()

    def end(self):
        (self.state / "stop").touch()
        assert self.proc.wait(30) == 0


def install_v1_and_start(prefix, versions):
    run = prefix.run(versions["1"], env=SILENT)
    assert (run.code, run.notices) == (0, [])
    ticker = Running(prefix)
    assert ticker.version == "ticker 1"
    return ticker


def assert_names_the_file(notice):
    """The launcher's box holds the host's error text, which holds the
    wizard's message. PowerShell 7 puts the script's line before it, and the
    trace cuts a long string, so a cut text must still hold the message's
    start and agree with it as far as it goes; the message's whole text is
    held to in the window's box and in the wizard suite's silent process."""
    text = notice.text
    assert text.startswith(FAILED), text
    start = text.find(IN_USE[:len("无法安装 Ticker：")])
    assert start >= 0, text
    shown = text[start:].rstrip()
    if notice.truncated:
        assert IN_USE.startswith(shown) and len(shown) >= len("无法安装 Ticker：安装位置"), text
    else:
        assert shown.startswith(IN_USE), text


def assert_v1_untouched(prefix, v1_folder, v1_links):
    assert installed.folder(prefix, CONFIG) == v1_folder, "the install folder changed"
    assert installed.shortcuts(prefix, CONFIG) == v1_links, "a shortcut was rewritten"


def assert_v2_whole(prefix, versions, v1_links):
    installed.check(prefix, CONFIG, carried(versions["2"])["payload.zip"])
    assert all(a != b for a, b in zip(installed.shortcuts(prefix, CONFIG), v1_links)), "the shortcuts were not written again"


def test_silent_upgrade_over_the_running_application(prefix, versions):
    ticker = install_v1_and_start(prefix, versions)
    v1_folder, v1_links = installed.folder(prefix, CONFIG), installed.shortcuts(prefix, CONFIG)
    try:
        run = prefix.run(versions["2"], env=SILENT, dismiss={CAPTION})

        assert run.code == 1
        assert [(n.caption, n.style) for n in run.notices] == [(CAPTION, 0x10)]
        assert run.dismissed == [CAPTION], "the box was not on the display"
        assert_names_the_file(run.notices[0])
        assert prefix.leftovers() == []
        assert_v1_untouched(prefix, v1_folder, v1_links)
    finally:
        ticker.end()

    run = prefix.run(versions["2"], env=SILENT)

    assert (run.code, run.notices, prefix.leftovers()) == (0, [], [])
    assert_v2_whole(prefix, versions, v1_links)


def test_window_upgrade_over_the_running_application(prefix, versions):
    ticker = install_v1_and_start(prefix, versions)
    v1_folder, v1_links = installed.folder(prefix, CONFIG), installed.shortcuts(prefix, CONFIG)
    seen = {}

    def drive(p):
        def look():
            seen["folder"], seen["links"] = installed.folder(p, CONFIG), installed.shortcuts(p, CONFIG)
        # The window is still there behind the failure box.
        _, seen["window"] = install_into_failure(p, CONFIG, look)
        ticker.end()
        click(p, CONFIG, INSTALL)

    try:
        run = prefix.run(versions["2"], dismiss={DONE}, allow={CONFIG["title"], CAPTION}, drive=drive)
    finally:
        if ticker.proc.poll() is None:
            ticker.end()

    assert seen["window"], "the window closed with the failure"
    assert (seen["folder"], seen["links"]) == (v1_folder, v1_links), "the failed try changed the installation"
    failure, success = [(n.caption, n.text, n.style) for n in run.notices]
    assert failure == (CAPTION, "安装失败：" + IN_USE, 0), failure
    assert success == (DONE, done_text(installed.paths(prefix, CONFIG)["install"]), 0)
    assert (run.code, prefix.leftovers()) == (0, [])
    assert_v2_whole(prefix, versions, v1_links)
