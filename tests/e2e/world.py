"""The world the whole road runs in, made once and kept under build/e2e.

A Wine prefix of its own with the Windows build of PowerShell 7 as its
`powershell`, on a Windows .NET root laid out from NuGet's runtime packs, and
the settings that keep every run inside the prefix:

- Wine's menu builder off (it would turn each shortcut into files under
  $HOME), the prefix's user folders real folders rather than links to $HOME,
  and HOME itself a scratch folder that the suite watches;
- the host's folder first on the system PATH, ahead of Wine's own
  do-nothing powershell.exe;
- a CJK font linked behind the default UI fonts, so the window's Chinese
  texts draw;
- NO_COLOR, so PowerShell 7 writes plain error text as Windows PowerShell 5.1
  does, and DOTNET_EnableWriteXorExecute=0, without which .NET 10 under Wine
  can fail in the finalizer of dynamic methods on long extractions.

The prepared prefix is a template: each test works on a copy of it. It is
made again when this file or a pinned version changes."""

import fcntl
import hashlib
import os
import shutil
import subprocess
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
ROOT = REPO / "build" / "e2e"
CACHE = ROOT / "nuget"
TEMPLATE = ROOT / "template"
HOME = ROOT / "home"

RUNTIME_VERSION = "10.0.14"
PWSH_VERSION = "7.6.9"
PWSH_WIN = (REPO / "build" / "tools" / ".store" / "powershell" / PWSH_VERSION / "powershell" / PWSH_VERSION
            / "tools" / "net10.0" / "any" / "win")
RUNTIME_PACKS = ("Microsoft.NETCore.App.Runtime.win-x64", "Microsoft.WindowsDesktop.App.Runtime.win-x64")

USER = "root"  # Wine names the profile after the Unix user
# The Windows folders of the world, as the prefix has them.
DOTNET_ROOT = "C:\\dotnet"
HOST_FOLDER = "C:\\PowerShell"
# Wine's menu builder off in every run. .NET's ReadyToRun assemblies import
# mscoree, so it stays on, unlike while the prefix is made, when it would
# ask for Wine's own Mono.
DLL_OVERRIDES = "mshtml=;winemenubuilder.exe=d"
BOOT_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"

FONT_LINK = "wqy-microhei.ttc,WenQuanYi Micro Hei"
# WinForms' default font resolves to these under Wine; linking Tahoma as well
# breaks WinForms' font lookup.
LINKED_FONTS = ("Liberation Sans", "Microsoft Sans Serif")


def base_env(prefix: Path, home: Path = HOME) -> dict:
    """The Unix environment every Wine call of the suite starts from: the
    prefix, a scratch HOME, no display unless a test gives one, and none of
    the variables the installer itself reads."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("WINE") and k.upper() not in ("INSTALLER_SILENT", "DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEPREFIX=str(prefix), WINEDLLOVERRIDES=DLL_OVERRIDES, WINEDEBUG="-all", HOME=str(home),
               XDG_CONFIG_HOME=str(home / ".config"), XDG_DATA_HOME=str(home / ".local" / "share"),
               XDG_CACHE_HOME=str(home / ".cache"))
    return env


def _stamp() -> str:
    h = hashlib.sha256(Path(__file__).read_bytes())
    h.update(f"{RUNTIME_VERSION} {PWSH_VERSION}".encode())
    return h.hexdigest()


def fetch_runtime() -> dict:
    """The two runtime packs, fetched from NuGet once into build/e2e/nuget
    by a throw-away project (PackageDownload takes packages that are not
    library references). Gives pack name -> its runtimes/win-x64 folder."""
    folders = {name: CACHE / name.lower() / RUNTIME_VERSION / "runtimes" / "win-x64" for name in RUNTIME_PACKS}
    if all(f.is_dir() for f in folders.values()):
        return folders
    download_packages([(name, RUNTIME_VERSION) for name in RUNTIME_PACKS], ROOT / "fetch")
    return folders


def download_packages(packages, work: Path):
    """Fetches NuGet packages, (name, exact version) pairs, into CACHE by a
    throw-away project in the folder work, removed again: PackageDownload
    takes packages that are not library references."""
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    items = "\n".join(f'    <PackageDownload Include="{n}" Version="[{v}]" />' for n, v in packages)
    (work / "fetch.csproj").write_text(
        '<Project Sdk="Microsoft.NET.Sdk">\n'
        "  <PropertyGroup><TargetFramework>net10.0</TargetFramework></PropertyGroup>\n"
        f"  <ItemGroup>\n{items}\n  </ItemGroup>\n"
        "</Project>\n")
    env = dict(os.environ, DOTNET_CLI_TELEMETRY_OPTOUT="1", DOTNET_NOLOGO="1")
    subprocess.run(["dotnet", "restore", str(work / "fetch.csproj"), "--packages", str(CACHE)],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    shutil.rmtree(work, ignore_errors=True)


def _copy_contents(source: Path, target: Path, skip=()):
    target.mkdir(parents=True, exist_ok=True)
    for entry in source.iterdir():
        if entry.name in skip:
            continue
        if entry.is_dir():
            shutil.copytree(entry, target / entry.name, dirs_exist_ok=True)
        else:
            shutil.copy2(entry, target / entry.name)


def _lay_out_dotnet(drive_c: Path, packs: dict):
    """A Windows dotnet root as the host's apphost looks for it: hostfxr under
    host/fxr, each framework under shared/<name>/<version>."""
    core, desktop = packs[RUNTIME_PACKS[0]], packs[RUNTIME_PACKS[1]]
    root = drive_c / "dotnet"
    fxr = root / "host" / "fxr" / RUNTIME_VERSION
    fxr.mkdir(parents=True)
    shutil.copy2(core / "native" / "hostfxr.dll", fxr)
    shared_core = root / "shared" / "Microsoft.NETCore.App" / RUNTIME_VERSION
    _copy_contents(core / "lib" / "net10.0", shared_core)
    _copy_contents(core / "native", shared_core, skip=("hostfxr.dll",))
    shared_desktop = root / "shared" / "Microsoft.WindowsDesktop.App" / RUNTIME_VERSION
    _copy_contents(desktop / "lib" / "net10.0", shared_desktop)
    _copy_contents(desktop / "native", shared_desktop)


def _lay_out_host(drive_c: Path):
    """PowerShell 7's Windows flavour; its apphost renamed still starts
    pwsh.dll, so a copy named powershell.exe is the wizard's host."""
    if not (PWSH_WIN / "pwsh.exe").is_file():
        raise RuntimeError(f"no Windows PowerShell build at {PWSH_WIN}: run `make pwsh-tools`")
    host = drive_c / "PowerShell"
    shutil.copytree(PWSH_WIN, host)
    shutil.copy2(host / "pwsh.exe", host / "powershell.exe")


