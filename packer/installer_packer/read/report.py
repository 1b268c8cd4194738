"""inspect: what an installer carries, at a glance or as one JSON document,
and whether it is whole.

The whole stream is decoded and every entry's data are read against their
CRC; any damage ends the reading with a Problem naming it. A carried
app.json that the installer would not accept is reported, not a stop: the
rest is still read, and the caller then exits as for a fault."""

import hashlib
import json
import os
import tempfile
from dataclasses import dataclass
from typing import Optional

from .. import packer_version
from ..format.app_resources import Executable
from ..format.config import KEYS, parse_config
from ..format.payload_entry import path_key
from ..format.resource_section import APP_JSON
from ..format.version_number import dotted
from ..problem import Problem
from ..progress import shown_size
from .carried_script import read_carried_script
from .installer import open_installer
from .payload import read_payload
from .script_signature import read_script_signature

_READ = 1 << 20


@dataclass
class Report:
    """The JSON document (see docs/reading-back.md) and, when the carried
    app.json is not valid, the line saying so."""
    document: dict
    problem: Optional[str] = None


def inspect(path, listing=False):
    """Reads and checks the installer at path; listing: also one record per
    entry with its SHA-256. A Problem when it is no installer the packer
    made or is damaged."""
    installer = open_installer(path)
    name = installer.shown
    record = installer.packer()
    parsed = packer_version.parse_record(record) if record is not None else None
    if record is not None and parsed is None:
        raise Problem(f"{name}: its packer record is damaged")
    app_json = installer.read(installer.carried(APP_JSON))
    settings, config_problem = _settings(app_json, f"{name}: its carried app.json")
    doc = {
        "installer": {"file": installer.path.name, "size": installer.size, "sha256": _file_digest(installer.path)},
        "packer": {"name": parsed[0], "version": parsed[1]} if parsed else None,
        "app_json": {"valid": config_problem is None, "problem": config_problem, "settings": settings,
                     "size": len(app_json)},
        # Filled in once the signatures are held.
        "wizard": None,
    }
    exe = Executable(str(installer.path), name)
    try:
        doc["icon"] = _icon(exe)
        doc["version"] = _version(exe.version(keys=None))
    finally:
        exe.close()
    signature = None
    if installer.signature:
        # The signature's readers (asn1crypto, cryptography) are imported
        # only for a signed installer: a third of the command's start.
        from .signature import read_signature
        signature = read_signature(installer)
    doc["signature"] = _signature(signature)

    # An empty entry names no file, as one that is no text.
    entry = settings.get("entry")
    wanted = entry if isinstance(entry, str) and entry else None
    entry_copy = _EntryCopy(path_key(wanted)) if wanted else None
    visitor = _Visitor(listing, entry_copy)
    try:
        payload = read_payload(installer, visitor.visit)
        doc["payload"] = _payload(payload, visitor, listing)
        doc["entry_executable"] = _entry_executable(wanted, entry_copy, payload)
    finally:
        if entry_copy is not None:
            entry_copy.remove()
    _hold(signature, f"{name}: its signature", "the file")
    # Read once the installer's own signature held, so a wizard changed in
    # a signed installer is told as the installer's damage.
    wizard = read_carried_script(installer)
    wizard_whose = f"{name}: its carried wizard.ps1's signature"
    wizard_signature = read_script_signature(wizard.script, wizard_whose)
    _hold(wizard_signature, wizard_whose, "the script")
    doc["wizard"] = _wizard(wizard, wizard_signature, signature)
    doc["whole"] = True
    return Report(doc, config_problem and f"{name}: its carried app.json is not valid: {config_problem}")


def _hold(signature, whose, what):
    """A Problem when a signature (or None, unsigned) is not whole or its
    digest is not that of what it signs (what: "the file", "the script")."""
    if signature is None:
        return
    if signature.damage:
        raise Problem(f"{whose} is damaged ({signature.damage})")
    if not signature.matches:
        raise Problem(f"{whose}'s digest does not match {what} ({signature.digest_algorithm} signed "
                      f"{signature.signed_digest[:16]}..., {what}'s {signature.file_digest[:16]}...): "
                      "it was changed after it was signed")


def _file_digest(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(_READ), b""):
            digest.update(chunk)
    return digest.hexdigest()


