"""A prefix's state, files and registry, taken before and after a run, and
what changed between the two.

Files are compared by kind, size and modification time (a rewritten file
counts as changed even with the same bytes). The registry is read from the
prefix's .reg files, which Wine writes only when its server ends: settle the
prefix first."""

import os
import re
from dataclasses import dataclass
from pathlib import Path

REG_FILES = ("system.reg", "user.reg", "userdef.reg")
_SECTION = re.compile(r"^\[(.*)\](?: \d+)?$")
_VALUE = re.compile(r'^("(?:[^"\\]|\\.)*"|@)=(.*)$')


def files(root: Path) -> dict:
    """{path relative to root: (kind, size, mtime in ns)} for everything
    below root; links are not followed."""
    found = {}
    for folder, dirs, names in os.walk(root):
        for name in dirs + names:
            path = Path(folder, name)
            st = path.lstat()
            kind = "link" if path.is_symlink() else "dir" if path.is_dir() else "file"
            rel = path.relative_to(root).as_posix()
            found[rel] = (kind, 0 if kind == "dir" else st.st_size, 0 if kind == "dir" else st.st_mtime_ns)
    return found


def registry(prefix: Path) -> dict:
    """{(file, key): {value name: data as written}}; key names as the .reg
    files write them (escaped backslashes, no hive)."""
    keys = {}
    for reg in REG_FILES:
        path = prefix / reg
        if not path.exists():
            continue
        current, pending = None, ""
        for line in path.read_text("utf-8", "replace").splitlines():
            if pending:
                line, pending = pending + line.strip(), ""
            if line.endswith("\\") and current is not None and not line.startswith("["):
                pending = line[:-1]
                continue
            m = _SECTION.match(line)
            if m:
                current = keys.setdefault((reg, m.group(1)), {})
                continue
            m = _VALUE.match(line)
            if m and current is not None:
                current[m.group(1)] = m.group(2)
    return keys


@dataclass
class State:
    files: dict
    registry: dict


def take(prefix: Path) -> State:
    return State(files=files(prefix / "drive_c"), registry=registry(prefix))


def changes(before: State, after: State):
    """Every difference, as sorted ("file" | "reg", what, how) triples: how is
    "added", "removed" or "changed"; for the registry, what is "file:key"
    for a key and "file:key:name" for a value."""
    out = []
    for path in before.files.keys() | after.files.keys():
        a, b = before.files.get(path), after.files.get(path)
        if a != b:
            out.append(("file", path, "added" if a is None else "removed" if b is None else "changed"))
    for key in before.registry.keys() | after.registry.keys():
        a, b = before.registry.get(key), after.registry.get(key)
        where = f"{key[0]}:{key[1]}"
        if a is None or b is None:
            out.append(("reg", where, "added" if a is None else "removed"))
        for name in (a or {}).keys() | (b or {}).keys():
            va, vb = (a or {}).get(name), (b or {}).get(name)
            if va != vb:
                out.append(("reg", f"{where}:{name}", "added" if va is None else "removed" if vb is None else "changed"))
    return sorted(out)
