"""Release builds: two independent builds of the same sources, and signing.

Both builds start from snapshots of the working tree taken at the same
moment, so that edits made meanwhile cannot tell them apart. They differ in
everything that must not matter: the source folder's path, the build
folder's path and place (outside the tree with an explicit DIST_DIR, or the
`make` layout inside it), the order in which the files were created, the
sample files' modification times, the time of day and the time zone.
Tree "b" is built with `make` and is then rebuilt with each signing setting;
only the packing runs again then."""

import importlib.machinery
import os
import shutil
import subprocess
import sys
import time
import types
from dataclasses import dataclass
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
WORK = REPO / "build" / "release-tests"
APP = "Tilo"
SETUP = f"{APP}-setup.exe"
WHEEL = "installer_packer-1.0.0-py3-none-any.whl"
# What the installer is built from; the test programs and benchmarks are left
# out so that each build makes only the installer and the sample.
SOURCES = ["CMakeLists.txt", "CMakePresets.json", "Makefile", "assets", "cmake", "launcher", "packer", "sample", "tools"]


def _load_launcher_wine():
    """The Wine suite's helpers, loaded under a name of their own and aimed
    at a work folder of ours, so the two suites never share a prefix."""
    path = REPO / "tests" / "launcher-wine" / "conftest.py"
    loader = importlib.machinery.SourceFileLoader("launcher_wine_support", str(path))
    module = types.ModuleType(loader.name)
    module.__file__ = str(path)
    sys.modules[loader.name] = module
    loader.exec_module(module)
    module.WORK = WORK / "wine"
    return module


launcher_wine = _load_launcher_wine()
pe = launcher_wine.pe
# The stand-in host and the runner, built or compiled as the Wine suite does.
helpers = launcher_wine.helpers


@pytest.fixture(scope="session")
def wine(helpers):
    """One Wine prefix for the suite, with the stand-in host in place."""
    w = launcher_wine.Wine(helpers)
    w.setup()
    yield w
    w.teardown()


def run(cmd, cwd, env=None, timeout=900):
    """Runs a build command; stdout and stderr together, in order."""
    return subprocess.run(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=timeout)


def snapshot(target: Path, reverse: bool):
    """Copies the installer's sources to target, creating the files in
    sorted or reversed order."""
    files = []
    for top in SOURCES:
        src = REPO / top
        if src.is_file():
            files.append(Path(top))
            continue
        for dirpath, dirnames, filenames in os.walk(src):
            dirnames[:] = [d for d in dirnames if d != "__pycache__"]
            files += [Path(dirpath, f).relative_to(REPO) for f in filenames]
    files.sort(reverse=reverse)
    contents = [(f, (REPO / f).read_bytes(), (REPO / f).stat().st_mode) for f in files]
    for f, data, mode in contents:
        (target / f).parent.mkdir(parents=True, exist_ok=True)
        (target / f).write_bytes(data)
        os.chmod(target / f, mode & 0o777)
    return files


def build_env(tz):
    env = dict(os.environ, TZ=tz)
    for k in ("SIGN_KEY_PASSWORD", "SOURCE_DATE_EPOCH", "MAKEFLAGS", "MFLAGS"):
        env.pop(k, None)
    return env


@dataclass
class Build:
    source: Path
    build: Path
    installer: Path
    output: str

    @property
    def sample(self):
        return self.build / "sample"


@pytest.fixture(scope="session")
def builds():
    shutil.rmtree(WORK / "trees", ignore_errors=True)
    a_src = WORK / "trees" / "a" / "src"
    b_src = WORK / "trees" / "b with space" / "其他" / "longer source path"
    a_src.mkdir(parents=True)
    b_src.mkdir(parents=True)
    files = snapshot(a_src, reverse=False)
    snapshot(b_src, reverse=True)
    # The sample's files: old in one tree, new in the other, and in the
    # opposite order, so any time or order taken from the disk shows.
    sample = sorted(f for f in files if f.parts[0] == "sample")
    for i, f in enumerate(sample):
        os.utime(a_src / f, (1_000_000_000 + i * 86_400,) * 2)
        os.utime(b_src / f, (1_700_000_000 - i * 86_400,) * 2)

    a_build = WORK / "trees" / "a" / "out" / "build"
    a_dist = WORK / "trees" / "a" / "out" / "dist"
    env = build_env("UTC0")
    started = time.time()
    conf = run(["cmake", "--preset", "windows", "-B", str(a_build), f"-DDIST_DIR={a_dist}"], a_src, env)
    assert conf.returncode == 0, conf.stdout
    made = run(["cmake", "--build", str(a_build)], a_src, env)
    assert made.returncode == 0, made.stdout
    a = Build(a_src, a_build, a_dist / SETUP, made.stdout)

    # At least a few seconds apart, even on a fast machine: past the
    # two-second steps of ZIP times.
    time.sleep(max(0.0, started + 3 - time.time()))
    made = run(["make", "installer"], b_src, build_env("CST-8"))
    assert made.returncode == 0, made.stdout
    b = Build(b_src, b_src / "build" / "win", b_src / "dist" / SETUP, made.stdout)
    return {"a": a, "b": b}


@pytest.fixture(scope="session")
def command(builds):
    """pack-installer from tree b's wheel, installed as a packager installs
    it, in an environment of its own."""
    where = WORK / "venv"
    shutil.rmtree(where, ignore_errors=True)
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", str(where)], check=True)
    subprocess.run([str(where / "bin" / "pip"), "install", "--no-index", "--no-deps", "--quiet",
                    str(builds["b"].installer.parent / WHEEL)], check=True)
    return where / "bin" / "pack-installer"