def _settings(raw, where):
    """The four settings as carried (each value as found, None where the
    key is missing) and why the installer would not accept them, or None."""
    carried = {k: None for k in KEYS}
    try:
        found = json.loads(raw.decode("utf-8"))
        if isinstance(found, dict):
            for k in KEYS:
                carried[k] = found.get(k)
    except (UnicodeDecodeError, json.JSONDecodeError):
        pass
    try:
        parse_config(raw, where)
        return carried, None
    except Problem as problem:
        # The message without the place, which the report gives.
        return carried, str(problem)[len(where) + 2:]


def _icon(exe):
    images = exe.icon()
    if not images:
        return None
    return {"images": [{"width": im.width or 256, "height": im.height or 256, "bits": im.bitcount,
                        "format": "png" if im.data.startswith(b"\x89PNG") else "bmp", "size": len(im.data)}
                       for im in images]}


def _version(version):
    if version is None:
        return None
    return {"file_version": dotted(version.file_version), "product_version": dotted(version.product_version),
            "strings": dict(sorted(version.strings.items()))}


def _wizard(wizard, signature, installer_signature):
    """The carried wizard (a CarriedScript): the staged script's size and
    digest, how it is carried, its signature, and whether its signer is the
    installer's (None when the installer is not signed), with a note for a
    packager when it is not."""
    same = None
    note = None
    if installer_signature is not None:
        same = signature is not None and signature.certificate == installer_signature.certificate
        if signature is None:
            note = WIZARD_UNSIGNED
        elif not same:
            note = WIZARD_OTHER_SIGNER
    return {"size": len(wizard.script), "sha256": hashlib.sha256(wizard.script).hexdigest(),
            "carried": {"form": wizard.form, "size": wizard.carried}, "signature": _signature(signature),
            "same_signer_as_installer": same, "note": note}


# What a packager is told when a signed installer's wizard is not signed as
# it is: application control runs an untrusted script in ConstrainedLanguage,
# and AllSigned refuses it, whatever trusts the installer's executable.
WIZARD_UNSIGNED = ("not signed, though the installer is: on a machine under application control or an "
                   "AllSigned policy the installation fails at the wizard")
WIZARD_OTHER_SIGNER = ("signed by another signer than the installer: under application control or an "
                       "AllSigned policy it runs only where that signer is trusted too")


def _signature(s):
    if s is None:
        return None
    from .signature import TRUST
    return {"subject": s.subject, "issuer": s.issuer, "serial": s.serial, "digest_algorithm": s.digest_algorithm,
            "signed_digest": s.signed_digest, "file_digest": s.file_digest, "digest_matches": s.matches,
            "value_verified": s.verified, "certificate_verified": s.certificate_verified,
            "time_stamp": {"time": s.time_stamp[0], "authority": s.time_stamp[1], "value_verified": s.time_stamp[2]}
            if s.time_stamp else None,
            "trust": TRUST}


class _EntryCopy:
    """The entry executable's bytes, copied to a temporary file as they
    pass, so its version can be read without holding it in memory. The
    last entry that lands where the wizard looks for it wins, as in the
    installation."""

    def __init__(self, key):
        self.key = key
        self.path = None
        self.file = None
        self.member = None
        self.pending = None

    def sink(self, entry):
        """A sink for the entry's data when it is the entry executable."""
        if entry.is_folder or path_key(entry.name) != self.key:
            return None
        self.remove()
        fd, self.path = tempfile.mkstemp(prefix="inspect-", suffix=".exe")
        self.file = os.fdopen(fd, "wb")
        self.pending = entry.name
        return self

    def write(self, piece):
        self.file.write(piece)

    def done(self):
        self.file.close()
        self.file = None
        self.member = self.pending

    def remove(self):
        """Lets go of the copy."""
        if self.file is not None:
            self.file.close()
            self.file = None
        if self.path is not None:
            try:
                os.unlink(self.path)
            except OSError:
                pass
            self.path = None
        self.member = None


