"""Reading installers back: `pack-installer inspect` and `extract` on four
of the benchmark applications (bench/apps: PowerShell, the runtime,
libvips' ARM64 build, whose block of the ARM64 filter the reader undoes in
Python where liblzma does not, and libvips' x86-64 build, whose block of
the x86 split it undoes in Python, READ),
each packed with --compression lzma and zip (bench/launcher/packed.py, whose
kept installers bench-staging made). The aims are for payloads whose
reading outweighs the interpreter's start; NuGet.exe's 9 MB are read in
less time than the start takes (0.2 s for xz -dc, 0.08 s for unzip -t), so
it is left out.

For each application, rounds alternate (the order turned every round) among:

- `inspect` of the lzma installer, against `xz -dc` of the very stream it
  carries (taken out of its resource) into /dev/null: inspect decodes the
  whole stream and reads every entry against its CRC, and writes nothing;
- `extract` of the lzma installer into a new folder, against `xz -dc` of the
  stream plus a copy of the application's folder (`cp -r`), the decoding
  and the writing of the same files that extract cannot do without;
- `inspect` of the zip installer, against `unzip -tqq` of the archive it
  carries, taken out into a file.

Each run is timed whole (the interpreter's start included) and its peak
memory is its own max RSS, through bench/packer's measurer. The stream's
largest dictionary is read from its block headers by `xz --robot -lvv`.
Aims: inspect <= 1.25 x xz -dc + 0.3 s; extract <= 1.5 x (xz -dc + cp);
for an installer with blocks of the x86 split, xz decodes the stream's
twin (bench/launcher/xz_twin.py) and the aims are 2 x xz -dc + 0.3 s
(extract: and 1.5 x cp);
peak memory of both under 2 x the dictionary + 100 MB, whatever the
payload's size; zip inspect <= 2 x unzip -t.

Before any timing, every installer's inspect must exit 0 and report the
folder's number of files, and one extract of each form must give exactly
the application's folder, name for name and byte for byte (the round trip):
a reader that skips work or writes other bytes cannot give a fast figure.

    run.py [ROUNDS]      (default: $INSPECT_ROUNDS or 5)"""

import json
import os
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "bench" / "launcher"))
sys.path.insert(0, str(REPO / "bench" / "packer"))
import packed  # noqa: E402
from xz_twin import xz_twin  # noqa: E402
from apps import folder_files  # noqa: E402
from measure import measured  # noqa: E402
from staging import dictionary  # noqa: E402

# The applications read back: see above for NuGet.exe.
READ = ("powershell", "runtime", "libvips-arm64", "libvips-x64")
OUT = REPO / "build" / "bench-inspect"
MB = 1_000_000
MiB = 1 << 20
MEMORY_MARGIN = 100 * MB


class Reader:
    """The packer the build assembled, run as a packager's CI runs it: a
    fresh interpreter per command, its modules compiled once as pip
    compiles an installed package's (into a cache of the bench's own, so
    that the build's tree stays as it is; the unrecorded round writes it).
    Compiling the packer's modules anew at every start took 60 ms of
    each."""

    def __init__(self):
        self.env = dict(os.environ, PYTHONPATH=str(packed.PACKER), PYTHONPYCACHEPREFIX=str(OUT / "pycache"))
        self.env.pop("PYTHONDONTWRITEBYTECODE", None)

    def run(self, *args):
        return measured([sys.executable, "-m", "installer_packer", *map(str, args)], self.env)

    def inspect(self, exe):
        r = self.run("inspect", "--json", exe)
        if r["rc"] != 0:
            sys.exit(f"inspect {exe} failed (exit {r['rc']}): {r['stderr'][-2000:]}")
        return r

    def extract(self, exe, target):
        shutil.rmtree(target, ignore_errors=True)
        r = self.run("extract", exe, target)
        if r["rc"] != 0:
            sys.exit(f"extract {exe} failed (exit {r['rc']}): {r['stderr'][-2000:]}")
        return r


def shell(script, *args):
    r = measured(["sh", "-c", script, *map(str, args)], os.environ)
    if r["rc"] != 0:
        sys.exit(f"{script} {' '.join(map(str, args))} failed (exit {r['rc']}): {r['stderr'][-2000:]}")
    return r


def file_count(report):
    """The number of files an inspect --json report gives for the payload."""
    payload = json.loads(report["stdout"])["payload"]
    return payload["files"]


def check_round_trip(reader, exe, folder, target):
    """One extract of the installer must give the folder's files exactly."""
    reader.extract(exe, target)
    if folder_files(target) != folder_files(folder):
        sys.exit(f"extract {exe}: the files written are not those of {folder}")
    shutil.rmtree(target)


