"""Packing: a copy of the launcher stub with the three carried files, the
icon and the version information written into its resources, checked,
signed when asked, and put under its name only when it is finished."""

import os
import tempfile
import zipfile
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

from .. import packer_version
from ..format.app_resources import Executable
from ..format.icon_images import as_png, group_resource, read_ico
from ..format.payload_entry import read_archive
from ..format.resource_section import (APP_JSON, PACKER_NAME, PACKER_TYPE, PAYLOAD_ZIP, RT_GROUP_ICON, RT_ICON,
                                       RT_MANIFEST, RT_RCDATA, RT_VERSION, WIZARD_PS1, Resource)
from ..format.version_number import dotted, parse_version
from ..problem import Problem, read_input
from ..progress import shown_size
from .folder_zip import zip_folder
from .pe_image import IMAGE_LIMIT, Stub
from .script_stream import compressed_script
from .signing import Signer
from .solid_payload import archive_entries, compress, folder_entries, write_stored
from .version_info import VersionBlock

DATA = Path(__file__).resolve().parent.parent / "data"


@dataclass
class Inputs:
    """Everything one installer is made of. config: the four checked
    settings; app_json: the bytes the installer carries for them; payload: a
    ZIP file or a folder to zip; icon: an .ico file or None; version: the
    version setting's text or None; compression: "lzma" (the files as one
    .xz stream of a stored archive) or "zip" (the archive as it is)."""
    config: dict
    app_json: bytes
    payload: Path
    output: Path
    icon: Optional[str] = None
    version: Optional[str] = None
    compression: str = "lzma"
    signer: Signer = Signer()
    stub: Path = DATA / "stub.exe"
    wizard: Path = DATA / "wizard.ps1"
    manifest: Path = DATA / "installer.manifest"


def pack(inputs):
    """Writes the installer to inputs.output and returns the summary line.
    A Problem when an input is refused; then nothing is left under the
    output's name, not even an installer made earlier from other inputs."""
    output = Path(inputs.output)
    temporaries = []
    try:
        try:
            return _pack(inputs, output, temporaries)
        except OSError as e:
            # A full disk or a folder that cannot be written, met on the way.
            raise Problem(f"{e.filename or output}: {e.strerror}")
    except Problem:
        if output.exists() and not output.is_dir():
            output.unlink()
        raise
    finally:
        for t in temporaries:
            try:
                os.unlink(t)
            except FileNotFoundError:
                pass


def _temporary(folder, temporaries, suffix):
    """A new empty file in folder, noted in temporaries, which pack removes
    on every way out; in the output's folder, so the last rename stays on
    one file system."""
    fd, name = tempfile.mkstemp(prefix=".packing-", suffix=suffix, dir=folder)
    os.close(fd)
    temporaries.append(name)
    return name


def _pack(inputs, output, temporaries):
    name = output.name
    if output.is_dir():
        raise Problem(f"{output}: is a folder; name the installer's file")
    folder = output.parent
    if not folder.is_dir():
        raise Problem(f"{output}: the folder {folder} does not exist")
    stub = Stub.read(inputs.stub)
    if inputs.signer.wanted:
        try:
            inputs.signer.ready()
        except Problem as problem:
            raise Problem(f"{name} not signed: {problem}")
    version_setting = parse_version(inputs.version) if inputs.version else None
    icon = read_ico(inputs.icon) if inputs.icon else None
    wizard = (_signed_wizard(inputs, name, folder, temporaries) if inputs.signer.wanted
              else read_input(inputs.wizard))
    # Compressed once signed: the launcher stages the script it decodes,
    # whose signature block PowerShell checks.
    carried_wizard = compressed_script(wizard)
    fixed = [Resource.of_bytes(RT_MANIFEST, 1, read_input(inputs.manifest)),
             Resource.of_bytes(RT_RCDATA, APP_JSON, inputs.app_json),
             Resource.of_bytes(RT_RCDATA, WIZARD_PS1, carried_wizard),
             Resource.of_bytes(PACKER_TYPE, PACKER_NAME, packer_version.record())]

    payload = Path(inputs.payload)
    if payload.is_dir() and _inside(output, payload):
        # The folder is zipped while the installer and its temporary files
        # are written: they would land in the archive.
        raise Problem(f"{output}: lies in the payload folder {payload}; write the installer outside it")
    if not payload.exists():
        raise Problem(f"{payload}: does not exist")
    entry_copy = _temporary(folder, temporaries, ".entry")
    if inputs.compression == "zip":
        where, carried, archive = _zip_payload(payload, stub, fixed, entry_copy, inputs.config, folder, temporaries)
    else:
        where, stored, runs, archive = _stored_payload(payload, entry_copy, inputs.config, folder, temporaries)
    exe_where = f"{archive.member} in {where}"
    exe = Executable(entry_copy, exe_where)
    try:
        icon, block, clauses = _icon_and_version(inputs, name, icon, version_setting, exe, exe_where)
    finally:
        exe.close()
    resources = list(fixed)
    if icon:
        # The application's own executable in the payload keeps its icon as
        # it is; only the installer's copy is compressed.
        icon = [as_png(im) for im in icon]
        resources += [Resource.of_bytes(RT_ICON, n, im.data) for n, im in enumerate(icon, 1)]
        resources.append(Resource.of_bytes(RT_GROUP_ICON, 1, group_resource(icon)))
    resources.append(Resource.of_bytes(RT_VERSION, 1, block.resource()))
    if inputs.compression == "lzma":
        # Last of the steps that read the payload, as it takes the longest:
        # everything that can be refused has been checked by now.
        carried = _temporary(folder, temporaries, ".xz")
        with open(carried, "wb") as out:
            compress(stored, runs, out, lambda suffix: _temporary(folder, temporaries, suffix))
    size = os.path.getsize(carried)
    _check_size(stub, resources, size, where, inputs.compression)
    resources.append(Resource.of_file(RT_RCDATA, PAYLOAD_ZIP, carried, size))
    clauses.insert(0, f"payload {shown_size(archive.files_size)} → {shown_size(size)}, {inputs.compression}")
    clauses.insert(1, f"wizard {shown_size(len(wizard))} → {shown_size(len(carried_wizard))}")

    unsigned = _temporary(folder, temporaries, ".exe")
    with open(unsigned, "wb") as out:
        image = stub.write(out, resources)
    assert image <= IMAGE_LIMIT
    finished = unsigned
    if inputs.signer.wanted:
        finished = _temporary(folder, temporaries, ".exe")
        os.unlink(finished)
        try:
            clauses.append(inputs.signer.sign(unsigned, finished))
        except Problem as problem:
            raise Problem(f"{name} not signed: {problem}")
    else:
        clauses.append("not signed")
    # The temporary file was made private; the installer gets the mode a
    # new file of the user's gets.
    mask = os.umask(0)
    os.umask(mask)
    os.chmod(finished, 0o666 & ~mask)
    os.replace(finished, output)
    return f"{name}: {os.path.getsize(output):,} bytes, {archive.entries} entries; " + "; ".join(clauses)


