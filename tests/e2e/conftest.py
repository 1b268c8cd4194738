"""The whole installer, run as a user runs it: the real dist/ executable
under Wine, starting the Windows build of PowerShell 7 as its `powershell`
on the staged script, with Wine's own shell objects and registry, and the
window on an X display of the suite's own.

Each test gets a fresh copy of the prepared prefix (world.py) and a HOME of
its own; every run has a hard time limit, every box a test expects is
dismissed by the test, and any other window ends the run and fails the test.
Boxes are read from Wine's relay trace of user32.MessageBoxW."""

import io
import json
import os
import shutil
import subprocess
import sys
import time
import zipfile
from dataclasses import dataclass, field
from pathlib import Path, PureWindowsPath

import pytest

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "launcher-wine"))
import pe  # noqa: E402
import world  # noqa: E402
from relay import parse_notices  # noqa: E402
from xdisplay import Display, Watcher  # noqa: E402

REPO = world.REPO
INSTALLER = REPO / "dist" / "Tilo-setup.exe"
RUNS = world.ROOT / "runs"
# The installers the tests pack, in a folder of each worker's own (the suite
# runs in several, pytest-xdist's): each worker packs the ones its tests use.
INPUTS = world.ROOT / "inputs" / os.environ.get("PYTEST_XDIST_WORKER", "main")
CAPTION = "错误"
# The setting that runs the wizard without its window, and how the error
# box begins when the wizard exits 1.
SILENT = {"INSTALLER_SILENT": "1"}
FAILED = "安装失败：exit status 1\n"
RUN_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Run"
# Wine shows the host's console as a window of its own, titled by the
# program's path, for as long as the host runs (-WindowStyle Hidden hides it
# on Windows).
HOST_CONSOLE = world.HOST_FOLDER + "\\powershell.exe"
# A silent installation takes about 10 s here, PowerShell's start under Wine
# half of it; a run that has not ended long after that never will.
RUN_TIMEOUT = 180


def carried(exe: Path) -> dict:
    """The files an installer carries, by lower-case name, the archive and
    the wizard as the launcher stages them: each carried as an .xz stream
    decoded."""
    files = pe.carried(exe.read_bytes())
    for name in ("payload.zip", "wizard.ps1"):
        files[name] = pe.staged(files[name])
    return files


def archive_files(payload: bytes) -> dict:
    """Archive file entries (not folders) as {name split on "/": bytes}."""
    with zipfile.ZipFile(io.BytesIO(payload)) as z:
        return {tuple(i.filename.split("/")): z.read(i) for i in z.infolist() if not i.filename.endswith("/")}


@dataclass
class Result:
    code: int
    notices: list
    stderr: str
    dismissed: list = field(default_factory=list)
    unexpected: list = field(default_factory=list)


