#!/usr/bin/python3
"""`make test`: every build the suites need, then every suite, side by side.

    run-suites.py [--make MAKE] [--jobs N] [JOB...]

Runs the jobs of the table below, each as `make <target>` in a process
group of its own, as many at once as there are cores this process may use
(os.sched_getaffinity, so `taskset` counts; --jobs or TEST_JOBS overrides).
A job starts once the jobs it needs have succeeded, the one with the longest
road ahead of it first; compiles run one at a time (each keeps every core
busy), the installer's first, and the builds and suites off the critical
road (the unit tests' and the fuzz targets') run at a lower priority.
Naming jobs runs only those and what they need.

Each job's output, standard output and error together, goes to
build/test-logs/<job>.log and is printed as one piece when the job ends,
never mixed with another's. The run ends with each job's time and closing
lines (pytest's count, ctest's, Pester's, the fuzz table), then one last line:
"make test: every suite passed ..." or "make test: FAILED: <jobs>". Exit
status 0 only when every job ran and passed; a job whose prerequisite failed
is not run and counts as failed.

The suites' own isolation (a prefix, display and temporary folder each, see
docs/test-layers.md) is what makes running them together sound; this file
only schedules them."""

import argparse
import os
import re
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
LOGS = REPO / "build" / "test-logs"


@dataclass
class Job:
    name: str
    target: str  # the Makefile target that does the job, prerequisites already built
    needs: tuple  # jobs that must have succeeded first
    seconds: int  # a rough duration on 8 cores, for the order only
    suite: bool = True  # a test suite (else a build step)
    # A compile: Ninja already keeps every core busy, so compiles run one
    # at a time, beside the suites.
    compiles: bool = False
    nice: int = 0  # off the critical road: yields the cores to the rest
    # filled in while running
    process: subprocess.Popen = None
    started: float = 0.0
    ended: float = 0.0
    status: str = "waiting"  # waiting, running, passed, failed, not run
    closing: list = field(default_factory=list)


def jobs():
    """The builds and suites of `make test`: a suite needs only the builds
    it reads, so that it starts as soon as they are there."""
    return [
        Job("installer", "installer", (), 60, suite=False, compiles=True),
        Job("pwsh-tools", "pwsh-tools", (), 10, suite=False),
        Job("native-build", "native-build", (), 40, suite=False, compiles=True, nice=10),
        Job("sanitize-build", "sanitize-build", (), 60, suite=False, compiles=True, nice=10),
        Job("fuzz-build", "fuzz-build", (), 40, suite=False, compiles=True, nice=10),
        Job("unit", "suite-unit", ("native-build", "sanitize-build"), 30, nice=10),
        Job("fuzz", "suite-fuzz", ("fuzz-build",), 110, nice=10),
        Job("packer", "suite-packer", ("installer",), 165),
        Job("wine", "suite-wine", ("installer",), 70),
        Job("wizard", "suite-wizard", ("pwsh-tools",), 230),
        Job("release", "suite-release", ("installer",), 300),
        Job("e2e", "suite-e2e", ("installer", "pwsh-tools"), 300),
    ]


# The runners' own summary lines, which CI reads.
CLOSING = re.compile(
    r"^(\d+% tests passed, \d+ tests? failed out of \d+"  # ctest
    r"|=* ?\d+ (passed|failed|errors?)\b.* in [\d.]+s.*"  # pytest
    r"|\d+ passed, \d+ failed"  # run-pester.ps1
    r"|\| \w+ \| [\d?]+ \| .* \| \d+ \|)$")  # tests/fuzz/run.sh's table


def closing_lines(text: str) -> list:
    """The job's summary lines, or its last line when it printed none."""
    lines = [line.rstrip() for line in text.splitlines() if line.strip()]
    found = [line for line in lines if CLOSING.match(line.strip())]
    return found or lines[-1:]


def clock(seconds: float) -> str:
    seconds = int(round(seconds))
    return f"{seconds // 60}m{seconds % 60:02d}s"


def road(table: dict) -> dict:
    """Each job's own seconds plus the longest chain of jobs waiting on it:
    the order in which ready jobs start."""
    waiting_on = {name: [j for j in table.values() if name in j.needs] for name in table}
    memo = {}

    def length(name):
        if name not in memo:
            memo[name] = table[name].seconds + max((length(j.name) for j in waiting_on[name]), default=0)
        return memo[name]

    return {name: length(name) for name in table}


