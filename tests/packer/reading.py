"""Installers for the reading side's tests, made by the packer itself from
payloads the tests choose, and the command's inspect and extract run on
them.

Where a test needs an installer the packer would refuse to make (a payload
whose names climb out, an installer made before packers recorded their
version), it is made with the packer's own modules, in this process, with
just that check or that resource left out."""

import io
import json
import os
import random
import shutil
import subprocess
import zipfile
from dataclasses import dataclass
from pathlib import Path

from conftest import PACKER, pack_command

# Times with odd and even seconds, the earliest ZIP can hold, a late one.
TIMES = [(2026, 2, 3, 4, 5, 6), (1999, 12, 31, 23, 59, 58), (1980, 1, 1, 0, 0, 0), (2107, 12, 31, 23, 59, 58)]
DATA = PACKER / "installer_packer" / "data"


def settings(entry="bin/Acme.exe", app="Acme"):
    return {"app": app, "entry": entry, "title": f"{app} 安装向导", "shortcut": f"{app} 快捷方式"}


def app_json_bytes(config):
    return (json.dumps(config, ensure_ascii=False, separators=(",", ":")) + "\r\n").encode()


def payload_archive(exe, large=200_000, seed=7):
    """A payload as an application ships it, as ZIP bytes, and its members:
    the entry executable in a folder, text under Chinese names, a folder
    entry with nothing in it, an empty file, incompressible data, each with
    a time of its own."""
    rng = random.Random(seed)
    members = [
        ("bin/", None, TIMES[0]),
        ("bin/Acme.exe", exe, TIMES[0]),
        ("文档/说明.txt", "说明\r\n".encode() * 300, TIMES[1]),
        ("文档/深/层/笔记.md", b"# notes\n" * 50, TIMES[2]),
        ("空/", None, TIMES[3]),
        ("empty.txt", b"", TIMES[1]),
        ("data/blob.bin", bytes(rng.getrandbits(8) for _ in range(large)), TIMES[0]),
    ]
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, when in members:
            info = zipfile.ZipInfo(name, when)
            info.external_attr = 0x10 if data is None else 0x20
            z.writestr(info, data or b"")
    return out.getvalue(), members


def pack(tmp_path, payload, config, compression="lzma", name="Acme-setup.exe", extra=(), in_process=False):
    """Packs with the command, or in this process where a test has changed
    the packer's settings; payload: ZIP bytes or a folder. Gives the
    installer's path."""
    if isinstance(payload, (bytes, bytearray)):
        path = tmp_path / "payload.zip"
        path.write_bytes(payload)
    else:
        path = payload
    (tmp_path / "app.json").write_bytes(app_json_bytes(config))
    out = tmp_path / name
    if in_process:
        from installer_packer.write.pack import Inputs, pack as pack_inputs
        assert not extra, "options are for the command"
        pack_inputs(Inputs(config=config, app_json=app_json_bytes(config), payload=path, output=out,
                           compression=compression, stub=DATA / "stub.exe", wizard=DATA / "wizard.ps1",
                           manifest=DATA / "installer.manifest"))
        return out
    p = pack_command("--app-json", tmp_path / "app.json", "--payload", path, "--compression", compression,
                     "-o", out, *extra)
    assert p.returncode == 0, p.stderr
    return out


def pack_unchecked(tmp_path, members, compression, monkeypatch, name="Acme-setup.exe"):
    """Packs, in this process, an archive of members (name, bytes) with the
    payload checks left out, as a packer without them would have."""
    from installer_packer.format import payload_entry
    from installer_packer.write.pack import Inputs, pack as pack_inputs
    monkeypatch.setattr(payload_entry, "check_entries", lambda *args: None)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for member, data in members:
            z.writestr(zipfile.ZipInfo(member, TIMES[0]), data)
    payload = tmp_path / "unchecked.zip"
    payload.write_bytes(out.getvalue())
    config = settings(entry="Acme.exe")
    output = tmp_path / name
    pack_inputs(Inputs(config=config, app_json=app_json_bytes(config), payload=payload, output=output,
                       compression=compression, stub=DATA / "stub.exe", wizard=DATA / "wizard.ps1",
                       manifest=DATA / "installer.manifest"))
    return output


def pack_with_wizard(tmp_path, payload, wizard, name="Acme-setup.exe"):
    """Packs, in this process and unsigned, an installer that carries
    another wizard (a file) than the packer's own: one signed by someone
    else, or changed after it was signed."""
    from installer_packer.write.pack import Inputs, pack as pack_inputs
    path = tmp_path / "payload.zip"
    path.write_bytes(payload)
    config = settings()
    output = tmp_path / name
    pack_inputs(Inputs(config=config, app_json=app_json_bytes(config), payload=path, output=output,
                       stub=DATA / "stub.exe", wizard=wizard, manifest=DATA / "installer.manifest"))
    return output


