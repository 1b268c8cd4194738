"""Five real applications that no one here wrote, as a packager has them
before packing: a folder each under build/bench-apps, with an app.json
beside it naming its entry executable.

- powershell: PowerShell 7.6.9's Windows build, the folder `make pwsh-tools`
  installs (entry pwsh.exe). Mostly .NET assemblies compiled ahead of time,
  some native DLLs, scripts and text.
- runtime: the .NET 10 win-x64 runtime packs (Microsoft.NETCore.App and
  Microsoft.WindowsDesktop.App) flattened into one folder the way a
  self-contained desktop application ships them, the desktop pack's copy
  winning where both have a file, with an apphost as its entry executable
  (Desktop.exe, PowerShell's pwsh.exe under another name). The packs come
  from NuGet through the whole-road suite's fetch, into its cache.
- nuget: NuGet.exe 6.13.1 alone (entry NuGet.exe), from the
  NuGet.CommandLine package, fetched from NuGet into the same cache: a
  small program of one .NET Framework assembly, where what the installer
  adds around the stream weighs most.
- libvips-arm64, libvips-x64: libvips 8.18.7's Windows DLL for ARM64 and
  for x86-64 alone (libvips-42.dll, 16.1 and 19.0 MB), from the NuGet
  packages NetVips.Native.win-arm64 and NetVips.Native.win-x64, fetched into
  the same cache, with a small entry script beside it (vips.cmd): native
  code of one build, where the branch filters and their LZMA2 settings
  weigh most. Only the DLL is taken from the package.

  python3 bench/apps/make_apps.py      prints "name folder app.json" per app

A folder is made once; it is made again when this file changes."""

import hashlib
import json
import shutil
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))
import world  # noqa: E402

ROOT = REPO / "build" / "bench-apps"
ENTRY = "Desktop.exe"
NUGET_PACKAGE = "NuGet.CommandLine"
NUGET_VERSION = "6.13.1"
NUGET_EXE = "NuGet.exe"
VIPS_VERSION = "8.18.7"
VIPS_DLL = "libvips-42.dll"
VIPS_ENTRY = "vips.cmd"
# The entry: a script, so the installer has no icon or version of its own.
VIPS_SCRIPT = f"@echo off\r\nrem libvips {VIPS_VERSION}: {VIPS_DLL} beside this file\r\n".encode()


def _config(app, entry):
    return {"app": app, "entry": entry, "title": f"{app} 安装向导", "shortcut": app}


def _powershell(target):
    if not (world.PWSH_WIN / "pwsh.exe").is_file():
        sys.exit(f"no Windows PowerShell build at {world.PWSH_WIN}: run `make pwsh-tools`")
    shutil.copytree(world.PWSH_WIN, target)
    return _config("PowerShell", "pwsh.exe")


def _runtime(target):
    packs = world.fetch_runtime()
    core, desktop = (packs[name] for name in world.RUNTIME_PACKS)
    target.mkdir()
    # Core first, so the desktop pack's assemblies replace the core pack's
    # facades of the same name, as the desktop framework's do at run time.
    for pack in (core, desktop):
        for part in (pack / "lib" / "net10.0", pack / "native"):
            shutil.copytree(part, target, dirs_exist_ok=True)
    shutil.copy2(world.PWSH_WIN / "pwsh.exe", target / ENTRY)
    return _config("DesktopRuntime", ENTRY)


def _fetched(package, version, *path):
    """The file at `path` inside a NuGet package, fetched once into the
    whole-road suite's NuGet cache by a throw-away project, as that suite
    fetches the runtime packs (PackageDownload takes a package that is no
    library reference)."""
    file = world.CACHE.joinpath(package.lower(), version, *path)
    if file.is_file():
        return file
    world.download_packages([(package, version)], ROOT / "fetch")
    if not file.is_file():
        sys.exit(f"{package} {version} fetched, but it has no {file}")
    return file


def _nuget(target):
    """NuGet.exe, of the NuGet.CommandLine package."""
    target.mkdir()
    shutil.copy2(_fetched(NUGET_PACKAGE, NUGET_VERSION, "tools", NUGET_EXE), target / NUGET_EXE)
    return _config("NuGet", NUGET_EXE)


def _fetch_vips(runtime):
    """libvips-42.dll of the NetVips.Native package for the runtime
    (win-arm64, win-x64)."""
    return _fetched(f"NetVips.Native.{runtime}", VIPS_VERSION, "runtimes", runtime, "native", VIPS_DLL)


def _vips(runtime):
    def make(target):
        target.mkdir()
        shutil.copy2(_fetch_vips(runtime), target / VIPS_DLL)
        (target / VIPS_ENTRY).write_bytes(VIPS_SCRIPT)
        return _config("libvips", VIPS_ENTRY)
    return make


APPS = {"powershell": _powershell, "runtime": _runtime, "nuget": _nuget,
        "libvips-arm64": _vips("win-arm64"), "libvips-x64": _vips("win-x64")}


def _stamp():
    h = hashlib.sha256(Path(__file__).read_bytes())
    h.update(f"{world.PWSH_VERSION} {world.RUNTIME_VERSION} {NUGET_VERSION} {VIPS_VERSION}".encode())
    return h.hexdigest()


def make_apps():
    """name -> (folder, app.json path) of each application, made if missing
    or made by another version of this file."""
    ROOT.mkdir(parents=True, exist_ok=True)
    stamp = _stamp()
    made = {}
    for name, make in APPS.items():
        folder, config, mark = ROOT / name, ROOT / f"{name}.app.json", ROOT / f".{name}.stamp"
        if not (mark.is_file() and mark.read_text() == stamp and folder.is_dir() and config.is_file()):
            shutil.rmtree(folder, ignore_errors=True)
            mark.unlink(missing_ok=True)
            values = make(folder)
            config.write_bytes((json.dumps(values, ensure_ascii=False) + "\r\n").encode("utf-8"))
            mark.write_text(stamp)
        made[name] = (folder, config)
    return made


if __name__ == "__main__":
    for name, (folder, config) in make_apps().items():
        print(name, folder, config)
