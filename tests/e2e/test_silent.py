"""Silent installations, as a deployment script runs them: what lands where,
what the shortcuts say, that nothing else changes, and how failures reach
the user in the launcher's error box."""

import pytest

import installed
import pe
import state
from conftest import CAPTION, FAILED, SILENT, carried, pack


@pytest.mark.parametrize("form", ["lzma", "zip"])
def test_installs_the_sample_and_nothing_else(prefix, request, form, sample):
    # The build's installer carries the archive as one .xz stream; the zip
    # form carries the deflated archive as it is. Both install the same files.
    exe = request.getfixturevalue("installer" if form == "lzma" else "zip_installer")
    assert pe.carried(exe.read_bytes())["payload.zip"].startswith(pe.XZ_MAGIC) == (form == "lzma")
    before = state.take(prefix.path)
    home = state.files(prefix.home)

    run = prefix.run(exe, env=SILENT)

    assert (run.code, run.notices, run.dismissed) == (0, [], [])
    assert prefix.leftovers() == [], "the staging folder stayed behind"
    after = installed.check(prefix, sample["config"], sample["payload"])
    assert installed.unexplained(prefix, before, after, [sample["config"]]) == []
    assert state.files(prefix.home) == home, "something was written under HOME"


def test_a_second_installation_replaces_the_first(prefix, installer, sample):
    config = sample["config"]
    assert prefix.run(installer, env=SILENT).code == 0
    prefix.settle()
    first = state.take(prefix.path)
    # A file the user changed since is replaced by the archive's.
    target = prefix.unix(installed.paths(prefix, config)["target"])
    target.write_bytes(b"changed by the user")

    run = prefix.run(installer, env=SILENT)

    assert (run.code, run.notices, prefix.leftovers()) == (0, [], [])
    second = installed.check(prefix, config, sample["payload"])
    # The same files, shortcuts and values; only modification times may
    # differ, and there is one shortcut of each kind.
    assert set(first.files) == set(second.files)
    assert installed.unexplained(prefix, first, second, [config]) == []
    for lnk in ("start", "taskbar", "desktop"):
        assert len(list(prefix.unix(installed.paths(prefix, config)[lnk]).parent.iterdir())) == 1


def blocked_install_folder(prefix, config):
    # A file where the Programs folder must go: the install folder cannot be
    # made under it, whatever the rights.
    return prefix.local_appdata / "Programs"


def blocked_start_folder(prefix, config):
    return prefix.programs / config["shortcut"]


@pytest.mark.parametrize("block, extracted", [
    (blocked_install_folder, False),
    (blocked_start_folder, True),
], ids=["install folder", "Start-menu folder"])
def test_a_folder_that_cannot_be_made_fails_in_the_error_box(prefix, installer, sample, block, extracted):
    config = sample["config"]
    blocked = block(prefix, config)
    prefix.unix(blocked).write_bytes(b"in the way")

    run = prefix.run(installer, env=SILENT, dismiss={CAPTION})

    assert run.code == 1
    assert [(n.caption, n.style) for n in run.notices] == [(CAPTION, 0x10)]
    assert run.dismissed == [CAPTION], "the box was not on the display"
    # The launcher's prefix and exit status, then the host's own error text:
    # PowerShell 7 shows an error of a simple script (the wizard's form,
    # docs/lockdown.md) with the script's place first, the failing call, and
    # then the message, which names the folder, as far as the trace keeps
    # the text (it cuts long strings).
    text = run.notices[0].text
    assert text.startswith(FAILED) and "wizard.ps1:" in text and "CreateDirectory" in text, text
    assert str(blocked) in text or run.notices[0].truncated, text
    assert "\x1b" not in text, "colour codes in the error text"
    assert prefix.leftovers() == []
    p = installed.paths(prefix, config)
    files = installed.archive_files(sample["payload"])
    if extracted:
        # The failure comes after the extraction, and what was extracted stays.
        for name, data in files.items():
            assert prefix.unix(p["install"].joinpath(*name)).read_bytes() == data
        assert not prefix.unix(p["desktop"]).exists()
    else:
        assert not prefix.unix(p["install"]).exists()


def test_an_entry_escaping_the_install_folder_is_refused(prefix, build_installer):
    config = {"app": "Escape", "entry": "Escape.exe", "title": "Escape 安装向导", "shortcut": "Escape"}
    # The packer refuses such an archive itself; packed without its checks,
    # it stands for one that reached an installer some other way.
    exe = build_installer(config, [("Escape.exe", b"MZ escape"), ("../outside.txt", b"escaped"),
                                   ("later.txt", b"after the refused entry")], checked=False)
    before = state.take(prefix.path)

    run = prefix.run(exe, env=SILENT, dismiss={CAPTION})

    assert run.code == 1
    assert [n.caption for n in run.notices] == [CAPTION]
    text = run.notices[0].text
    # The wizard's own refusal, its Chinese text intact (the trace cuts the
    # rest of PowerShell 7's long error view).
    assert text.startswith(FAILED) and "压缩包条目指向安装位置之外，已拒绝" in text, text
    assert prefix.leftovers() == []
    prefix.settle()
    p = installed.paths(prefix, config)
    # Nothing was written but the install folder with the entry before the
    # refused one; the extraction stopped there.
    assert installed.unexplained(prefix, before, state.take(prefix.path), [config]) == []
    assert sorted(x.name for x in prefix.unix(p["install"]).iterdir()) == ["Escape.exe"]
    assert not prefix.unix(p["install"].parent / "outside.txt").exists()
    assert not prefix.unix(p["start_folder"]).exists()


FOLDER_CONFIG = {"app": "Hoshi", "entry": "bin\\Hoshi.exe", "title": "Hoshi 安装向导", "shortcut": "Hoshi 星"}
FOLDER_FILES = {"bin/Hoshi.exe": b"MZ hoshi", "bin/插件/星图.dat": bytes(range(256)) * 64,
                "说明 文档.txt": "星".encode("utf-8") * 500}


def test_an_installer_packed_from_a_folder_installs_it(prefix, tmp_path):
    folder = tmp_path / "Hoshi"
    for name, data in FOLDER_FILES.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    exe = tmp_path / "Hoshi-setup.exe"
    pack(*(x for k, v in FOLDER_CONFIG.items() for x in (f"--{k}", v)), "--payload", folder, "-o", exe)
    payload = carried(exe)["payload.zip"]
    before = state.take(prefix.path)

    run = prefix.run(exe, env=SILENT)

    assert (run.code, run.notices, prefix.leftovers()) == (0, [], [])
    after = installed.check(prefix, FOLDER_CONFIG, payload)
    assert installed.unexplained(prefix, before, after, [FOLDER_CONFIG]) == []
    p = installed.paths(prefix, FOLDER_CONFIG)
    for name, data in FOLDER_FILES.items():
        assert prefix.unix(p["install"].joinpath(*name.split("/"))).read_bytes() == data