def without_packer_record(installer, output):
    """The installer as a packer that recorded no version wrote it: its
    resources laid out again by the packer's own writer without the record."""
    from installer_packer.write.pe_image import Stub
    from installer_packer.read.installer import open_installer
    from installer_packer.format.resource_section import PACKER_TYPE, PAYLOAD_ZIP, RT_RCDATA, Resource
    opened = open_installer(installer)
    located = sorted(opened.resources.values(), key=lambda r: r.offset)
    payload = output.with_suffix(".payload")
    payload.write_bytes(opened.read(opened.carried(PAYLOAD_ZIP)))
    resources = [Resource.of_bytes(r.type, r.name, opened.read(r)) for r in located
                 if r.type != PACKER_TYPE and (r.type, r.name) != (RT_RCDATA, PAYLOAD_ZIP)]
    resources.append(Resource.of_file(RT_RCDATA, PAYLOAD_ZIP, payload, payload.stat().st_size))
    with open(output, "wb") as out:
        Stub.read(DATA / "stub.exe").write(out, resources)
    payload.unlink()
    return output


def located(installer):
    """The installer's resources by (type, name): where their bytes lie."""
    from installer_packer.read.installer import open_installer
    return open_installer(installer).resources


@dataclass
class Run:
    code: int
    stdout: str
    stderr: str

    def document(self):
        return json.loads(self.stdout)

    @property
    def error(self):
        """The one line of a refusal, checked to be one line."""
        lines = self.stderr.splitlines()
        assert len(lines) == 1 and lines[0].startswith("error: "), self.stderr
        assert "Traceback" not in self.stderr
        return lines[0]


def command(*args, **kwargs):
    p = pack_command(*args, **kwargs)
    return Run(p.returncode, p.stdout, p.stderr)


def changed(path, offset, xor=0x55, into=None):
    """A copy of the file with one byte flipped (into another file)."""
    data = bytearray(Path(path).read_bytes())
    data[offset] ^= xor
    into = into or Path(path).with_name(f"flipped-{offset}.exe")
    into.write_bytes(data)
    return into


def cut(path, size, into=None):
    into = into or Path(path).with_name(f"cut-{size}.exe")
    into.write_bytes(Path(path).read_bytes()[:size])
    return into


def tree_of(root):
    """Every folder and file under root: relative path -> bytes (None for a
    folder)."""
    out = {}
    for folder, folders, files in os.walk(root):
        rel = Path(folder).relative_to(root)
        for f in folders:
            out[(rel / f).as_posix()] = None
        for f in files:
            out[(rel / f).as_posix()] = (Path(folder) / f).read_bytes()
    return out


def sign(installer, keys, output, stamped=False):
    """The installer (or a .ps1 script: osslsigncode goes by the name)
    signed by osslsigncode with the throw-away keys, time-stamped by its
    built-in authority when asked."""
    args = ["osslsigncode", "sign", "-certs", keys / "signer.pem", "-key", keys / "signer.key", "-h", "sha256"]
    if stamped:
        args += ["-TSA-certs", keys / "tsa.pem", "-TSA-key", keys / "tsa.key", "-TSA-time", "1767225600"]
    p = subprocess.run([*map(str, args), "-in", str(installer), "-out", str(output)], capture_output=True, text=True)
    assert p.returncode == 0, p.stdout + p.stderr
    return output


def make_keys(folder, signer="/CN=Throwaway Signer/O=Acme"):
    """A throw-away signer (of that name) and time-stamp authority."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)

    def openssl(*args):
        p = subprocess.run(["openssl", *args], cwd=folder, capture_output=True, text=True)
        assert p.returncode == 0, p.stderr

    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "signer.key", "-out", "signer.pem",
            "-subj", signer, "-days", "2")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "tsa.key", "-out", "tsa.pem",
            "-subj", "/CN=Throwaway Time Stamps", "-days", "2",
            "-addext", "extendedKeyUsage=critical,timeStamping")
    return folder


def zip_member_at_name(installer, name, inside=0):
    """The file offset of a zip-form installer's entry: its local header,
    or `inside` bytes into its data."""
    from installer_packer.format.resource_section import PAYLOAD_ZIP, RT_RCDATA
    r = located(installer)[(RT_RCDATA, PAYLOAD_ZIP)]
    blob = Path(installer).read_bytes()[r.offset:r.offset + r.size]
    info = zipfile.ZipFile(io.BytesIO(blob)).getinfo(name)
    header = 30 + len(info.filename.encode()) + len(info.extra) if inside else 0
    return r.offset + info.header_offset + header + inside
