"""The application's archive, checked, and the entry executable in it, found
as the wizard finds it once installed."""

import re
import zipfile

from problem import Problem


def path_key(name):
    """A path as the install folder's file system tells paths apart: "/" and
    "\\" both separate, empty and "." segments name nothing, and letter case
    does not count (Windows' file systems ignore it)."""
    return tuple(p.upper() for p in re.split(r"[\\/]", name) if p not in ("", "."))


def read_entry(path, entry):
    """The member that lands where the wizard looks for `entry`, and its
    bytes: of several such members the last one, which the extraction writes
    last. A Problem when the archive is unreadable or damaged, or holds no
    such file."""
    wanted = path_key(entry)
    try:
        with zipfile.ZipFile(path) as archive:
            members = archive.infolist()
            damaged = archive.testzip()
            if damaged is not None:
                raise Problem(f"{path}: entry {damaged!r} is damaged")
            files = [m for m in members if not m.filename.endswith("/") and path_key(m.filename) == wanted]
            if not wanted or not files:
                raise Problem(f'{path}: does not hold the entry executable "{entry}" as a file')
            return files[-1].filename, archive.read(files[-1])
    except FileNotFoundError:
        raise Problem(f"{path}: does not exist")
    except (OSError, zipfile.BadZipFile) as e:
        raise Problem(f"{path}: is not a readable ZIP archive ({e})")
