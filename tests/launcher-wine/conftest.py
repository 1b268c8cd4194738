"""The installer under Wine, seen from outside.

One Wine prefix for the whole session under build/wine-tests, with a HOME
of its own and a temporary folder whose path has a space and Chinese
characters, Wine's own
powershell stub hidden, and the relay trace limited to user32.MessageBoxW and the
file and folder removal calls, so every error box the installer shows, and
when the staging folder goes, can be read from Wine's standard error.
Each run goes through runner.exe, which reports the installer's whole exit
code; a stand-in powershell.exe records what the installer handed it."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import warnings
from dataclasses import dataclass
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).parent))
import pe  # noqa: E402
from relay import parse_events, parse_notices  # noqa: E402
from windows_program import compile_windows  # noqa: E402
from xdisplay import Display  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
HERE = Path(__file__).resolve().parent
WORK = REPO / "build" / "wine-tests"
BUILT = REPO / "build" / "win" / "tests" / "launcher-wine"
INSTALLER = REPO / "dist" / "Tilo-setup.exe"

CAPTION = "错误"
RUNNER_STARTED = b"runner started"  # the runner's first line
ERROR_ICON = 0x10


def winpath(p: Path) -> str:
    """The Windows name Wine gives a Unix path (drive Z: is the root)."""
    return "Z:" + str(Path(p).resolve()).replace("/", "\\")


def writes(*items):
    """FAKEHOST_WRITES for a sequence of ("o" | "e", bytes)."""
    return ",".join(f"{stream}:{data.hex()}" for stream, data in items)


@dataclass
class Run:
    code: int
    notices: list
    record: object  # dict written by the stand-in host, or None if it never ran
    copies: dict  # name -> bytes of the files the host saw in its working folder
    leftovers: list  # entries left in the temporary folder
    stderr: str
    peak_working_set: int = 0

    def removed_after_notice(self):
        """Whether the staging folder was removed, and only after the error
        box had returned."""
        events = parse_events(self.stderr)
        box_done = [i for i, (kind, fn, _) in enumerate(events) if (kind, fn) == ("Ret", "MessageBoxW")]
        removals = [i for i, (kind, fn, path) in enumerate(events)
                    if kind == "Call" and fn != "MessageBoxW" and path and "\\setup_" in path]
        folder = [i for i in removals if events[i][1] == "RemoveDirectoryW"]
        return bool(box_done and folder) and min(removals) > box_done[0]

    def env(self):
        """The host's environment as (name, value) pairs in block order."""
        pairs = []
        for entry in self.record["env"]:
            eq = entry.find("=", 1)
            pairs.append((entry[:eq], entry[eq + 1:]))
        return pairs