class _Visitor:
    """Counts the entries and, when asked, digests each one's data."""

    def __init__(self, listing, entry_copy):
        self.listing = listing
        self.entry_copy = entry_copy
        self.digests = {}

    def visit(self, entry):
        sinks = []
        if self.listing and not entry.is_folder:
            digest = hashlib.sha256()
            self.digests[entry.offset] = digest
            sinks.append(digest.update)
        if self.entry_copy is not None:
            copy = self.entry_copy.sink(entry)
            if copy is not None:
                sinks.append(copy)
        if not sinks:
            return None
        return _Fan(sinks)


class _Fan:
    """Hands each piece to every sink: callables, or objects with write()
    and done()."""

    def __init__(self, sinks):
        self.writes = [s if callable(s) else s.write for s in sinks]
        self.dones = [s.done for s in sinks if not callable(s)]

    def write(self, piece):
        for w in self.writes:
            w(piece)

    def done(self):
        for d in self.dones:
            d()


def _payload(payload, visitor, listing):
    files = [e for e in payload.entries if not e.is_folder]
    doc = {"form": payload.form, "carried_size": payload.carried, "stream": None,
           "entries": len(payload.entries), "files": len(files), "folders": len(payload.entries) - len(files),
           "size": sum(e.size for e in files), "listing": None}
    if payload.stream is not None:
        s = payload.stream
        doc["stream"] = {"check": s.check, "decoded_size": s.decoded, "blocks": [
            {"offset": b.offset, "compressed_size": b.compressed, "decoded_size": b.decoded, "filters": b.filters}
            for b in s.blocks]}
    if listing:
        doc["listing"] = [{"name": e.name, "folder": e.is_folder, "size": e.size,
                           "modified": "%04d-%02d-%02dT%02d:%02d:%02d" % e.date_time, "crc32": f"{e.crc:08x}",
                           "sha256": None if e.is_folder else visitor.digests[e.offset].hexdigest()}
                          for e in payload.entries]
    return doc


def _entry_executable(wanted, copy, payload):
    doc = {"name": wanted, "member": None, "in_payload": False, "version": None, "note": None}
    if wanted is None:
        doc["note"] = "the carried app.json names no entry executable"
        return doc
    if copy.member is None or copy.path is None:
        doc["note"] = "the payload holds no such file"
        return doc
    doc.update(member=copy.member, in_payload=True)
    try:
        exe = Executable(copy.path, copy.member)
    except Problem as problem:
        doc["note"] = str(problem)
        return doc
    try:
        if exe.not_pe:
            doc["note"] = "it is not a Windows executable"
            return doc
        try:
            version = exe.version()
        except Problem as problem:
            doc["note"] = str(problem)
            return doc
        if version is None:
            doc["note"] = "it carries no version information"
        else:
            doc["version"] = {"file_version": dotted(version.file_version),
                              "product_version": dotted(version.product_version)}
    finally:
        exe.close()
    return doc


