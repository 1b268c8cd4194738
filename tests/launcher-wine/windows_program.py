"""The tests' own small Windows programs (stand-in hosts, probes, test
applications), compiled with mingw-w64 as static x86-64 executables."""

import os
import subprocess
from pathlib import Path


def compile_windows(source: Path, target: Path, *flags):
    """Compiles source into target unless target is newer; flags go last on
    the command line (libraries, -D, -mwindows, -shared). The program is
    written under a name of this process's own and then renamed, so that
    another process compiling the same target at once (a second worker of
    the suite) never runs a half-written file."""
    target.parent.mkdir(parents=True, exist_ok=True)
    if target.exists() and target.stat().st_mtime > source.stat().st_mtime:
        return
    partial = target.with_name(f".{target.name}.{os.getpid()}{target.suffix}")
    subprocess.run(["x86_64-w64-mingw32-g++", "-std=c++20", "-municode", "-static", "-Os", "-s",
                    "-o", str(partial), str(source), *flags], check=True)
    os.replace(partial, target)