def bench_app(reader, name, app, rounds):
    work = OUT / name
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    folder = app["folder"]
    carried = work / "carried.xz"
    carried.write_bytes(packed.payload(app["lzma"]))
    # xz decodes the stream's twin when it holds blocks of the x86 split.
    stream = Path(xz_twin(carried, work / "payload.xz"))
    split = stream != carried
    archive = work / "payload.zip"
    archive.write_bytes(packed.payload(app["zip"]))
    files = len(folder_files(folder))
    for form in packed.FORMS:
        got = file_count(reader.inspect(app[form]))
        if got != files:
            sys.exit(f"inspect {app[form]}: {got} files reported, the folder has {files}")
        check_round_trip(reader, app[form], folder, work / f"round-trip-{form}")

    copy, extracted = work / "copy", work / "extracted"

    def copy_folder():
        shutil.rmtree(copy, ignore_errors=True)
        return shell('cp -r "$0" "$1"', folder, copy)

    steps = {
        "inspect": lambda: reader.inspect(app["lzma"]),
        "xz": lambda: shell('xz -dc "$0" > /dev/null', stream),
        "extract": lambda: reader.extract(app["lzma"], extracted),
        "cp": copy_folder,
        "zip inspect": lambda: reader.inspect(app["zip"]),
        "unzip": lambda: shell('unzip -tqq "$0"', archive),
    }
    # One unrecorded round: the files' pages and the interpreter's modules
    # are in the cache for every recorded one alike.
    for step in steps.values():
        step()
    runs = {k: [] for k in steps}
    order = list(steps)
    for r in range(rounds):
        for k in order if r % 2 == 0 else reversed(order):
            # Pages left dirty by the previous step would be written back
            # during this one.
            os.sync()
            runs[k].append(steps[k]())
    dict_size, blocks, _ = dictionary(stream)
    stream_bytes = stream.stat().st_size
    shutil.rmtree(work)
    return {"name": name, "rounds": rounds, "files": files, "dict": dict_size, "blocks": blocks, "split": split,
            "stream": stream_bytes, "time": {k: statistics.median(x["wall"] for x in v) for k, v in runs.items()},
            "peak": {k: max(x["peak"] for x in v) for k, v in runs.items()}}


def aims(r):
    t = r["time"]
    memory = 2 * r["dict"] + MEMORY_MARGIN
    # The zip form has no dictionary: what it holds is the margin alone.
    return [
        # An installer with blocks of the x86 split, which Python reads
        # back itself, is given 2 x instead (its twin's xz -dc).
        ("inspect, lzma", t["inspect"], *(("2 x xz -dc + 0.3 s", 2 * t["xz"] + 0.3) if r["split"] else
                                          ("1.25 x xz -dc + 0.3 s", 1.25 * t["xz"] + 0.3))),
        ("extract, lzma", t["extract"], *(("2 x xz -dc + 0.3 s + 1.5 x cp", 2 * t["xz"] + 0.3 + 1.5 * t["cp"])
                                          if r["split"] else
                                          ("1.5 x (xz -dc + cp -r)", 1.5 * (t["xz"] + t["cp"])))),
        ("inspect, zip", t["zip inspect"], "2 x unzip -t", 2 * t["unzip"]),
    ], [
        ("inspect, lzma", r["peak"]["inspect"], "2 x dict + 100 MB", memory),
        ("extract, lzma", r["peak"]["extract"], "2 x dict + 100 MB", memory),
        ("inspect, zip", r["peak"]["zip inspect"], "100 MB", MEMORY_MARGIN),
    ]


def report(results):
    met = True
    print()
    print(f"== reading installers back: {results[0]['rounds']} rounds, medians, each run whole")
    head = f"{'application':<14} {'command':<14} {'time':>9} {'aim':<24} {'limit':>9} {'met':>4}"
    print(head)
    print("-" * len(head))
    for r in results:
        times, _ = aims(r)
        for what, took, aim_text, limit in times:
            ok = took <= limit
            met &= ok
            print(f"{r['name']:<14} {what:<14} {took:>7.3f} s {aim_text:<24} {limit:>7.3f} s "
                  f"{'yes' if ok else 'NO':>4}")
    print("the baselines: " + "; ".join(
        f"{r['name']}: xz -dc {r['time']['xz']:.3f} s, cp -r {r['time']['cp']:.3f} s, unzip -t {r['time']['unzip']:.3f} s"
        for r in results))
    print()
    print("== memory: each command's peak RSS (max over the rounds), MiB = 2^20 bytes, MB = 10^6 bytes")
    head = (f"{'application':<14} {'command':<14} {'peak':>10} {'aim':<18} {'limit':>10} {'met':>4}")
    print(head)
    print("-" * len(head))
    for r in results:
        _, memory = aims(r)
        for what, peak, aim_text, limit in memory:
            ok = peak <= limit
            met &= ok
            print(f"{r['name']:<14} {what:<14} {peak / MiB:>6.1f} MiB {aim_text:<18} {limit / MiB:>6.1f} MiB "
                  f"{'yes' if ok else 'NO':>4}")
    for r in results:
        print(f"{r['name']}: {r['files']} files; a stream of {r['stream'] / MB:.1f} MB in {r['blocks']} blocks, "
              f"dictionary {r['dict'] / MiB:.0f} MiB; round trip of both forms: the folder's files exactly")
    print(f"all reading aims met: {'yes' if met else 'NO'}")


def main(rounds):
    # INSPECT_APPS, names split by spaces: some of READ alone.
    names = os.environ.get("INSPECT_APPS", "").split() or READ
    apps = packed.installers(names)
    OUT.mkdir(parents=True, exist_ok=True)
    reader = Reader()
    print(f"== rounds (load: {' '.join(f'{x:.2f}' for x in os.getloadavg())}, {os.cpu_count()} cores)", flush=True)
    results = []
    for name, app in apps.items():
        print(f"{name} ...", flush=True)
        results.append(bench_app(reader, name, app, rounds))
    report(results)
    print(f"load at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else int(os.environ.get("INSPECT_ROUNDS", "5")))
