"""What an installation leaves in a prefix, checked against what it must
leave, and everything else a run changed."""

import pylnk

import state
from conftest import RUN_KEY, archive_files

# What Wine and PowerShell 7 write on their own in any run, beside the
# installation; nothing else may change.
ALLOWED = [
    # Wine writes the defaults of the first console it opens (the host's).
    ("reg", "user.reg:Console"),
    # Wine's display driver registers the display adapter and the monitor it
    # found, with the date of its driver, whenever a program opens a window
    # station on the display.
    ("reg", "system.reg:System\\\\CurrentControlSet\\\\Control\\\\Class\\\\{4D36E968-E325-11CE-BFC1-08002BE10318}"),
    ("reg", "system.reg:System\\\\CurrentControlSet\\\\Control\\\\Class\\\\{4D36E96E-E325-11CE-BFC1-08002BE10318}"),
]
# The Run key as user.reg names it, backslashes escaped.
RUN_KEY_IN_FILE = RUN_KEY.replace("\\", "\\\\")


# Wine 8 writes a link's target path only in the ANSI code page (1252 for
# the prefix's locale), beside an ID list whose Unicode names sit in an
# extension block of its own that no reader from Debian parses; characters
# outside the code page read back as "?". The working folder is Unicode.
ANSI = "cp1252"


def ansi(path) -> str:
    """A path as the ANSI part of a link made by Wine holds it."""
    return str(path).encode(ANSI, "replace").decode(ANSI)


def shortcut(path):
    """(target, working folder) of a shell link, read with liblnk."""
    link = pylnk.file()
    link.open(str(path))
    try:
        return link.local_path, link.working_directory
    finally:
        link.close()


def reg_string(data: str):
    """The text of a REG_SZ value as the .reg file writes it ("..." with
    backslash escapes)."""
    assert data.startswith('"') and data.endswith('"'), data
    out, i, body = [], 0, data[1:-1]
    while i < len(body):
        if body[i] == "\\":
            i += 1
        out.append(body[i])
        i += 1
    return "".join(out)


def run_value(after: state.State, name: str):
    key = after.registry.get(("user.reg", RUN_KEY_IN_FILE))
    assert key is not None, "the Run key is gone"
    data = key.get(f'"{name}"')
    return None if data is None else reg_string(data)


def paths(prefix, config):
    """The Windows paths an installation of `config` writes."""
    install = prefix.local_appdata / "Programs" / config["app"]
    name = config["shortcut"] + ".lnk"
    return {
        "install": install,
        "target": install / config["entry"],
        "start_folder": prefix.programs / config["shortcut"],
        "start": prefix.programs / config["shortcut"] / name,
        "desktop": prefix.desktop / name,
        "taskbar": prefix.taskbar / name,
    }


def check(prefix, config, payload, autostart=False):
    """Asserts that `config`'s application is installed in its default
    folder with every archive file byte for byte, the Start-menu and desktop
    shortcuts, the taskbar copy, and the autostart value exactly when
    `autostart`. Gives the state after the run."""
    p = paths(prefix, config)
    install, target = p["install"], p["target"]
    for name, data in archive_files(payload).items():
        assert prefix.unix(install.joinpath(*name)).read_bytes() == data, "/".join(name)
    for lnk in (p["start"], p["desktop"], p["taskbar"]):
        assert shortcut(prefix.unix(lnk)) == (ansi(target), str(install)), lnk
    assert [x.name for x in prefix.unix(p["start_folder"]).iterdir()] == [p["start"].name]
    prefix.settle()
    after = state.take(prefix.path)
    assert run_value(after, config["app"]) == (f'"{target}"' if autostart else None)
    return after


def unexplained(prefix, before, after, configs, autostart=False):
    """The changes from `before` to `after` that neither the installations
    of `configs` (with their autostart values when `autostart`), with the
    folders made on their way, nor the allow-list explain."""
    owned = []
    for config in configs:
        p = paths(prefix, config)
        folders = [p["install"], p["start_folder"], p["desktop"], p["taskbar"]]
        owned += [prefix.unix(f).relative_to(prefix.drive_c).as_posix() for f in folders]
    run_values = {f'user.reg:{RUN_KEY_IN_FILE}:"{c["app"]}"' for c in configs} if autostart else set()
    # PowerShell 7 caches the modules it analysed at start-up in the local
    # application-data folder, making the folders on its way.
    cache = prefix.unix(prefix.local_appdata / "Microsoft" / "PowerShell").relative_to(prefix.drive_c).as_posix()

    def explained(change):
        kind, what, how = change
        if any(kind == k and (what == w or what.startswith((w + "/", w + "\\\\", w + ":"))) for k, w in ALLOWED):
            return True
        if kind == "reg":
            return what in run_values and how in ("added", "changed")
        inside = any(what == o or what.startswith(o + "/") for o in owned + [cache])
        on_the_way = how == "added" and any(o.startswith(what + "/") for o in owned + [cache])
        return inside or on_the_way

    return [c for c in state.changes(before, after) if not explained(c)]


def folder(prefix, config) -> dict:
    """The install folder of the application config names, as {relative
    path: (kind, size, mtime, bytes)}: a file written again shows in it even
    with the same bytes."""
    root = prefix.unix(paths(prefix, config)["install"])
    return {rel: meta + ((root / rel).read_bytes() if meta[0] == "file" else b"",)
            for rel, meta in state.files(root).items()}


def shortcuts(prefix, config) -> list:
    """The Start-menu, desktop and taskbar shortcuts' (kind, size, mtime),
    None for one that is not there: a rewrite shows in it."""
    p = paths(prefix, config)
    return [state.files(prefix.unix(p[k]).parent).get(p[k].name) for k in ("start", "desktop", "taskbar")]
