"""The three benchmark applications (bench/apps) packed both ways by the
packer the build assembled: `--compression lzma` and `--compression zip`,
from the same folder and app.json, into build/bench-packed.

Packing the runtime folder with lzma takes minutes, and the packer gives the
same bytes for the same inputs, so an installer is kept and packed again
only when the packer (its modules and its data: the stub, the wizard), the
application's folder or the form changed. What is measured with these
installers is their run, never their packing (bench/packer times that)."""

import hashlib
import os
import subprocess
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "bench" / "apps"))
sys.path.insert(0, str(REPO / "tests" / "launcher-wine"))
import make_apps  # noqa: E402
import pe  # noqa: E402

PACKER = REPO / "build" / "win" / "packer"
OUT = REPO / "build" / "bench-packed"
FORMS = ("lzma", "zip")
ZIP_MAGIC = b"PK"
# The runtime folder took over three minutes with lzma here; a packing that
# has not ended in half an hour never will.
PACK_TIMEOUT = 1800


def _packer_digest():
    h = hashlib.sha256()
    root = PACKER / "installer_packer"
    if not root.is_dir():
        sys.exit(f"no packer at {root}: run `make installer` first")
    for path in sorted(p for p in root.rglob("*") if p.is_file() and "__pycache__" not in p.parts):
        h.update(path.relative_to(root).as_posix().encode() + b"\0")
        h.update(hashlib.sha256(path.read_bytes()).digest())
    return h.hexdigest()


def _key(name, form, config, packer):
    # make_apps writes its stamp when it (re)makes a folder, so the stamp's
    # bytes and time stand for the folder's contents.
    stamp = make_apps.ROOT / f".{name}.stamp"
    return "\n".join([packer, form, config.read_text("utf-8"), stamp.read_text(),
                      str(stamp.stat().st_mtime_ns)]) + "\n"


def pack(name, folder, config, form, packer_digest):
    """The installer of application `name` in `form`, packed unless the one
    kept is current; gives (path, the packer's summary line)."""
    exe = OUT / f"{name}-{form}.exe"
    key_file, summary_file = exe.with_suffix(".key"), exe.with_suffix(".summary")
    key = _key(name, form, config, packer_digest)
    if exe.is_file() and key_file.is_file() and key_file.read_text() == key and summary_file.is_file():
        return exe, summary_file.read_text().strip()
    OUT.mkdir(parents=True, exist_ok=True)
    key_file.unlink(missing_ok=True)
    exe.unlink(missing_ok=True)
    print(f"packing {name} with --compression {form} ...", flush=True)
    env = dict(os.environ, PYTHONPATH=str(PACKER), PYTHONDONTWRITEBYTECODE="1")
    # Standard error passes through: the packer's progress lines, and its
    # refusal should it refuse.
    done = subprocess.run([sys.executable, "-m", "installer_packer", "--app-json", str(config),
                           "--payload", str(folder), "--compression", form, "-o", str(exe)],
                          env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True, timeout=PACK_TIMEOUT)
    if done.returncode != 0 or not exe.is_file():
        sys.exit(f"packing {name} ({form}) failed, exit {done.returncode}:\n{done.stdout}")
    lines = done.stdout.strip().splitlines()
    summary = lines[-1] if lines else ""
    summary_file.write_text(summary + "\n")
    key_file.write_text(key)
    return exe, summary


def payload(exe):
    """The installer's carried archive resource, as it is carried."""
    return pe.carried(Path(exe).read_bytes())["payload.zip"]


def installers(names=None):
    """{application name: {"folder", "config", "lzma", "zip", "summary":
    {form: line}}} for the applications named (default: all), each packed
    both ways, and each installer's carried archive checked to be in the
    form asked for."""
    packer_digest = _packer_digest()
    apps = {}
    for name, (folder, config) in make_apps.make_apps().items():
        if names is not None and name not in names:
            continue
        app = {"folder": Path(folder), "config": Path(config), "summary": {}}
        for form in FORMS:
            exe, summary = pack(name, folder, config, form, packer_digest)
            magic = pe.XZ_MAGIC if form == "lzma" else ZIP_MAGIC
            if not payload(exe).startswith(magic):
                sys.exit(f"{exe}: packed with --compression {form}, but its archive does not start with {magic!r}")
            app[form], app["summary"][form] = exe, summary
        apps[name] = app
    return apps


if __name__ == "__main__":
    for name, app in installers().items():
        for form in FORMS:
            print(f"{name} {form}: {app[form]}  {app['summary'][form]}")