class Wine:
    def __init__(self, helpers):
        self.prefix = WORK / "prefix"
        self.temp = WORK / "Temp Dir 临时"
        self.host_bin = WORK / "host bin"
        self.plain_cwd = WORK / "cwd"
        self.out = WORK / "out"
        self.runner = helpers["runner"]
        self.host = helpers["host"]
        self.resinfo = helpers["resinfo"]
        self.icondraw = helpers["icondraw"]
        self.base_env = dict(os.environ)
        for k in list(self.base_env):
            if k.startswith(("FAKEHOST_", "RUNNER_", "WINE")) or k.upper() in ("INSTALLER_SILENT", "PATHEXT"):
                del self.base_env[k]
        # HOME too is the suite's own: a new prefix links its user folders
        # into it, and Wine's menu builder writes below it.
        self.home = WORK / "home"
        self.base_env.update(WINEPREFIX=str(self.prefix), WINEDLLOVERRIDES="mscoree,mshtml=", WINEDEBUG="-all",
                             HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / ".config"),
                             XDG_DATA_HOME=str(self.home / ".local" / "share"),
                             XDG_CACHE_HOME=str(self.home / ".cache"))
        self.base_env.pop("DISPLAY", None)
        self.base_env.pop("WAYLAND_DISPLAY", None)

    def wine(self, *args, env=None, cwd=None, timeout=120):
        # Output goes to files, not pipes: a Wine service started on the way
        # inherits them and outlives the call, and a pipe would wait for it.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            p = subprocess.run(["wine", *map(str, args)], env=env or self.base_env, cwd=cwd or self.plain_cwd,
                               stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(p.args, p.returncode, out.read(), err.read())

    def setup(self):
        for d in (self.prefix, self.temp, self.host_bin, self.plain_cwd, self.out, self.home):
            d.mkdir(parents=True, exist_ok=True)
        if not (self.prefix / "system.reg").exists():
            # A new prefix is made whole, with the set-up that goes on in the
            # background after wineboot returns, before the suite's own server
            # starts: a restart of the server later in the suite must not cut
            # that set-up short.
            quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            subprocess.run(["wine", "wineboot", "-i"], env=self.base_env, cwd=self.plain_cwd, **quiet)
            subprocess.run(["wineserver", "-w"], env=self.base_env, **quiet)
        self.start_server()
        reg = (
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Wine\\Debug]\r\n"
            '"RelayInclude"="user32.MessageBoxW;kernel32.DeleteFileW;kernel32.RemoveDirectoryW"\r\n\r\n'
            "[HKEY_CURRENT_USER\\Environment]\r\n"
        )
        temp = winpath(self.temp).replace("\\", "\\\\")
        reg += f'"TEMP"="{temp}"\r\n"TMP"="{temp}"\r\n'
        (WORK / "suite.reg").write_bytes(b"\xff\xfe" + reg.encode("utf-16-le"))
        self.wine("regedit", "/S", winpath(WORK / "suite.reg"))
        # Wine's own do-nothing powershell would otherwise answer a search
        # that should find nothing.
        # A new prefix gets it from a set-up that goes on in the background
        # after the first start has returned.
        system32 = self.prefix / "drive_c" / "windows" / "system32"
        pattern = "[Ww]indows[Pp]ower[Ss]hell/v1.0/powershell.exe*"
        deadline = time.monotonic() + 120
        while not list(system32.glob(pattern)):
            if time.monotonic() > deadline:
                raise RuntimeError(f"Wine set up no powershell stub under {system32}")
            time.sleep(0.5)
        for stub in system32.glob(pattern):
            if stub.name.lower() == "powershell.exe":
                stub.rename(stub.with_name("powershell.exe.hidden"))
        shutil.copy2(self.host, self.host_bin / "powershell.exe")

    def start_server(self, display=None):
        """Starts the prefix's server and services. Their desktop draws on
        `display` (an X display name) or, by default, nowhere: then every
        error box returns at once instead of waiting to be answered."""
        env = dict(self.base_env, DISPLAY=display) if display else self.base_env
        # The server outlives each wine call; its output must not be one of
        # the pipes a test captures. (It fails harmlessly when one is running.)
        subprocess.run(["wineserver", "-p"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The first start brings up the services, which then live as long
        # as the server (setup has made the prefix by then).
        subprocess.run(["wine", "cmd", "/c", "exit"], env=env, cwd=self.plain_cwd,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)

    def teardown(self):
        subprocess.run(["wineserver", "-k"], env=self.base_env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.base_env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def restart(self, display=None):
        """Ends every program of the prefix and starts the services again,
        drawing on `display`."""
        self.teardown()
        self.start_server(display)

    def clear_temp(self):
        for entry in self.temp.iterdir():
            if entry.is_dir():
                shutil.rmtree(entry, ignore_errors=True)
            else:
                entry.unlink()

    def run(self, exe, args=(), env=None, cwd=None, path=None, copy=True, record=True):
        """Runs the installer `exe` once through runner.exe.

        path: folders put in front of the Windows PATH (WINEPATH); by default
        the folder holding the stand-in host; [] for none.
        env: extra variables, None values remove them."""
        self.clear_temp()
        shutil.rmtree(self.out, ignore_errors=True)
        self.out.mkdir()
        rec, copies = self.out / "record.json", self.out / "copies"
        e = dict(self.base_env, WINEDEBUG="-all,+relay")
        folders = [winpath(self.host_bin)] if path is None else list(path)
        if folders:
            e["WINEPATH"] = ";".join(folders)
        if record:
            e["FAKEHOST_RECORD"] = winpath(rec)
        if copy:
            e["FAKEHOST_COPY"] = winpath(copies)
        for k, v in (env or {}).items():
            if v is None:
                e.pop(k, None)
            else:
                e[k] = v
        p = self.wine(winpath(self.runner), winpath(exe), *args, env=e, cwd=cwd, timeout=120)
        if not p.stdout.startswith(RUNNER_STARTED):
            # A start of Wine has been seen to end with code 1 and print
            # nothing at all. Without the runner's first line, the runner
            # never got past its first statement, so neither the installer
            # nor its host has run: the start is made once more, and the
            # warning keeps the event in sight.
            warnings.warn(f"Wine ended with code {p.returncode} before the runner started; starting it again")
            p = self.wine(winpath(self.runner), winpath(exe), *args, env=e, cwd=cwd, timeout=120)
        stdout = p.stdout.decode("utf-8", "replace")
        stderr = p.stderr.decode("utf-8", "replace")
        m = re.search(r"^exit=(\d+) ms=\S+ peak_ws=(\d+)", stdout, re.M)
        assert m, (f"runner reported nothing (rc {p.returncode}, host record {'written' if rec.exists() else 'none'}):"
                   f"\n{stdout}\n{stderr[-3000:]}")
        got = {}
        if copies.is_dir():
            got = {f.name: f.read_bytes() for f in copies.iterdir()}
        return Run(
            code=int(m.group(1)),
            notices=parse_notices(stderr),
            record=json.loads(rec.read_text("utf-8")) if rec.exists() else None,
            copies=got,
            leftovers=sorted(x.name for x in self.temp.iterdir()),
            stderr=stderr,
            peak_working_set=int(m.group(2)),
        )


@dataclass
class WindowsView:
    """An executable's icon and version information as Windows' own calls
    give them (resinfo.exe)."""
    fixed: tuple  # file MS, file LS, product MS, product LS
    translations: list  # (language, code page)
    strings: dict  # key -> text, for the keys that have one
    icon_groups: int
    images: dict  # size asked for -> bytes of the image Windows picked
    decoded: dict  # size asked for -> (width, height) of the icon made from it
    extracted: tuple  # widths of the large and small icon ExtractIconEx gives
    failures: list


def windows_view(wine, exe) -> WindowsView:
    p = wine.wine(winpath(wine.resinfo), winpath(exe))
    v = WindowsView((), [], {}, -1, {}, {}, (), [])
    for line in p.stdout.decode("ascii").splitlines():
        kind, *rest = line.split()
        if kind == "fixed":
            v.fixed = tuple(int(x, 16) for x in rest)
        elif kind == "translation":
            v.translations.append(tuple(int(x, 16) for x in rest))
        elif kind == "string" and rest[1] != "-":
            v.strings[rest[0]] = bytes.fromhex(rest[1]).decode("utf-16-le")
        elif kind == "icons":
            v.icon_groups = int(rest[0])
        elif kind == "image":
            v.images[int(rest[0])] = bytes.fromhex(rest[1])
        elif kind == "decoded":
            v.decoded[int(rest[0])] = (int(rest[1]), int(rest[2]))
        elif kind == "extracted":
            v.extracted = (int(rest[0]), int(rest[1]))
        elif kind == "failed":
            v.failures.append(" ".join(rest))
    assert p.returncode == 0, p.stderr.decode("utf-8", "replace")[-2000:]
    return v


@dataclass
class DrawnIcon:
    """An executable's icon as Windows draws it (icondraw.exe): the colours
    drawn on black and on white, by what was drawn ("drawn 16 16" for an
    image of the icon group, "shell large 32" for an icon the shell
    extracts)."""
    pixels: dict  # what -> {background: bytes}
    failures: list


def drawn_icon(wine, exe) -> DrawnIcon:
    p = wine.wine(winpath(wine.icondraw), winpath(exe))
    assert p.returncode == 0, p.stderr.decode("utf-8", "replace")[-2000:]
    d = DrawnIcon({}, [])
    for line in p.stdout.decode("ascii").splitlines():
        *what, background, data = line.split()
        if what[0] == "failed":
            d.failures.append(line)
        else:
            d.pixels.setdefault(" ".join(what), {})[background] = bytes.fromhex(data)
    return d


@pytest.fixture(scope="session")
def helpers():
    """The stand-in host, the runner, the planted DLL, the resource reader
    and the icon drawer, from the Windows build when it made them, else
    compiled here."""
    names = {"host": "powershell.exe", "runner": "runner.exe", "planted": "planted.dll", "resinfo": "resinfo.exe",
             "icondraw": "icondraw.exe"}
    found = {k: BUILT / n for k, n in names.items()}
    if not all(p.exists() for p in found.values()):
        own = WORK / "helpers"
        found = {k: own / n for k, n in names.items()}
        compile_windows(HERE / "fakehost.cpp", found["host"], "-mconsole", "-lshell32")
        compile_windows(HERE / "runner.cpp", found["runner"], "-mconsole", "-lpsapi")
        compile_windows(HERE / "planted.cpp", found["planted"], "-shared")
        compile_windows(HERE / "resinfo.cpp", found["resinfo"], "-mconsole", "-lversion", "-lshell32", "-lgdi32",
                        "-luser32")
        compile_windows(HERE / "icondraw.cpp", found["icondraw"], "-mconsole", "-lshell32", "-lgdi32", "-luser32")
    return found


@pytest.fixture(scope="session")
def installer():
    if not INSTALLER.exists():
        pytest.fail(f"{INSTALLER} is missing: run `make installer` first")
    return INSTALLER


@pytest.fixture(scope="session")
def carried(installer):
    """The three files the installer carries, read from its resources by
    name."""
    found = pe.carried(installer.read_bytes())
    names = ("app.json", "payload.zip", "wizard.ps1")
    assert all(n in found for n in names), f"carried resources: {sorted(found)}"
    return {n: found[n] for n in names}


@pytest.fixture(scope="session")
def archive(carried):
    """The ZIP archive the installer stages for the wizard, whichever form
    it carries it in."""
    return pe.staged_archive(carried["payload.zip"])


@pytest.fixture(scope="session")
def wine(helpers):
    w = Wine(helpers)
    w.setup()
    yield w
    w.teardown()


@pytest.fixture(scope="session")
def variant(installer, carried):
    """Makes a copy of the installer that carries another app.json, or in
    which one carried file is no longer found under its name."""
    folder = WORK / "variants"
    folder.mkdir(parents=True, exist_ok=True)
    made = {}

    def make(name, app_json: bytes = None, hide: str = None):
        if name not in made:
            raw = installer.read_bytes()
            if app_json is not None:
                raw = pe.replace_resource(raw, carried["app.json"], app_json)
            if hide is not None:
                raw = pe.rename_resource(raw, hide, hide[:-1] + "_")
            target = folder / f"{name}-setup.exe"
            target.write_bytes(raw)
            made[name] = target
        return made[name]

    return make


@pytest.fixture(scope="session")
def display():
    """An X display for the runs whose boxes must really show (and wait)."""
    d = Display()
    yield d
    d.close()
