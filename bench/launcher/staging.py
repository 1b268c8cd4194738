"""Staging: what carrying the archive as one .xz stream costs the installer's
run, for three real applications (bench/apps), each packed from the same
folder with --compression lzma and with --compression zip (packed.py).

Under Wine, with the recording stand-in host (it ends at once) as
`powershell`, the runner times each installer's whole run: start, staging,
the host, the staging folder's removal. The lzma installer's run beyond the
zip installer's is set against `xz -dc` of the very stream the lzma
installer carries (taken out of its resource) into a file on the same disk.
Rounds alternate: each round runs the two installers one after the other
(the order turned every round) and `xz -dc` before or after them (turned
too); the extra time is the median of the rounds' own differences, since
the two runs of a round share the machine's load of that moment.
Aim: extra <= 1.25 x xz -dc + 0.2 s.

Memory: the runner samples the installer's peak private bytes and working
set while the host, told to sleep 400 ms, keeps the installer waiting with
everything staged; decoding has ended by then, and peaks are peaks. The
stream's dictionary is read from its block headers by `xz --robot -lvv`.
For a stream with blocks of the packer's x86 split, which xz does not
know, `xz` decodes and lists its twin (bench/launcher/xz_twin.py: the same
code in the x86 filter's blocks, as the stream was made before the split).
Aim: the lzma installer's peak private memory <= dictionary + 32 MB.

Before any timing, one run of each installer has the host copy the staged
files out, and the staged payload.zip must be byte for byte the decoded
stream (lzma) or the carried archive (zip): a launcher that stages the
wrong bytes cannot give a fast figure.

    staging.py [ROUNDS]      (default: $STAGING_ROUNDS or 7)"""

import hashlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import packed
from xz_twin import xz_twin

REPO = packed.REPO
OUT = REPO / "build" / "bench-staging"
WINE_ROOT = REPO / "build" / "wine-bench"
TOOLS = REPO / "build" / "win" / "tests" / "launcher-wine"
MB = 1_000_000
MiB = 1 << 20
MEMORY_MARGIN = 32 * MB
RUN_TIMEOUT = 600
_RESULT = re.compile(r"^(?:([AB]) )?exit=(\d+) ms=([\d.]+) peak_ws=(\d+) peak_pagefile=(\d+)$")


def winpath(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def sha256_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        while chunk := f.read(1 << 22):
            h.update(chunk)
    return h.hexdigest()


class Wine:
    """One Wine session for all runs: the benchmark's own prefix (shared
    with run.sh, which runs before), a persistent server so that each start
    is quick, and the stand-in host first on the program search path."""

    def __init__(self):
        for name in ("runner.exe", "powershell.exe"):
            if not (TOOLS / name).is_file():
                sys.exit(f"missing {TOOLS / name}: run `make installer` first")
        self.prefix = WINE_ROOT / "prefix"
        self.host = WINE_ROOT / "host"
        drop = ("DISPLAY", "WAYLAND_DISPLAY", "INSTALLER_SILENT")
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("WINE", "FAKEHOST_", "RUNNER_")) and k not in drop}
        self.env.update(WINEPREFIX=str(self.prefix), WINEDLLOVERRIDES="mscoree,mshtml=", WINEDEBUG="-all",
                        WINEPATH=winpath(self.host))

    def __enter__(self):
        self.prefix.mkdir(parents=True, exist_ok=True)
        self.host.mkdir(parents=True, exist_ok=True)
        shutil.copy2(TOOLS / "powershell.exe", self.host / "powershell.exe")
        # The server's output to /dev/null: a server holding a pipe of ours
        # would keep a capture waiting.
        subprocess.run(["wineserver", "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Makes the prefix if there is none, and starts the services every
        # later start finds running.
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, cwd=WINE_ROOT, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=RUN_TIMEOUT)
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def runner(self, *args, env=None):
        """The runner's result lines as (tag or None, exit code, ms, peak
        working set, peak private bytes); exits the benchmark when a run
        did not end with 0."""
        # Output to files, not pipes: a Wine service started on the way
        # inherits the handles and outlives the call, and a pipe's reader
        # would wait for it.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(["wine", winpath(TOOLS / "runner.exe"), *args], env=dict(self.env, **(env or {})),
                                  cwd=WINE_ROOT, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                  timeout=RUN_TIMEOUT)
            out.seek(0)
            err.seek(0)
            text = out.read().decode("utf-8", "replace").replace("\r", "")
            errors = err.read().decode("utf-8", "replace")
        rows = [m.groups() for m in map(_RESULT.match, text.splitlines()) if m]
        rows = [(tag, int(code), float(ms), int(ws), int(private)) for tag, code, ms, ws, private in rows]
        if done.returncode != 0 or not rows or any(r[1] != 0 for r in rows):
            sys.exit(f"runner {' '.join(args)}: exit {done.returncode}\n{text}{errors}")
        return rows


