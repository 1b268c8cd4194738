"""The installer window, as a person uses it: the real WinForms window on
the display, clicked and typed into, and the boxes it shows."""

import os
import time
from pathlib import Path

import installed
import state
from conftest import CAPTION

DONE = "完成"
# Centres of the controls, in client coordinates (the window's layout).
INSTALL = (370, 285)
CANCEL = (460, 285)
STARTUP = (27, 121)
PATH_BOX = (200, 54)
WINDOW_TIMEOUT = 120


def window(prefix, config, screenshot=None):
    """Waits for the wizard's window and checks its client area; with
    `screenshot`, writes a PNG of it there once it has drawn."""
    w = prefix.display.wait_window(config["title"], timeout=WINDOW_TIMEOUT)
    assert prefix.display.geometry(w)[2:] == (520, 330), "client area"
    if screenshot:
        time.sleep(2)  # the first paint of every control
        prefix.display.screenshot(w, screenshot)
    return w


def install_into_failure(prefix, config, while_shown=lambda: None):
    """Waits for the wizard's window, presses Install for an installation
    that fails, and waits for the failure box; calls while_shown() while it
    shows, then answers it and waits for it to go. Gives the window and
    whether it was still open behind the box."""
    w = window(prefix, config)
    click(prefix, config, INSTALL)
    box = prefix.display.wait_window(CAPTION, timeout=120)
    behind = config["title"] in prefix.display.windows().values()
    while_shown()
    prefix.display.key(box, "Return")
    prefix.display.wait_window(CAPTION, timeout=30, gone=True)
    return w, behind


def click(prefix, config, at):
    """Clicks at client coordinates of the wizard's window, found by its
    title for each click: WinForms may make the window anew (a new X window)
    after it first showed."""
    for attempt in range(3):
        w = prefix.display.wait_window(config["title"], timeout=30)
        try:
            prefix.display.click(w, *at)
            return
        except RuntimeError:
            if attempt == 2:
                raise
            time.sleep(0.5)


def press(config, at):
    """A drive that waits for the window and presses one button."""
    def drive(p):
        window(p, config)
        click(p, config, at)
    return drive


def done_text(folder):
    return f"安装完成！\n安装位置：{folder}"


def boxes(run):
    return [(n.caption, n.text, n.style) for n in run.notices]


def test_install_with_the_default_choices(prefix, installer, sample):
    config = sample["config"]
    before = state.take(prefix.path)
    shot = os.environ.get("E2E_SCREENSHOT")

    def drive(p):
        window(p, config, screenshot=Path(shot) if shot else None)
        click(p, config, INSTALL)

    run = prefix.run(installer, dismiss={DONE}, allow={config["title"]}, drive=drive)

    folder = installed.paths(prefix, config)["install"]
    # The folder in the message is the path box's text: the default folder.
    assert boxes(run) == [(DONE, done_text(folder), 0)]
    assert (run.code, run.dismissed, prefix.leftovers()) == (0, [DONE], [])
    after = installed.check(prefix, config, sample["payload"])
    assert installed.unexplained(prefix, before, after, [config]) == []


def test_autostart_ticked_writes_the_run_value(prefix, installer, sample):
    config = sample["config"]
    before = state.take(prefix.path)

    def drive(p):
        window(p, config)
        click(p, config, STARTUP)
        click(p, config, INSTALL)

    run = prefix.run(installer, dismiss={DONE}, allow={config["title"]}, drive=drive)

    assert (run.code, [n.caption for n in run.notices]) == (0, [DONE])
    after = installed.check(prefix, config, sample["payload"], autostart=True)
    assert installed.unexplained(prefix, before, after, [config], autostart=True) == []


def test_cancel_installs_nothing(prefix, installer, sample):
    config = sample["config"]
    before = state.take(prefix.path)

    run = prefix.run(installer, allow={config["title"]}, drive=press(config, CANCEL))

    assert (run.code, run.notices, prefix.leftovers()) == (0, [], [])
    prefix.settle()
    assert installed.unexplained(prefix, before, state.take(prefix.path), []) == []


def test_a_relative_folder_is_refused(prefix, installer, sample):
    config = sample["config"]
    before = state.take(prefix.path)

    def drive(p):
        w = window(p, config)
        click(p, config, PATH_BOX)
        p.display.keys("End", "shift+Home")
        p.display.type(w, "Apps\\Tilo", at=PATH_BOX)
        click(p, config, INSTALL)
        p.display.wait_window("", timeout=60)  # the box has no caption
        p.display.key(p.display.wait_window("", timeout=5), "Return")
        p.display.wait_window("", timeout=30, gone=True)
        click(p, config, CANCEL)

    run = prefix.run(installer, allow={config["title"], ""}, drive=drive)

    assert boxes(run) == [("", "请填写完整的安装路径。", 0)]
    assert (run.code, prefix.leftovers()) == (0, [])
    prefix.settle()
    assert installed.unexplained(prefix, before, state.take(prefix.path), []) == []


def test_a_failed_installation_keeps_the_window_for_another_try(prefix, installer, sample):
    config = sample["config"]
    blocker = prefix.unix(installed.paths(prefix, config)["start_folder"])
    blocker.write_bytes(b"in the way")

    def drive(p):
        _, behind = install_into_failure(p, config)
        # The window is still there behind the box.
        assert behind
        blocker.unlink()
        click(p, config, INSTALL)

    run = prefix.run(installer, dismiss={DONE}, allow={config["title"], CAPTION}, drive=drive)

    folder = installed.paths(prefix, config)["install"]
    failure, success = boxes(run)
    assert failure[0] == CAPTION and failure[1].startswith("安装失败：") and failure[2] == 0, failure
    assert success == (DONE, done_text(folder), 0)
    assert (run.code, prefix.leftovers()) == (0, [])
    installed.check(prefix, config, sample["payload"])
