"""inspect on installers the packer made: what it reports of each part is
what went in (compared with the inputs and with other readers: zipfile, pefile,
hashlib, osslsigncode), for both compressions, signed or not, and for an
installer made before packers recorded their version."""

import hashlib
import lzma
import re
import subprocess

import pytest

from conftest import WORK
from installer_packer import packer_version
from installer_packer.format.file_kinds import dictionary_size
from installer_packer.format.resource_section import RT_RCDATA, WIZARD_PS1
from reading import (DATA, command, located, make_keys, pack, pack_with_wizard, payload_archive, settings, sign,
                     without_packer_record)
from samples import expected_version


@pytest.fixture(scope="module")
def keys():
    return make_keys(WORK / "inspect-keys")


@pytest.mark.parametrize("compression", ["lzma", "zip"])
def test_the_report_gives_back_what_was_packed(tmp_path, apps, compression):
    payload, members = payload_archive(apps["full"])
    config = settings()
    installer = pack(tmp_path, payload, config, compression)
    r = command("inspect", installer, "--json", "--entries")
    assert r.code == 0 and r.stderr == "", r.stderr
    doc = r.document()
    raw = installer.read_bytes()
    assert doc["installer"] == {"file": installer.name, "size": len(raw), "sha256": hashlib.sha256(raw).hexdigest()}
    assert doc["packer"] == {"name": "installer-packer", "version": packer_version.VERSION}
    assert doc["app_json"] == {"valid": True, "problem": None, "settings": config,
                               "size": len((tmp_path / "app.json").read_bytes())}

    p = doc["payload"]
    files = [(n, d) for n, d, _ in members if d is not None]
    assert (p["form"], p["entries"], p["files"], p["folders"], p["size"]) == \
        (compression, len(members), len(files), len(members) - len(files), sum(len(d) for _, d in files))
    assert [(e["name"], e["folder"], e["size"], e["modified"], e["sha256"]) for e in p["listing"]] == [
        (n, d is None, len(d or b""), "%04d-%02d-%02dT%02d:%02d:%02d" % t,
         None if d is None else hashlib.sha256(d).hexdigest()) for n, d, t in members]
    if compression == "zip":
        assert p["stream"] is None and p["carried_size"] == len(payload)
    else:
        s = p["stream"]
        # The native executable in a block of the x86 split of its own, or
        # everything in one block, whichever is smaller.
        chains = [[f["filter"] for f in b["filters"]] for b in s["blocks"]]
        assert chains in ([["x86 split", "lzma2"], ["lzma2"]], [["lzma2"]])
        assert [b["filters"][-1]["dictionary"] for b in s["blocks"]] == \
            [dictionary_size(b["decoded_size"]) for b in s["blocks"]]
        # A split block's first LZMA chunk is its small streams': no lc,
        # lp and pb are told for it.
        assert [tuple(b["filters"][-1].get(k) for k in ("lc", "lp", "pb")) for b in s["blocks"]] == \
            [(None, None, None), (1, 1, 1)][-len(chains):]
        assert s["decoded_size"] == sum(b["decoded_size"] for b in s["blocks"])
        assert s["blocks"][0]["offset"] == 12 and s["check"] == "CRC64"

    assert doc["entry_executable"] == {"name": "bin/Acme.exe", "member": "bin/Acme.exe", "in_payload": True,
                                       "version": {"file_version": "5.6.7.8", "product_version": "5.6.0.0"},
                                       "note": None}
    # The executable's one-colour bitmaps, each smaller as PNG.
    assert [(i["width"], i["height"], i["bits"], i["format"]) for i in doc["icon"]["images"]] == \
        [(16, 16, 32, "png"), (32, 32, 32, "png")]
    from installer_packer.format.app_resources import Executable
    source = Executable(apps["full"], "full").version()
    numbers_file, numbers_product, strings = expected_version(source, config, installer.name)
    assert doc["version"] == {"file_version": ".".join(map(str, numbers_file)),
                              "product_version": ".".join(map(str, numbers_product)), "strings": strings}
    assert doc["signature"] is None and doc["whole"] is True

    text = command("inspect", installer)
    assert text.code == 0
    lines = text.stdout.splitlines()
    assert lines[0] == f"{installer.name}: {len(raw):,} bytes, made by installer-packer {packer_version.VERSION}"
    assert f"entries: {len(members)}, {len(files)} files and {len(members) - len(files)} folders, " in text.stdout
    assert "entry executable: bin/Acme.exe, in the payload, version 5.6.7.8" in lines
    assert "signature: none" in lines
    # One line per entry only when asked for.
    assert not any(line.endswith("data/blob.bin") for line in lines)
    listed = command("inspect", installer, "--entries").stdout.splitlines()
    assert [line for line in listed if line.endswith(" data/blob.bin")][0].split()[3] == \
        hashlib.sha256(dict((n, d) for n, d, _ in members)["data/blob.bin"]).hexdigest()