def select(table: dict, wanted: list) -> dict:
    """The jobs named and everything they need."""
    keep, todo = set(), list(wanted)
    while todo:
        name = todo.pop()
        if name not in table:
            raise SystemExit(f"run-suites.py: no job {name!r} (jobs: {', '.join(table)})")
        if name not in keep:
            keep.add(name)
            todo += table[name].needs
    return {n: j for n, j in table.items() if n in keep}


def start(job: Job, make: str):
    LOGS.mkdir(parents=True, exist_ok=True)
    log = open(LOGS / f"{job.name}.log", "wb")
    command = [make, "--no-print-directory", job.target]
    if job.nice:
        command = ["nice", "-n", str(job.nice), *command]
    job.process = subprocess.Popen(command, cwd=REPO, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True)
    log.close()
    job.started = time.monotonic()
    job.status = "running"


def finish(job: Job, code: int):
    job.ended = time.monotonic()
    job.status = "passed" if code == 0 else "failed"
    text = (LOGS / f"{job.name}.log").read_text("utf-8", "replace")
    job.closing = closing_lines(text)
    took = clock(job.ended - job.started)
    out = sys.stdout
    out.write(f"\n===== {job.name}: {job.status} in {took} (make {job.target}) =====\n")
    out.write(text if text.endswith("\n") or not text else text + "\n")
    out.write(f"===== end of {job.name} =====\n")
    out.flush()


def stop_all(running):
    """Ends the jobs still running, each by its own process group."""
    for job in running:
        try:
            os.killpg(job.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for job in running:
        try:
            job.process.wait(30)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(job.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            job.process.wait()


def run(table: dict, slots: int, make: str) -> bool:
    order = road(table)
    running = []

    def interrupted(signum, frame):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, interrupted)
    try:
        while True:
            for job in table.values():
                if job.status == "waiting" and any(table[n].status in ("failed", "not run") for n in job.needs):
                    job.status = "not run"
                    failed_needs = [n for n in job.needs if table[n].status in ("failed", "not run")]
                    job.closing = [f"not run: {', '.join(failed_needs)} failed"]
            ready = sorted((j for j in table.values()
                            if j.status == "waiting" and all(table[n].status == "passed" for n in j.needs)),
                           key=lambda j: -order[j.name])
            while ready and len(running) < slots:
                compiling = any(j.compiles for j in running)
                job = next((j for j in ready if not (j.compiles and compiling)), None)
                if job is None:
                    break
                ready.remove(job)
                start(job, make)
                running.append(job)
                print(f"started {job.name} (make {job.target})", flush=True)
            if not running:
                break
            # Whichever job ends first, in the order they end.
            pid, status = os.wait()
            for job in running:
                if job.process.pid == pid:
                    job.process.returncode = os.waitstatus_to_exitcode(status)
                    running.remove(job)
                    finish(job, job.process.returncode)
                    break
    except KeyboardInterrupt:
        stop_all(running)
        for job in running:
            job.status, job.closing = "failed", ["interrupted"]
        raise
    return all(j.status == "passed" for j in table.values())


def summary(table: dict, took: float) -> str:
    lines = ["", "===== make test: every job's closing lines ====="]
    width = max(len(n) for n in table)
    for job in table.values():
        took_job = clock(job.ended - job.started) if job.ended else "-"
        head = f"{job.name:<{width}}  {job.status:<7}  {took_job:>6}  "
        for i, line in enumerate(job.closing or [""]):
            lines.append((head if i == 0 else " " * len(head)) + line)
    failed = [j.name for j in table.values() if j.status != "passed"]
    suites = sum(j.suite for j in table.values())
    if failed:
        lines.append(f"make test: FAILED: {', '.join(failed)} (after {clock(took)})")
    else:
        lines.append(f"make test: every suite passed ({suites} suites, {clock(took)})")
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--make", default="make")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("TEST_JOBS") or 0))
    parser.add_argument("job", nargs="*")
    args = parser.parse_args(argv)
    table = {j.name: j for j in jobs()}
    if args.job:
        table = select(table, args.job)
    slots = args.jobs or len(os.sched_getaffinity(0))
    print(f"make test: {len(table)} jobs, up to {slots} at once; logs in {LOGS.relative_to(REPO)}/", flush=True)
    began = time.monotonic()
    try:
        ok = run(table, slots, args.make)
    except KeyboardInterrupt:
        sys.stdout.write(summary(table, time.monotonic() - began))
        return 130
    sys.stdout.write(summary(table, time.monotonic() - began))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
