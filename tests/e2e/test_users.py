"""Installations beside each other: two applications' installers at once,
and a user whose folders have Chinese names with spaces in them."""

import time

import installed
import state
from conftest import RUN_TIMEOUT, SILENT, carried
from test_window import DONE, INSTALL, done_text, press

OTHER = {"app": "Kumo", "entry": "bin\\Kumo.exe", "title": "Kumo 安装向导", "shortcut": "Kumo 云"}
OTHER_FILES = [("bin/", b""), ("bin/Kumo.exe", b"MZ kumo"), ("data/云.txt", "云".encode("utf-8") * 1000)]


def test_two_applications_installed_at_once(prefix, installer, sample, build_installer):
    other = build_installer(OTHER, OTHER_FILES)
    before = state.take(prefix.path)
    temp = prefix.unix(prefix.temp)

    runs = [prefix.start(installer, env=SILENT), prefix.start(other, env=SILENT)]
    staged = set()
    # Watched while both run; finish() then holds each to its time limit.
    deadline = time.monotonic() + RUN_TIMEOUT
    while any(r[0].poll() is None for r in runs) and time.monotonic() < deadline:
        staged |= {p.name for p in temp.iterdir() if p.name.startswith("setup_")}
        time.sleep(0.2)
    results = [prefix.finish(r) for r in runs]

    assert [(r.code, r.notices) for r in results] == [(0, []), (0, [])]
    assert len(staged) == 2, f"staging folders seen: {sorted(staged)}"
    assert prefix.leftovers() == []
    installed.check(prefix, sample["config"], sample["payload"])
    after = installed.check(prefix, OTHER, carried(other)["payload.zip"])
    assert installed.unexplained(prefix, before, after, [sample["config"], OTHER]) == []


# The profile of a user named in Chinese, with a space: the temporary folder
# and the local application-data folder lie under it.
CHINESE_PROFILE = "C:\\users\\张 三"


def chinese_user(prefix):
    prefix.set_profile(local_appdata=CHINESE_PROFILE + "\\AppData\\Local",
                       temp=CHINESE_PROFILE + "\\AppData\\Local\\临时 文件")


def test_chinese_user_silent(prefix, installer, sample):
    chinese_user(prefix)
    before = state.take(prefix.path)

    run = prefix.run(installer, env=SILENT)

    assert (run.code, run.notices, prefix.leftovers()) == (0, [], [])
    after = installed.check(prefix, sample["config"], sample["payload"])
    assert str(installed.paths(prefix, sample["config"])["install"]).startswith(CHINESE_PROFILE)
    assert installed.unexplained(prefix, before, after, [sample["config"]]) == []


def test_chinese_user_window(prefix, installer, sample):
    config = sample["config"]
    chinese_user(prefix)

    run = prefix.run(installer, dismiss={DONE}, allow={config["title"]},
                     drive=press(config, INSTALL))

    folder = installed.paths(prefix, config)["install"]
    assert [(n.caption, n.text) for n in run.notices] == [(DONE, done_text(folder))]
    assert (run.code, prefix.leftovers()) == (0, [])
    installed.check(prefix, config, sample["payload"])