def test_the_carried_wizard_and_an_entry_without_version(tmp_path, apps):
    payload, _ = payload_archive(apps["bare"], large=10)
    installer = pack(tmp_path, payload, settings())
    doc = command("inspect", installer, "--json").document()
    from conftest import PACKER
    wizard = (PACKER / "installer_packer" / "data" / "wizard.ps1").read_bytes()
    carried = located(installer)[(RT_RCDATA, WIZARD_PS1)]
    stream = installer.read_bytes()[carried.offset:carried.offset + carried.size]
    assert doc["wizard"] == {"size": len(wizard), "sha256": hashlib.sha256(wizard).hexdigest(),
                             "carried": {"form": "lzma", "size": carried.size}, "signature": None,
                             "same_signer_as_installer": None, "note": None}
    # One .xz stream of one LZMA2 block, CRC64-checked as the payload's,
    # that liblzma decodes to the script; much smaller than the script.
    assert lzma.decompress(stream, format=lzma.FORMAT_XZ) == wizard
    assert stream[6:8] == bytes([0, lzma.CHECK_CRC64]) and carried.size < len(wizard) / 2
    header = stream[12:12 + (stream[12] + 1) * 4]
    assert header[1] == 0 and header[2] == lzma.FILTER_LZMA2, "a block of LZMA2 alone, without sizes"
    line = next(x for x in command("inspect", installer).stdout.splitlines() if x.startswith("wizard.ps1: "))
    assert line == f"wizard.ps1: {len(wizard):,} bytes ({carried.size:,} carried, lzma), " \
                   f"sha256 {hashlib.sha256(wizard).hexdigest()}"
    assert doc["entry_executable"]["in_payload"] and doc["entry_executable"]["version"] is None
    assert doc["entry_executable"]["note"] == "it carries no version information"
    assert doc["icon"] is None
    assert doc["payload"]["listing"] is None


def test_an_installer_made_before_the_packer_recorded_itself(tmp_path, apps):
    payload, _ = payload_archive(apps["full"], large=10)
    installer = pack(tmp_path, payload, settings())
    older = without_packer_record(installer, tmp_path / "older.exe")
    assert older.read_bytes() != installer.read_bytes()
    r = command("inspect", older, "--json")
    assert r.code == 0, r.stderr
    doc = r.document()
    assert doc["packer"] is None
    assert doc["payload"] == command("inspect", installer, "--json").document()["payload"]
    assert command("inspect", older).stdout.splitlines()[0].endswith(", packer version not recorded")


def test_an_installer_whose_wizard_is_carried_as_it_is(tmp_path, apps, monkeypatch):
    # As a packer before the wizard was compressed wrote it: the launcher
    # stages such a script as it is carried, and so do inspect and extract.
    from installer_packer.write import pack as packing
    payload, _ = payload_archive(apps["full"], large=10)
    compressed = pack(tmp_path, payload, settings())
    (tmp_path / "plain").mkdir()
    monkeypatch.setattr(packing, "compressed_script", lambda script: script)
    plain = pack_with_wizard(tmp_path / "plain", payload, DATA / "wizard.ps1")
    wizard = (DATA / "wizard.ps1").read_bytes()
    assert located(plain)[(RT_RCDATA, WIZARD_PS1)].size == len(wizard)
    doc = command("inspect", plain, "--json").document()
    assert doc["wizard"]["carried"] == {"form": "plain", "size": len(wizard)}
    assert {k: v for k, v in doc["wizard"].items() if k != "carried"} == \
        {k: v for k, v in command("inspect", compressed, "--json").document()["wizard"].items() if k != "carried"}
    r = command("extract", plain, tmp_path / "out", "--carried", tmp_path / "carried")
    assert r.code == 0, r.stderr
    assert (tmp_path / "carried" / "wizard.ps1").read_bytes() == wizard


def verified_digest(installer):
    """osslsigncode's own computation of the file's digest."""
    p = subprocess.run(["osslsigncode", "verify", "-in", str(installer)], capture_output=True, text=True)
    return re.search(r"Calculated message digest : ([0-9A-F]+)", p.stdout).group(1).lower()


@pytest.mark.parametrize("stamped", [False, True], ids=["signed", "signed-and-time-stamped"])
@pytest.mark.parametrize("compression", ["lzma", "zip"])
def test_a_signature_is_read_and_its_digest_compared(tmp_path, apps, keys, stamped, compression):
    payload, _ = payload_archive(apps["full"], large=1000)
    installer = pack(tmp_path, payload, settings(), compression)
    signed = sign(installer, keys, tmp_path / "signed.exe", stamped)
    r = command("inspect", signed, "--json")
    assert r.code == 0, r.stderr
    s = r.document()["signature"]
    assert (s["subject"], s["issuer"], s["digest_algorithm"], s["digest_matches"]) == \
        ("CN=Throwaway Signer, O=Acme", "CN=Throwaway Signer, O=Acme", "sha256", True)
    assert s["file_digest"] == s["signed_digest"] == verified_digest(signed)
    # The throw-away signer's key is RSA and its certificate is its own
    # issuer, so both values verify with what the signature carries.
    assert (s["value_verified"], s["certificate_verified"]) == (True, True)
    assert s["time_stamp"] == ({"time": "2026-01-01T00:00:00+00:00", "authority": "CN=Throwaway Time Stamps",
                                "value_verified": True} if stamped else None)
    assert "trust store" in s["trust"]
    lines = command("inspect", signed).stdout.splitlines()
    at = next(k for k, line in enumerate(lines) if line.startswith("signature: "))
    assert lines[at].startswith("signature: CN=Throwaway Signer, O=Acme, issued by CN=Throwaway Signer, O=Acme, sha256, ")
    assert lines[at + 1:at + 4] == [
        "  the file's digest matches the signed one",
        "  verified: " + ("the signature and the time-stamp with their certificates' keys" if stamped
                          else "the signature with its certificate's key")
        + "; the signer's certificate with its issuer's, which it carries",
        "  trust not checked: trusting the signer needs Windows' trust store"]
