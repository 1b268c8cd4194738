"""glibc's Chinese locale, compiled for the tests that start Wine in it: the
machine has it only as glibc's sources. In it Wine's OEM and ANSI code pages
are 936; without it Wine would still take code page 936 from LC_ALL, but
name Unix files in that code page too, and miss a temporary folder with
Chinese in its name."""

import os
import shutil
import subprocess
from pathlib import Path

NAME = "zh_CN.UTF-8"


def compiled_locales(folder: Path) -> Path:
    """The folder, for LOCPATH, holding the Chinese locale; compiled there
    by localedef the first time, into a folder of this process's own that
    then takes the locale's name, so that a process compiling it at the
    same time never reads a locale half written."""
    if not (folder / NAME).is_dir():
        folder.mkdir(parents=True, exist_ok=True)
        partial = folder / f".{NAME}.{os.getpid()}"
        shutil.rmtree(partial, ignore_errors=True)
        subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8", str(partial)], check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=120)
        try:
            partial.rename(folder / NAME)
        except OSError:
            # Another process's locale got there first: the same files.
            shutil.rmtree(partial, ignore_errors=True)
    return folder