def _signed_wizard(inputs, name, folder, temporaries):
    """The wizard's bytes signed with the installer's signer, so that
    PowerShell runs it as a trusted script wherever the installer's signer
    is trusted. Signed first, before the payload is read, so a key that
    cannot sign stops packing at once."""
    signed = _temporary(folder, temporaries, ".ps1")
    os.unlink(signed)
    try:
        inputs.signer.sign_script(inputs.wizard, signed)
    except Problem as problem:
        raise Problem(f"{name} not signed: {problem}")
    return read_input(signed)


def _folder_where(payload):
    """How messages and the summary name a folder payload."""
    return f"{payload.name or payload}/ (zipped)"


@contextmanager
def _reading_folder(payload):
    """Turns what reading the folder payload's names and files meets into
    the Problem that names it."""
    try:
        yield
    except UnicodeEncodeError:
        raise Problem(f"{payload}: holds a file name that is not valid Unicode")
    except OSError as e:
        raise Problem(f"{e.filename or payload}: cannot be read: {e.strerror}")


def _zip_payload(payload, stub, fixed, entry_copy, config, folder, temporaries):
    """--compression zip: the archive as it is, or the folder zipped. Gives
    how messages name it, the file carried and the checked Archive."""
    if payload.is_dir():
        zipped = _temporary(folder, temporaries, ".zip")
        with _reading_folder(payload):
            zip_folder(payload, zipped)
        where = _folder_where(payload)
        archive_path = zipped
    else:
        where = payload.name
        archive_path = payload
    # Checked before the archive is read, and again once the icon and the
    # version, which take a little of the room, are known.
    _check_size(stub, fixed, os.path.getsize(archive_path), where, "zip")
    return where, archive_path, read_archive(archive_path, config, where, entry_copy)


def _stored_payload(payload, entry_copy, config, folder, temporaries):
    """--compression lzma, before compressing: the folder's files or the
    archive's entries as a stored archive, checked. Gives how messages name
    the payload, the stored archive's file, its runs of kinds and the
    checked Archive."""
    stored = _temporary(folder, temporaries, ".zip")
    if payload.is_dir():
        where = _folder_where(payload)
        with _reading_folder(payload):
            try:
                with open(stored, "wb") as out:
                    runs = write_stored(folder_entries(payload), out)
            except Problem as problem:
                raise Problem(f"{where}: {problem}")
        archive = read_archive(stored, config, where, entry_copy)
    else:
        where = payload.name
        # The archive is checked as it is, so that both settings refuse the
        # same archives with the same words; then its entries are written
        # again, stored.
        archive = read_archive(payload, config, where, entry_copy)
        with zipfile.ZipFile(payload) as source, open(stored, "wb") as out:
            runs = write_stored(archive_entries(source), out, source.comment)
    return where, stored, runs, archive


def _icon_and_version(inputs, name, icon, version_setting, exe, exe_where):
    """The icon images (or None), the VersionBlock, and the summary's
    clauses saying where each came from or why the installer has none."""
    clauses = []
    if icon:
        clauses.append(f"icon from --icon {inputs.icon}")
    else:
        icon = exe.icon()
        if icon:
            clauses.append(f"icon from {exe_where}")
        else:
            clauses.append(f"no icon: {exe.not_pe or exe_where + ' has none'} (--icon gives one)")
    app_version = exe.version()
    block = VersionBlock(inputs.config, name, app_version, version_setting)
    if version_setting:
        clauses.append(f"version {dotted(version_setting)} from --installer-version")
    elif app_version:
        clauses.append(f"version {dotted(app_version.file_version)} from {exe_where}")
    else:
        clauses.append(f"no version: {exe.not_pe or exe_where + ' carries no version information'}"
                       " (--installer-version gives one)")
    return icon, block, clauses


def _check_size(stub, resources, size, where, compression):
    """A Problem when a payload of `size` bytes (compressed as the setting
    `compression` says) does not fit beside the resources in an image
    Windows starts."""
    largest = stub.largest_payload(resources)
    if size > largest:
        what = "is" if compression == "zip" else "compressed is"
        raise Problem(f"{where}: {what} {size:,} bytes; an installer carries at most {largest:,} "
                      "(Windows does not start an executable image of 2 GiB or more)")


def _inside(path, folder):
    """Whether path lies somewhere under folder."""
    path, folder = Path(path).resolve(), Path(folder).resolve()
    return folder == path or folder in path.parents