def dictionary(stream):
    """(largest LZMA2 dictionary of the stream's blocks, blocks, xz's own
    figure for the memory decoding needs), read by `xz --robot -lvv`."""
    out = subprocess.run(["xz", "--robot", "-lvv", str(stream)], capture_output=True, text=True, check=True).stdout
    units = {"": 1, "KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}
    dicts = []
    needed = None
    for line in out.splitlines():
        fields = line.split("\t")
        if fields[0] == "block":
            m = re.search(r"--lzma2=(?:\S*,)?dict=(\d+)(KiB|MiB|GiB)?", fields[-1])
            if not m:
                sys.exit(f"{stream}: a block without an LZMA2 dictionary: {fields[-1]}")
            dicts.append(int(m.group(1)) * units[m.group(2) or ""])
        elif fields[0] == "summary":
            needed = int(fields[1])
    if not dicts:
        sys.exit(f"{stream}: xz lists no blocks")
    return max(dicts), len(dicts), needed


def xz_decode(stream, target):
    """Seconds `xz -dc` takes to decode the stream into a new file."""
    target.unlink(missing_ok=True)
    os.sync()
    with open(target, "wb") as out:
        start = time.perf_counter()
        subprocess.run(["xz", "-dc", str(stream)], stdout=out, check=True, timeout=RUN_TIMEOUT)
        return time.perf_counter() - start


def check_staged(wine, name, form, exe, expected):
    """One run whose host copies out what was staged; the staged archive
    must be `expected` (a sha256)."""
    copy = OUT / f"staged-{name}-{form}"
    shutil.rmtree(copy, ignore_errors=True)
    wine.runner(winpath(exe), env={"FAKEHOST_COPY": winpath(copy)})
    staged = copy / "payload.zip"
    if not staged.is_file():
        sys.exit(f"{exe}: the host found no payload.zip in its working folder")
    if sha256_file(staged) != expected:
        sys.exit(f"{exe}: the staged payload.zip is not the archive the installer carries")
    shutil.rmtree(copy)


def bench_app(wine, name, app, rounds):
    carried = OUT / f"{name}-carried.xz"
    carried.write_bytes(packed.payload(app["lzma"]))
    # xz decodes the stream's twin when it holds blocks of the x86 split.
    stream = Path(xz_twin(carried, OUT / f"{name}.xz"))
    decoded = OUT / f"{name}-decoded.zip"
    xz_decode(stream, decoded)  # also the warm-up of xz and of the stream's pages
    staged = {"lzma": decoded.stat().st_size, "zip": len(packed.payload(app["zip"]))}
    check_staged(wine, name, "lzma", app["lzma"], sha256_file(decoded))
    check_staged(wine, name, "zip", app["zip"], hashlib.sha256(packed.payload(app["zip"])).hexdigest())
    decoded.unlink()
    # One unrecorded round, so that no first start's loading is counted.
    wine.runner("--bench", "1", winpath(app["lzma"]), winpath(app["zip"]))

    runs = {"lzma": [], "zip": []}
    xz = []
    for r in range(rounds):
        order = packed.FORMS if r % 2 == 0 else packed.FORMS[::-1]

        def installers():
            os.sync()
            for (tag, _, ms, _, _) in wine.runner("--bench", "1", winpath(app[order[0]]), winpath(app[order[1]])):
                runs[order[0] if tag == "A" else order[1]].append(ms / 1000)

        def decode():
            xz.append(xz_decode(stream, decoded))

        for step in (installers, decode) if r % 2 == 0 else (decode, installers):
            step()
    decoded.unlink(missing_ok=True)

    memory = {}
    for form in packed.FORMS:
        rows = [wine.runner(winpath(app[form]), env={"FAKEHOST_SLEEP_MS": "400"})[0] for _ in range(3)]
        memory[form] = (max(r[4] for r in rows), max(r[3] for r in rows))
    dict_size, blocks, needed = dictionary(stream)
    return {
        "name": name, "rounds": rounds,
        "size": {form: app[form].stat().st_size for form in packed.FORMS}, "staged": staged,
        "run": {form: statistics.median(runs[form]) for form in packed.FORMS},
        "extra": statistics.median(a - b for a, b in zip(runs["lzma"], runs["zip"])),
        "xz": statistics.median(xz),
        "memory": memory, "dict": dict_size, "blocks": blocks, "needed": needed,
        "summary": app["summary"]["lzma"],
    }


def report(results):
    print()
    print(f"== staging under Wine: whole run with the stand-in host, {results[0]['rounds']} rounds, medians")
    head = (f"{'application':<14} {'lzma run':>9} {'zip run':>9} {'extra':>8} {'xz -dc':>8} "
            f"{'aim: 1.25 x xz -dc + 0.2 s':>27} {'met':>4}")
    print(head)
    print("-" * len(head))
    for r in results:
        limit = 1.25 * r["xz"] + 0.2
        print(f"{r['name']:<14} {r['run']['lzma']:>7.3f} s {r['run']['zip']:>7.3f} s {r['extra']:>6.3f} s "
              f"{r['xz']:>6.3f} s {f'{limit:.3f} s':>27} {'yes' if r['extra'] <= limit else 'NO':>4}")
    print("extra: the median of the rounds' own differences (lzma run - zip run); xz -dc: the same stream,")
    print("taken out of the lzma installer, decoded into a file on the same disk.")
    print()
    print("== staging memory: the installer's peaks (max of 3 runs), MiB = 2^20 bytes, MB = 10^6 bytes")
    head = (f"{'application':<14} {'form':<5} {'peak private':>13} {'peak working set':>17} "
            f"{'dictionary':>11} {'aim: dict + 32 MB':>18} {'met':>4}")
    print(head)
    print("-" * len(head))
    for r in results:
        limit = r["dict"] + MEMORY_MARGIN
        for form in packed.FORMS:
            private, ws = r["memory"][form]
            aim = (f"{limit / MiB:.1f} MiB", "yes" if private <= limit else "NO") if form == "lzma" else ("", "")
            dict_text = f"{r['dict'] / MiB:.0f} MiB" if form == "lzma" else ""
            print(f"{r['name']:<14} {form:<5} {private / MiB:>9.1f} MiB {ws / MiB:>13.1f} MiB "
                  f"{dict_text:>11} {aim[0]:>18} {aim[1]:>4}")
    print()
    print("== the installers")
    head = f"{'application':<14} {'form':<5} {'installer bytes':>16} {'staged payload.zip':>19}"
    print(head)
    print("-" * len(head))
    for r in results:
        for form in packed.FORMS:
            print(f"{r['name']:<14} {form:<5} {r['size'][form]:>16,} {r['staged'][form]:>19,}")
    for r in results:
        needed = f", xz's figure for decoding: {r['needed'] / MiB:.1f} MiB" if r["needed"] else ""
        said = re.search(r"payload [^;]*", r["summary"])
        print(f"{r['name']}: {r['blocks']} blocks{needed}; the packer's summary: {said.group(0) if said else r['summary']}")
    met = all(r["extra"] <= 1.25 * r["xz"] + 0.2 and r["memory"]["lzma"][0] <= r["dict"] + MEMORY_MARGIN
              for r in results)
    print(f"all staging aims met: {'yes' if met else 'NO'}")


def main(rounds):
    # STAGING_APPS, names split by spaces: some of the applications alone.
    apps = packed.installers(os.environ.get("STAGING_APPS", "").split() or None)
    OUT.mkdir(parents=True, exist_ok=True)
    print(f"== rounds (load: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}, "
          f"{os.cpu_count()} cores)", flush=True)
    with Wine() as wine:
        results = []
        for name, app in apps.items():
            print(f"{name} ...", flush=True)
            results.append(bench_app(wine, name, app, rounds))
    report(results)
    print(f"load at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else int(os.environ.get("STAGING_ROUNDS", "7")))
