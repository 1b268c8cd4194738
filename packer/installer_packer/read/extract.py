"""extract: the payload's files written under a folder byte for byte, with
their modification times, laid out as the wizard lays them out in the
install folder; and, when asked, the carried app.json and wizard.ps1 in a
folder of their own.

Each folder must be new or empty. Names the wizard refuses as pointing
outside the install folder are refused here too, so nothing is written
outside the folders given, and so is an installer whose carried app.json
the wizard refuses; on any failure everything written is removed
again, and the folders too when this run made them."""

import os
import shutil
import stat
import time
from pathlib import Path

from ..format.config import parse_config
from ..format.payload_checks import install_parts, windows_upper
from ..format.resource_section import APP_JSON
from ..problem import Problem
from .carried_script import read_carried_script
from .installer import open_installer
from .payload import read_payload


class _Target:
    """A folder to write into: made here (and then removed on failure), or
    found empty (and then emptied again on failure)."""

    def __init__(self, path, option):
        self.path = Path(path)
        self.made = False
        try:
            # stat, not exists(): what keeps the folder from being looked
            # into (a name too long, no permission) is told, not taken for
            # "there is none".
            try:
                mode = self.path.stat().st_mode
            except (FileNotFoundError, NotADirectoryError):
                mode = None
            if mode is not None and not stat.S_ISDIR(mode):
                raise Problem(f"{option} {self.path}: is not a folder")
            if mode is not None:
                if any(self.path.iterdir()):
                    raise Problem(f"{option} {self.path}: is not empty; extract into a new or empty folder")
            else:
                parent = self.path.parent
                if not parent.is_dir():
                    raise Problem(f"{option} {self.path}: the folder {parent} does not exist")
        except OSError as e:
            raise Problem(f"{option} {self.path}: cannot be looked into: {e.strerror}")

    def make(self):
        if not self.path.exists():
            self.path.mkdir()
            self.made = True

    def undo(self):
        """Removes what was written, and the folder if it was made here."""
        if self.made:
            shutil.rmtree(self.path, ignore_errors=True)
        elif self.path.is_dir():
            for child in self.path.iterdir():
                if child.is_dir() and not child.is_symlink():
                    shutil.rmtree(child, ignore_errors=True)
                else:
                    child.unlink()


def _inside(a, b):
    a, b = Path(a).resolve(), Path(b).resolve()
    return a == b or b in a.parents


def extract(path, folder, carried_folder=None):
    """Writes the installer's payload under folder (and its carried files
    under carried_folder); gives the summary line. A Problem, with nothing
    left behind, when the installer is damaged or a folder cannot serve."""
    installer = open_installer(path)
    _check_settings(installer)
    if carried_folder is not None and (_inside(folder, carried_folder) or _inside(carried_folder, folder)):
        raise Problem(f"--carried {carried_folder}: must lie apart from {folder}, so that the carried files "
                      "cannot meet the payload's")
    target = _Target(folder, "DIR")
    carried = _Target(carried_folder, "--carried") if carried_folder is not None else None
    targets = [t for t in (target, carried) if t is not None]
    writer = _Writer(target.path, installer.shown)
    try:
        for t in targets:
            t.make()
        if carried is not None:
            # As the launcher stages them: the wizard decoded.
            (carried.path / "app.json").write_bytes(installer.read(installer.carried(APP_JSON)))
            (carried.path / "wizard.ps1").write_bytes(read_carried_script(installer).script)
        payload = read_payload(installer, writer.visit, writer.check_all)
    except BaseException as failure:
        writer.close()
        for t in targets:
            t.undo()
        if isinstance(failure, OSError):
            raise Problem(f"{failure.filename or target.path}: cannot be written: {failure.strerror}")
        raise
    files = [e for e in payload.entries if not e.is_folder]
    summary = (f"{target.path}: {len(files):,} files, {len(payload.entries) - len(files):,} folders, "
               f"{sum(e.size for e in files):,} bytes from {installer.shown}")
    if carried is not None:
        summary += f"; app.json and wizard.ps1 in {carried.path}"
    return summary


def _check_settings(installer):
    """A Problem, worded as inspect words it, when the carried app.json is
    one the installer would refuse: its files would never be installed,
    so they are not handed out as if they were."""
    where = f"{installer.shown}: its carried app.json"
    try:
        parse_config(installer.read(installer.carried(APP_JSON)), where)
    except Problem as problem:
        raise Problem(f"{where} is not valid: {str(problem)[len(where) + 2:]}")


class _Writer:
    """Writes each entry where the wizard would, as its data pass."""

    def __init__(self, root, name):
        self.root = root
        self.name = name
        self.files = {}  # the files written, by their path as Windows compares it
        self.open = None

    def _parts(self, entry):
        parts = install_parts(entry.name)
        if parts is None:
            raise Problem(f'{self.name}: entry "{entry.name}" points outside the install folder, which the '
                          "wizard refuses")
        return parts

    def check_all(self, payload):
        """Refuses a bad name before anything is written, when the entries
        are known first (the zip form)."""
        for entry in payload.entries:
            self._parts(entry)

    def visit(self, entry):
        parts = self._parts(entry)
        path = self.root.joinpath(*parts)
        if entry.is_folder:
            path.mkdir(parents=True, exist_ok=True)
            return None
        if not parts:
            raise Problem(f'{self.name}: entry "{entry.name}" names the install folder itself as a file')
        key = tuple(windows_upper(p) for p in parts)
        if key in self.files:
            raise Problem(f'{self.name}: entry "{entry.name}" lands on the same file as "{self.files[key]}", '
                          "which the packer never writes")
        self.files[key] = entry.name
        path.parent.mkdir(parents=True, exist_ok=True)
        self.open = _File(path, entry.date_time)
        return self.open

    def close(self):
        """Closes the file being written, if any, so it can be removed."""
        if self.open is not None:
            self.open.close()
            self.open = None


class _File:
    """One payload file being written; done() gives it its time."""

    def __init__(self, path, date_time):
        self.path, self.date_time = path, date_time
        self.f = open(path, "wb")

    def write(self, piece):
        self.f.write(piece)

    def done(self):
        self.f.close()
        _set_time(self.path, self.date_time)

    def close(self):
        self.f.close()


def _set_time(path, date_time):
    """The file's modification time from the entry's, a local time, as the
    wizard's extraction sets it."""
    try:
        stamp = time.mktime(tuple(date_time) + (0, 0, -1))
    except (OverflowError, ValueError):
        return
    os.utime(path, (stamp, stamp))
