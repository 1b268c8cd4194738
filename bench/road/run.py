"""The whole road, lzma beside zip: a silent installation of PowerShell
7.6.9's Windows build (bench/apps) from its two installers, packed from the
same folder with --compression lzma and --compression zip
(bench/launcher/packed.py), as a user's deployment script runs them.

Each installation runs as the whole-road suite runs one (tests/e2e): in a
fresh copy of the prepared prefix (world.py: the Windows build of PowerShell
7 as the real host, on .NET 10) with a HOME of its own, on an X display of
the benchmark's own (without one the host runs nothing), INSTALLER_SILENT=1,
DOTNET_EnableWriteXorExecute=0 (without it .NET 10 under Wine can crash on
long extractions), a hard time limit, and any window but the host's console
ending the run. The time is the installer's whole run as the user waits for
it, from its start to its end: staging, PowerShell's start, the wizard's
extraction and shortcuts, clean-up. The prefix's copy is made before the
clock starts.

Rounds alternate the two forms, the order turned every round; each
installation must end with 0, leave no staging folder, and install exactly
the application folder's files (path, size and SHA-256), so both forms are
seen to install the same files.

    run.py [ROUNDS]      (default: $ROAD_ROUNDS or 5)"""

import hashlib
import json
import os
import shutil
import statistics
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(REPO / "bench" / "launcher"), str(REPO / "tests" / "e2e"), str(REPO / "tests" / "launcher-wine")]
import conftest  # noqa: E402
import packed  # noqa: E402
import world  # noqa: E402
from xdisplay import Display  # noqa: E402

APP = "powershell"
# PowerShell's start under Wine alone takes about 5 s; an installation of
# 60 MB that has not ended in ten minutes never will.
RUN_TIMEOUT = 600
RUN_ENV = {"INSTALLER_SILENT": "1", "DOTNET_EnableWriteXorExecute": "0",
           # The suite's relay trace of message boxes is left out: the
           # watcher ends a run that shows one, and the trace costs time.
           "WINEDEBUG": "-all"}


def tree(root: Path) -> dict:
    """{path relative to root: (size, sha256)} of the files below root."""
    found = {}
    for path in sorted(root.rglob("*")):
        if path.is_file():
            found[path.relative_to(root).as_posix()] = (path.stat().st_size,
                                                        hashlib.sha256(path.read_bytes()).hexdigest())
    return found


def install(display, exe, config, label):
    """One silent installation in a fresh prefix: (seconds, installed tree)."""
    prefix = conftest.Prefix(f"bench-road-{label}", display)
    try:
        start = time.perf_counter()
        result = prefix.run(exe, env=RUN_ENV, timeout=RUN_TIMEOUT)
        seconds = time.perf_counter() - start
        if result.code != 0:
            sys.exit(f"{exe}: the silent installation ended with {result.code}")
        if prefix.leftovers():
            sys.exit(f"{exe}: the staging folder stayed behind: {prefix.leftovers()}")
        folder = prefix.unix(prefix.local_appdata / "Programs" / config["app"])
        return seconds, tree(folder) if folder.is_dir() else {}
    finally:
        prefix.kill()
        prefix.settle()
        shutil.rmtree(prefix.root, ignore_errors=True)


def main(rounds):
    app = packed.installers([APP])[APP]
    config = json.loads(app["config"].read_text("utf-8"))
    expected = tree(app["folder"])
    print("== the world (made once, kept under build/e2e)", flush=True)
    world.prepare()
    print(f"== rounds (load: {' '.join(f'{x:.2f}' for x in os.getloadavg())}, {os.cpu_count()} cores)", flush=True)
    times = {form: [] for form in packed.FORMS}
    display = Display()
    try:
        for r in range(rounds):
            for form in packed.FORMS if r % 2 == 0 else packed.FORMS[::-1]:
                seconds, installed = install(display, app[form], config, form)
                if installed != expected:
                    missing = sorted(set(expected) - set(installed))
                    extra = sorted(set(installed) - set(expected))
                    differ = sorted(k for k in set(expected) & set(installed) if expected[k] != installed[k])
                    sys.exit(f"{app[form]}: installed other files than the folder's: {len(missing)} missing "
                             f"{missing[:3]}, {len(extra)} extra {extra[:3]}, {len(differ)} differ {differ[:3]}")
                times[form].append(seconds)
                print(f"  round {r + 1} {form}: {seconds:.1f} s", flush=True)
    finally:
        display.close()

    size = sum(s for s, _ in expected.values())
    print()
    print(f"== the whole road: silent installation of {config['app']} ({len(expected)} files, "
          f"{size / 1e6:.1f} MB) under Wine and Xvfb, {rounds} rounds, medians")
    head = (f"{'form':<5} {'installer bytes':>16} {'installation':>13} {'fastest':>8} {'slowest':>8} "
            f"{'files installed':>16} {'all the folder':>15}")
    print(head)
    print("-" * len(head))
    for form in packed.FORMS:
        t = times[form]
        print(f"{form:<5} {app[form].stat().st_size:>16,} {statistics.median(t):>11.1f} s {min(t):>6.1f} s "
              f"{max(t):>6.1f} s {len(expected):>16} {'yes':>15}")
    extra = statistics.median(a - b for a, b in zip(times["lzma"], times["zip"]))
    print(f"lzma beyond zip: {extra:+.2f} s (median of the rounds' own differences)")
    print("both installed the same files, the application folder's (paths, sizes, SHA-256): yes")
    print(f"load at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else int(os.environ.get("ROAD_ROUNDS", "5")))