def text(doc):
    """The document as a person reads it: a few lines, and one per entry
    when the listing was asked for."""
    i, packer = doc["installer"], doc["packer"]
    made = f"made by {packer['name']} {packer['version']}" if packer else "packer version not recorded"
    lines = [f"{i['file']}: {i['size']:,} bytes, {made}", f"  sha256 {i['sha256']}"]
    a = doc["app_json"]
    shown = ", ".join(f"{k} {_quoted(v)}" for k, v in a["settings"].items())
    lines.append(f"app.json: {shown}" + ("" if a["valid"] else f" (not valid: {a['problem']})"))
    p = doc["payload"]
    if p["stream"]:
        s = p["stream"]
        lines.append(f"payload: lzma, {p['carried_size']:,} bytes carried, {s['decoded_size']:,} decoded, "
                     f"{len(s['blocks'])} block{'s' if len(s['blocks']) != 1 else ''} ({s['check']} checks)")
        for n, b in enumerate(s["blocks"], 1):
            lines.append(f"  block {n}: {_filters(b['filters'])}, {b['compressed_size']:,} → "
                         f"{b['decoded_size']:,} bytes")
    else:
        lines.append(f"payload: zip, {p['carried_size']:,} bytes carried as they are")
    lines.append(f"entries: {p['entries']:,}, {p['files']:,} files and {p['folders']:,} folders, "
                 f"{shown_size(p['size'])} ({p['size']:,} bytes)")
    for e in p["listing"] or []:
        size = "folder" if e["folder"] else f"{e['size']:,}"
        lines.append(f"  {e['modified'].replace('T', ' ')} {size:>14} {e['sha256'] or '-':64} {e['name']}")
    x = doc["entry_executable"]
    if x["in_payload"]:
        version = f"version {x['version']['file_version']}" if x["version"] else f"no version ({x['note']})"
        lines.append(f"entry executable: {x['member']}, in the payload, {version}")
    else:
        lines.append(f"entry executable: {_quoted(x['name'])}, not in the payload ({x['note']})")
    icon = doc["icon"]
    lines.append("icon: " + (", ".join(f"{im['width']}x{im['height']} {im['bits']}-bit {im['format']}"
                                       for im in icon["images"]) if icon else "none"))
    v = doc["version"]
    if v:
        strings = ", ".join(f"{k} {_quoted(t)}" for k, t in v["strings"].items())
        lines.append(f"version: file {v['file_version']}, product {v['product_version']}; {strings}")
    else:
        lines.append("version: none")
    w = doc["wizard"]
    lines.append(f"wizard.ps1: {w['size']:,} bytes ({w['carried']['size']:,} carried, {w['carried']['form']}), "
                 f"sha256 {w['sha256']}")
    if w["signature"]:
        lines += ["  " + line for line in _signature_lines(w["signature"], "the script's")]
        if w["same_signer_as_installer"]:
            lines.append("  signed by the installer's signer")
    else:
        lines.append("  signature: none")
    if w["note"]:
        lines.append(f"  NOTE: {w['note']}")
    sig = doc["signature"]
    if sig:
        lines += _signature_lines(sig, "the file's")
    else:
        lines.append("signature: none")
    lines.append("whole: the stream decoded, and every entry's data match their CRC" if p["stream"]
                 else "whole: every entry's data match their CRC")
    return "\n".join(lines)


def _signature_lines(sig, whose):
    """A signature in a few lines; whose: what its digest is of ("the
    file's")."""
    stamp = (f"time-stamped {sig['time_stamp']['time']}"
             + (f" by {sig['time_stamp']['authority']}" if sig["time_stamp"]["authority"] else "")
             if sig["time_stamp"] else "no time-stamp")
    return [f"signature: {sig['subject']}, issued by {sig['issuer']}, {sig['digest_algorithm']}, {stamp}",
            f"  {whose} digest {'matches' if sig['digest_matches'] else 'does NOT match'} the signed one",
            f"  {_verified(sig)}",
            f"  trust {sig['trust']}"]


def _verified(sig):
    """What of the signature's values was verified, in words."""
    values = [("the signature", sig["value_verified"])]
    if sig["time_stamp"]:
        values.append(("the time-stamp", sig["time_stamp"]["value_verified"]))
    done = [what for what, verified in values if verified]
    left = [what for what, verified in values if not verified]
    words = []
    if done:
        keys = "its certificate's key" if len(done) == 1 else "their certificates' keys"
        words.append(f"verified: {' and '.join(done)} with {keys}")
    if left:
        words.append(f"not verified: {' and '.join(left)} (a kind of key or signature algorithm not verified here)")
    words.append("the signer's certificate with its issuer's, which it carries" if sig["certificate_verified"]
                 else "the signer's certificate's issuer is not carried (Windows finds it in its store)")
    return "; ".join(words)


def _quoted(value):
    return json.dumps(value, ensure_ascii=False)


def _filters(chain):
    shown = []
    for f in chain:
        if f["filter"] == "lzma2":
            settings = [f"dictionary {_binary_size(f['dictionary'])}"]
            if "lc" in f:
                settings.append(f"lc={f['lc']} lp={f['lp']} pb={f['pb']}")
            shown.append(f"lzma2 ({', '.join(settings)})")
        elif f["filter"] == "x86 split":
            shown.append(f"x86 split (BCJ2's streams: {f['calls'] // 4:,} calls, {f['jumps'] // 4:,} jumps, "
                         f"{f['coder']:,} bytes of decisions)")
        else:
            shown.append(f["filter"])
    return " + ".join(shown)


def _binary_size(n):
    for unit, scale in (("MiB", 1 << 20), ("KiB", 1 << 10)):
        if n >= scale and n % (scale // 2) == 0:
            return f"{n / scale:g} {unit}"
    return f"{n:,} bytes"