def registry_file(path: Path, text: str):
    """Writes a .reg file as regedit reads it: UTF-16 with its mark."""
    path.write_bytes(b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le"))


def reg_string(value: str) -> str:
    return value.replace("\\", "\\\\").replace('"', '\\"')


def _multi_sz(value: str) -> str:
    data = (value + "\0\0").encode("utf-16-le")
    return "hex(7):" + ",".join(f"{b:02x}" for b in data)


def wine(prefix: Path, *args, env=None, timeout=300):
    """Runs one Wine program to its end, output to /dev/null: Wine services
    started on the way inherit the handles and outlive the call."""
    return subprocess.run(["wine", *map(str, args)], env=env or base_env(prefix), cwd=ROOT,
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=timeout)


def wait_server(prefix: Path, timeout=120):
    """Waits until every Wine process of the prefix has ended and the server
    has written the registry files."""
    subprocess.run(["wineserver", "-w"], env=base_env(prefix), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)


def _real_user_folders(prefix: Path):
    """A new prefix links Desktop, Documents, ... to $HOME; real folders keep
    what the installer writes inside the prefix, where the suite looks."""
    profile = prefix / "drive_c" / "users" / USER
    for entry in list(profile.iterdir()):
        if entry.is_symlink():
            entry.unlink()
            entry.mkdir()


def prepare() -> Path:
    """Makes the template prefix unless the one there is current, and gives
    its folder. The suite's workers all call it: the first makes the
    template while the others wait on the lock, then find it current."""
    ROOT.mkdir(parents=True, exist_ok=True)
    with open(ROOT / ".prepare.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return _prepare()


def _prepare() -> Path:
    stamp = TEMPLATE / ".world"
    if stamp.is_file() and stamp.read_text() == _stamp():
        return TEMPLATE
    packs = fetch_runtime()
    shutil.rmtree(TEMPLATE, ignore_errors=True)
    shutil.rmtree(HOME, ignore_errors=True)
    HOME.mkdir(parents=True)
    ROOT.mkdir(parents=True, exist_ok=True)
    wine(TEMPLATE, "wineboot", "-i", env=dict(base_env(TEMPLATE), WINEDLLOVERRIDES=BOOT_OVERRIDES))
    wait_server(TEMPLATE)
    _real_user_folders(TEMPLATE)
    drive_c = TEMPLATE / "drive_c"
    _lay_out_dotnet(drive_c, packs)
    _lay_out_host(drive_c)

    system_env = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager\\Environment"
    path = HOST_FOLDER + ";C:\\windows\\system32;C:\\windows;C:\\windows\\system32\\wbem;" \
                         "C:\\windows\\system32\\WindowsPowershell\\v1.0"
    links = "".join(f'"{name}"={_multi_sz(FONT_LINK)}\n' for name in LINKED_FONTS)
    reg = (
        "Windows Registry Editor Version 5.00\n\n"
        f"[{system_env}]\n"
        f'"PATH"="{reg_string(path)}"\n\n'
        "[HKEY_CURRENT_USER\\Environment]\n"
        f'"DOTNET_ROOT"="{reg_string(DOTNET_ROOT)}"\n'
        '"NO_COLOR"="1"\n'
        '"DOTNET_EnableWriteXorExecute"="0"\n'
        '"DOTNET_CLI_TELEMETRY_OPTOUT"="1"\n'
        '"POWERSHELL_TELEMETRY_OPTOUT"="1"\n'
        '"POWERSHELL_UPDATECHECK"="Off"\n\n'
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\n"
        f"{links}\n"
        # A program that crashes ends, instead of waiting in Wine's debugger.
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\n"
        '"Debugger"=-\n\n'
        "[HKEY_CURRENT_USER\\Software\\Wine\\Debug]\n"
        '"RelayInclude"="user32.MessageBoxW"\n'
    )
    registry_file(ROOT / "world.reg", reg)
    wine(TEMPLATE, "regedit", "/S", ROOT / "world.reg")
    wait_server(TEMPLATE)
    stamp.write_text(_stamp())
    return TEMPLATE


if __name__ == "__main__":
    start = time.monotonic()
    print(prepare(), f"{time.monotonic() - start:.1f} s")