class Prefix:
    """A test's own copy of the prepared prefix, and the installer runs in it."""

    def __init__(self, name: str, display: Display):
        self.root = RUNS / name
        shutil.rmtree(self.root, ignore_errors=True)
        self.root.mkdir(parents=True)
        self.path = self.root / "prefix"
        # The runtime and the host are only ever read: linked, not copied.
        read_only = {world.TEMPLATE / "drive_c" / "dotnet", world.TEMPLATE / "drive_c" / "PowerShell"}

        def copy(src, dst):
            return os.link(src, dst) if any(Path(src).is_relative_to(r) for r in read_only) else shutil.copy2(src, dst)

        shutil.copytree(world.TEMPLATE, self.path, symlinks=True, copy_function=copy)
        self.home = self.root / "home"
        self.home.mkdir()
        self.display = display
        self.env = dict(world.base_env(self.path, self.home), DISPLAY=display.name)
        self.drive_c = self.path / "drive_c"
        self.set_profile()

    def set_profile(self, local_appdata=None, temp=None):
        """The user's folders as the installer will see them: by default the
        prefix's own; `local_appdata` and `temp` (Windows paths under C:)
        move the local application-data and the temporary folder."""
        profile = PureWindowsPath("C:\\users", world.USER)
        self.local_appdata = PureWindowsPath(local_appdata or profile / "AppData" / "Local")
        self.temp = PureWindowsPath(temp or profile / "Temp")
        self.appdata = profile / "AppData" / "Roaming"
        self.programs = self.appdata / "Microsoft" / "Windows" / "Start Menu" / "Programs"
        self.desktop = profile / "Desktop"
        self.taskbar = self.appdata / "Microsoft" / "Internet Explorer" / "Quick Launch" / "User Pinned" / "TaskBar"
        if local_appdata or temp:
            for folder in (self.local_appdata, self.temp):
                self.unix(folder).mkdir(parents=True, exist_ok=True)
            # Wine sets LOCALAPPDATA at each start from the profile's shell
            # folder, over what the user's environment says, into the
            # session's volatile variables; those and the shell's own copy
            # are written now as well, so that no run changes them.
            explorer = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
            local = world.reg_string(str(self.local_appdata))
            self.registry(
                f'[{explorer}User Shell Folders]\n"Local AppData"="{local}"\n\n'
                f'[{explorer}Shell Folders]\n"Local AppData"="{local}"\n\n'
                f'[HKEY_CURRENT_USER\\Volatile Environment]\n"LOCALAPPDATA"="{local}"\n\n'
                "[HKEY_CURRENT_USER\\Environment]\n"
                f'"TEMP"="{world.reg_string(str(self.temp))}"\n'
                f'"TMP"="{world.reg_string(str(self.temp))}"\n')

    def unix(self, windows_path) -> Path:
        """The file behind a Windows path on drive C: of the prefix."""
        p = PureWindowsPath(windows_path)
        assert p.drive.upper() == "C:", p
        return self.drive_c.joinpath(*p.parts[1:])

    def registry(self, body: str):
        """Imports registry settings written as the body of a .reg file."""
        reg = self.root / "settings.reg"
        world.registry_file(reg, "Windows Registry Editor Version 5.00\n\n" + body)
        world.wine(self.path, "regedit", "/S", reg, env=self.env)
        self.settle()

    def settle(self):
        """Waits for every program of the prefix to end and the registry to
        reach the disk."""
        world.wait_server(self.path)

    def kill(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start(self, exe: Path, env=None, cwd=None):
        """Starts `exe` as a user would, by itself; give the result to
        `finish`. (A console program in between, such as the Wine suite's
        runner, would hand the host a console that PowerShell 7 under Wine
        takes for none, and it would run nothing.)"""
        e = dict(self.env, WINEDEBUG="-all,+relay")
        e.update(env or {})
        # The trace goes to a file, not a pipe: Wine services started on the
        # way inherit it and outlive the run.
        err = open(self.root / f"run-{time.monotonic_ns()}.err", "w+b")
        proc = subprocess.Popen(["wine", str(exe)], env=e, cwd=cwd or self.root,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        return proc, err

    def finish(self, started, timeout=RUN_TIMEOUT) -> Result:
        proc, err = started
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            proc.wait(30)
            pytest.fail(f"the installer did not end within {timeout} s")
        finally:
            err.seek(0)
            stderr = err.read().decode("utf-8", "replace")
            err.close()
        # wine hands on the low byte of the exit code: enough for the codes
        # these runs end with (the Wine suite checks the whole code).
        return Result(code=proc.returncode, notices=parse_notices(stderr), stderr=stderr)

    def run(self, exe: Path, env=None, dismiss=(), allow=(), drive=None, cwd=None, timeout=RUN_TIMEOUT) -> Result:
        """One run of `exe`, to its end. Boxes captioned as in `dismiss` are
        answered with Return; windows named in `allow` may show; any other
        window ends the run and fails the test. `drive`, when given, is
        called with this prefix while the run goes on (it drives the
        window), and the run's end is awaited after it returns."""
        unexpected = []

        def stop(name):
            unexpected.append(name)
            self.kill()

        allow = set(allow) | {HOST_CONSOLE}
        with Watcher(self.display, dismiss=dismiss, allow=allow, on_unexpected=stop) as watcher:
            started = self.start(exe, env=env, cwd=cwd)
            try:
                if drive:
                    drive(self)
            except BaseException:
                self.kill()
                raise
            result = self.finish(started, timeout)
        assert not unexpected, f"unexpected windows {unexpected}; boxes: {result.notices}"
        result.dismissed, result.unexpected = watcher.dismissed, watcher.unexpected
        return result

    def leftovers(self):
        """What the runs left in the temporary folder."""
        folder = self.unix(self.temp)
        return sorted(p.name for p in folder.iterdir()) if folder.is_dir() else []


@pytest.fixture(scope="session")
def display():
    d = Display()
    yield d
    d.close()


@pytest.fixture(scope="session")
def template():
    return world.prepare()


def own_prefix(request, display):
    """A test's own prefix on `display`, for a fixture to yield from: ended
    and removed after the test (kept with E2E_KEEP)."""
    p = Prefix(request.node.name.replace("/", "_")[:80], display)
    yield p
    p.kill()
    p.settle()
    if not os.environ.get("E2E_KEEP"):
        shutil.rmtree(p.root, ignore_errors=True)


@pytest.fixture
def prefix(request, template, display):
    yield from own_prefix(request, display)


@pytest.fixture(scope="session")
def installer():
    """The sample's installer as `make` built it."""
    if not INSTALLER.is_file():
        pytest.fail(f"{INSTALLER} is missing: run `make installer` first")
    return INSTALLER


@pytest.fixture(scope="session")
def sample(installer):
    """What the sample installer carries: its configuration and archive."""
    files = carried(installer)
    return {"config": json.loads(files["app.json"]), "payload": files["payload.zip"]}


SAMPLE_ARCHIVE = REPO / "build" / "win" / "sample" / "payload.zip"


@pytest.fixture(scope="session")
def zip_installer(sample):
    """The sample packed with --compression zip: its archive carried as the
    build zipped it, each entry deflated, and staged as it is."""
    inputs = INPUTS / "zip"
    shutil.rmtree(inputs, ignore_errors=True)
    inputs.mkdir(parents=True)
    app_json = inputs / "app.json"
    app_json.write_bytes(json.dumps(sample["config"], ensure_ascii=False).encode("utf-8") + b"\r\n")
    exe = inputs / "Tilo-setup.exe"
    pack("--app-json", app_json, "--payload", SAMPLE_ARCHIVE, "--compression", "zip", "-o", exe)
    assert pe.carried(exe.read_bytes())["payload.zip"] == SAMPLE_ARCHIVE.read_bytes()
    return exe


PACKER = REPO / "build" / "win" / "packer"
# The packer with its archive checks left out, for an archive such as an
# other tool could have made: what the wizard itself does with it is what
# such a test looks at.
UNCHECKED = ("import sys; from installer_packer.format import payload_entry; "
             "payload_entry.check_entries = lambda *args: None; "
             "from installer_packer.cli import main; sys.exit(main(sys.argv[1:]))")


def pack(*args, checked=True):
    """Runs the packer the build assembled (the one its wheel carries)."""
    command = ["-m", "installer_packer"] if checked else ["-c", UNCHECKED]
    p = subprocess.run([sys.executable, *command, *map(str, args)], stdin=subprocess.DEVNULL, capture_output=True,
                       text=True, timeout=300, env=dict(os.environ, PYTHONPATH=str(PACKER), PYTHONDONTWRITEBYTECODE="1"))
    assert p.returncode == 0, p.stdout + p.stderr
    return p.stdout


@pytest.fixture(scope="session")
def build_installer():
    """Packs an installer for other assets, as a packager does: no compile.
    Give it app.json's values and the archive's entries as (name, bytes)
    pairs; a name ending in "/" is a folder entry. checked=False packs an
    archive that the packer would refuse."""
    made = {}

    def build(config: dict, entries, checked=True):
        key = json.dumps([config, [(n, d.hex()) for n, d in entries], checked], sort_keys=True)
        if key in made:
            return made[key]
        inputs = INPUTS / str(len(made))
        shutil.rmtree(inputs, ignore_errors=True)
        inputs.mkdir(parents=True)
        app_json = inputs / "app.json"
        app_json.write_bytes(json.dumps(config, ensure_ascii=False).encode("utf-8") + b"\r\n")
        payload = inputs / "payload.zip"
        with zipfile.ZipFile(payload, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in entries:
                z.writestr(name, data)
        exe = inputs / f"{config['app']}-setup.exe"
        pack("--app-json", app_json, "--payload", payload, "-o", exe, checked=checked)
        made[key] = exe
        return exe

    return build
