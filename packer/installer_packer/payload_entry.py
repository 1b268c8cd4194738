"""The application's archive, checked, and the entry executable in it, found
as the wizard finds it once installed."""

import re
import zipfile
from dataclasses import dataclass

from .payload_checks import check_entries
from .problem import Problem


def path_key(name):
    """A path as the install folder's file system tells paths apart: "/" and
    "\\" both separate, empty and "." segments name nothing, and letter case
    does not count (Windows' file systems ignore it)."""
    return tuple(p.upper() for p in re.split(r"[\\/]", name) if p not in ("", "."))


@dataclass
class Archive:
    """What packing needs of a checked archive: its number of entries, and
    the member that the shortcuts will start and its bytes."""
    entries: int
    member: str
    data: bytes


def read_archive(path, config, where):
    """The archive at path (a file name or a binary file), checked for what
    Windows would refuse and for damage, with the member that lands where
    the wizard looks for config["entry"]. A Problem, its message starting
    with `where`, when it is unreadable or damaged, holds a refused entry,
    or holds no such file."""
    wanted = path_key(config["entry"])
    try:
        with zipfile.ZipFile(path) as archive:
            members = archive.infolist()
            check_entries(members, config["app"], where)
            # Reads every entry through, checking its CRC; the data streams
            # through a small buffer.
            damaged = archive.testzip()
            if damaged is not None:
                raise Problem(f"{where}: entry {damaged!r} is damaged")
            files = [m for m in members if not m.filename.endswith("/") and path_key(m.filename) == wanted]
            if not wanted or not files:
                raise Problem(f'{where}: does not hold the entry executable "{config["entry"]}" as a file')
            return Archive(len(members), files[-1].filename, archive.read(files[-1]))
    except FileNotFoundError:
        raise Problem(f"{where}: does not exist")
    except UnicodeDecodeError:
        raise Problem(f"{where}: an entry's name is marked as UTF-8 but is not")
    except (OSError, zipfile.BadZipFile, EOFError) as e:
        raise Problem(f"{where}: is not a readable ZIP archive ({e})")


def read_entry(path, entry):
    """The member that lands where the wizard looks for `entry`, and its
    bytes (for readers of an installer's archive: nothing is refused)."""
    wanted = path_key(entry)
    with zipfile.ZipFile(path) as archive:
        files = [m for m in archive.infolist() if not m.filename.endswith("/") and path_key(m.filename) == wanted]
        if not wanted or not files:
            raise Problem(f'{path}: does not hold the entry executable "{entry}" as a file')
        return files[-1].filename, archive.read(files[-1])
