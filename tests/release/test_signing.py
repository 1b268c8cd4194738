"""Authenticode signing through `make SIGN_CERT=... SIGN_KEY=...`, with a
throw-away certificate authority, checked by osslsigncode, and the signed
installer run under Wine with the stand-in host."""

import os
import re
import shutil
import struct
import subprocess
import sys

import pytest

from conftest import REPO, SETUP, WHEEL, WORK, build_env, launcher_wine, pe, run

sys.path.insert(0, str(REPO / "packer"))

KEYS = WORK / "keys dir"
SHIM = WORK / "shim"
# Made to break any shell or command line it passes through.
PASSWORD = 'Thr0w "away" $HOME `id` \\ p@ss'

SIGNER_EXTENSIONS = """\
[req]
distinguished_name = dn
[dn]
[throwaway_ca]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[throwaway_signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
"""

# Records osslsigncode's arguments and what the password argument is, then
# runs the real one.
SHIM_SCRIPT = """#!/bin/bash
{ printf 'argv'; printf ' [%s]' "$@"; printf '\\n'; } >> "$OSSLSIGNCODE_LOG"
prev=
for a in "$@"; do
  [ "$prev" = -readpass ] && printf 'readpass %s\\n' "$(stat -L -c %F -- "$a")" >> "$OSSLSIGNCODE_LOG"
  prev=$a
done
exec /usr/bin/osslsigncode "$@"
"""


def openssl(*args):
    env = dict(os.environ, THROWAWAY_PASSWORD=PASSWORD)
    p = subprocess.run(["openssl", *args], cwd=KEYS, env=env, capture_output=True, text=True)
    assert p.returncode == 0, p.stderr


@pytest.fixture(scope="session")
def keys():
    shutil.rmtree(KEYS, ignore_errors=True)
    KEYS.mkdir(parents=True)
    (KEYS / "ext.cnf").write_text(SIGNER_EXTENSIONS)
    conf = ["-config", "ext.cnf"]
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-subj", "/CN=Throwaway Test CA", "-days", "2", *conf, "-extensions", "throwaway_ca")
    openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", "signer.key", "-out", "signer.csr",
            "-subj", "/CN=Throwaway Test Signer", *conf)
    openssl("x509", "-req", "-in", "signer.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "signer.pem", "-days", "2", "-extfile", "ext.cnf", "-extensions", "throwaway_signer")
    openssl("pkey", "-in", "signer.key", "-aes256", "-passout", "env:THROWAWAY_PASSWORD", "-out", "signer-enc.key")
    openssl("pkcs12", "-export", "-in", "signer.pem", "-inkey", "signer.key", "-certfile", "ca.pem",
            "-out", "signer.p12", "-passout", "env:THROWAWAY_PASSWORD")
    openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", "other.key")
    (KEYS / "junk.pem").write_text("not a certificate\n")
    return KEYS


def material(case, *names):
    """Per-case copies of key files, so that every case is its own command
    for the build and really runs the packing. A name that does not
    exist among the keys stays missing."""
    folder = KEYS / case
    folder.mkdir(exist_ok=True)
    paths = []
    for name in names:
        if not name:
            paths.append("")
            continue
        if (KEYS / name).exists():
            shutil.copy(KEYS / name, folder / name)
        paths.append(str(folder / name))
    return paths


class Signer:
    """`make installer` in the tree built with make, with signing settings."""

    def __init__(self, tree):
        self.tree = tree
        self.dist = tree.installer
        SHIM.mkdir(parents=True, exist_ok=True)
        shim = SHIM / "osslsigncode"
        shim.write_text(SHIM_SCRIPT)
        shim.chmod(0o755)
        self.done = {}

    def make(self, case, cert="", key="", url="", password=None):
        log = SHIM / f"{case}.log"
        log.unlink(missing_ok=True)
        env = build_env("UTC0")
        env.update(PATH=f"{SHIM}:{env['PATH']}", OSSLSIGNCODE_LOG=str(log))
        if password is not None:
            env["SIGN_KEY_PASSWORD"] = password
        p = run(["make", "installer", f"SIGN_CERT={cert}", f"SIGN_KEY={key}", f"SIGN_TIMESTAMP_URL={url}"],
                self.tree.source, env)
        calls = log.read_text() if log.exists() else ""
        return p, calls

    def signed(self, case, cert, key, password):
        """Builds a signed installer once per case and keeps a copy of it."""
        if case not in self.done:
            c, k = material(case, cert, key)
            p, calls = self.make(case, c, k, password=password)
            assert p.returncode == 0, p.stdout
            copy = WORK / "signed" / f"{case}-{SETUP}"
            copy.parent.mkdir(exist_ok=True)
            shutil.copy(self.dist, copy)
            self.done[case] = (p.stdout, calls, copy)
        return self.done[case]


@pytest.fixture(scope="session")
def signer(builds, keys):
    return Signer(builds["b"])


def verify(exe):
    return subprocess.run(["osslsigncode", "verify", "-CAfile", str(KEYS / "ca.pem"), "-in", str(exe)],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True)


def unsigned_view(raw: bytes) -> bytes:
    """The bytes a signature covers, plus its own two header fields zeroed:
    the checksum and the certificate table's directory entry. For an
    unsigned file that is the whole file."""
    opt = struct.unpack_from("<I", raw, 0x3C)[0] + 24
    table, _ = struct.unpack_from("<II", raw, opt + 112 + 8 * 4)
    view = bytearray(raw[:table] if table else raw)
    view[opt + 64:opt + 68] = bytes(4)
    view[opt + 144:opt + 152] = bytes(8)
    return bytes(view)


def carried_wizard(exe):
    """The wizard as the installer carries it: one .xz stream."""
    carried = pe.carried(exe.read_bytes())["wizard.ps1"]
    assert carried.startswith(pe.XZ_MAGIC), "the wizard is not carried compressed"
    return carried


def staged_wizard(exe):
    """The wizard as the launcher stages it: the script its stream decodes to."""
    return pe.staged(carried_wizard(exe))


def carrying(build, wizard, into):
    """The build's unsigned installer laid out again by the packer's own
    writer, on the build's stub, with another wizard (bytes) in place of
    the one it carries: what a signed installer is but for its
    signature."""
    from installer_packer.format.resource_section import PAYLOAD_ZIP, RT_RCDATA, WIZARD_PS1, Resource
    from installer_packer.read.installer import open_installer
    from installer_packer.write.pe_image import Stub
    opened = open_installer(build.installer)
    located = sorted(opened.resources.values(), key=lambda r: r.offset)
    payload = into.with_suffix(".payload")
    payload.write_bytes(opened.read(opened.carried(PAYLOAD_ZIP)))
    resources = [Resource.of_bytes(r.type, r.name, wizard if (r.type, r.name) == (RT_RCDATA, WIZARD_PS1)
                                   else opened.read(r))
                 for r in located if (r.type, r.name) != (RT_RCDATA, PAYLOAD_ZIP)]
    resources.append(Resource.of_file(RT_RCDATA, PAYLOAD_ZIP, payload, payload.stat().st_size))
    with open(into, "wb") as out:
        Stub.read(build.build / "installer-stub.exe").write(out, resources)
    payload.unlink()
    return into.read_bytes()


def signed_alike(exe, unsigned, tmp):
    """Checks that the signed installer exe is the unsigned build's
    installer with its wizard signed (by the same signer, over exactly the
    wizard's bytes) and nothing else changed but the signature."""
    wizard = staged_wizard(exe)
    own = (REPO / "assets" / "wizard.ps1").read_bytes()
    assert wizard.startswith(own + b"\r\n# SIG # Begin signature block\r\n"), "the wizard is not signed as a script"
    staged = tmp / "wizard.ps1"
    staged.write_bytes(wizard)
    check = verify(staged)
    assert check.returncode == 0 and "Signature verification: ok" in check.stdout, check.stdout + check.stderr
    subjects = [re.findall(r"Subject: (.*)", verify(f).stdout)[0] for f in (staged, exe)]
    assert subjects[0] == subjects[1] == "/CN=Throwaway Test Signer", subjects
    # Compressed once signed, as the packer compresses any wizard.
    assert unsigned_view(exe.read_bytes()) == unsigned_view(carrying(unsigned, carried_wizard(exe),
                                                                     tmp / "expected.exe")), \
        "signing changed more than the wizard and the signature"


def signing_lines(output):
    """The summary's clause on signing, and every other line that speaks of it."""
    out = []
    for line in output.splitlines():
        if line.startswith(f"{SETUP}: "):
            out += [c for c in line.split("; ") if re.search(r"\bsigned\b", c)]
        elif re.search(r"\bsigned\b", line):
            out.append(line)
    return out


def test_unsigned_build_says_so_in_one_line(builds):
    for tree in builds.values():
        assert signing_lines(tree.output) == ["not signed"]
        assert pe.PE(tree.installer.read_bytes()).dirs[4] == (0, 0), "the unsigned installer has a certificate table"


SIGNED = [
    # id, SIGN_CERT, SIGN_KEY, SIGN_KEY_PASSWORD
    ("pem", "signer.pem", "signer.key", None),
    ("pem-encrypted-key", "signer.pem", "signer-enc.key", PASSWORD),
    ("pkcs12", "signer.p12", "signer.p12", PASSWORD),
    ("pkcs12-as-the-key-only", "", "signer.p12", PASSWORD),
]


@pytest.mark.parametrize("cert,key,password", [s[1:] for s in SIGNED], ids=[s[0] for s in SIGNED])
def test_signed_build_verifies(signer, builds, request, tmp_path, cert, key, password):
    case = request.node.callspec.id
    output, calls, exe = signer.signed(case, cert, key, password)
    lines = signing_lines(output)
    assert len(lines) == 1 and lines[0].startswith("signed with") and "its wizard.ps1 too" in lines[0], output
    check = verify(exe)
    assert check.returncode == 0 and "Signature verification: ok" in check.stdout, check.stdout + check.stderr
    signed_alike(exe, builds["a"], tmp_path)
    assert PASSWORD not in output
    # Two signings, the wizard's and the installer's, each with its own pipe.
    assert len([c for c in calls.splitlines() if c.startswith("argv")]) == 2, calls
    assert PASSWORD not in calls, "the password was on osslsigncode's command line"
    if password:
        assert calls.splitlines().count("readpass fifo") == 2, f"the password did not come through a pipe:\n{calls}"


@pytest.mark.parametrize("cert,key,password", [s[1:] for s in SIGNED if s[0] in ("pem", "pkcs12")],
                         ids=["pem", "pkcs12"])
def test_the_installed_command_signs_as_make_does(signer, builds, command, tmp_path, cert, key, password):
    case = {s[1:3]: s[0] for s in SIGNED}[(cert, key)]
    made = signer.signed(case, cert, key, password)[2]
    tree = builds["b"]
    # The signer's shim, first on PATH, records the calls; then the command's
    # environment, then the system's programs, where osslsigncode is.
    env = {"PATH": f"{SHIM}:{command.parent}:/usr/bin", "OSSLSIGNCODE_LOG": str(tmp_path / "calls.log")}
    if password:
        env["SIGN_KEY_PASSWORD"] = password
    signing = [x for option, name in (("--sign-cert", cert), ("--sign-key", key)) if name
               for x in (option, str(KEYS / name))]
    p = subprocess.run([str(command), "--app-json", str(tree.source / "assets" / "app.json"),
                        "--payload", str(tree.sample / "payload.zip"), *signing], cwd=tmp_path, env=env,
                       capture_output=True, text=True)
    assert p.returncode == 0, p.stderr
    assert signing_lines(p.stdout)[0].startswith("signed with"), p.stdout
    exe = tmp_path / SETUP
    check = verify(exe)
    assert check.returncode == 0 and "Signature verification: ok" in check.stdout, check.stdout + check.stderr
    signed_alike(exe, builds["a"], tmp_path)
    # Without a time-stamp the same inputs give the same bytes, signed
    # later, elsewhere, by the other way in.
    assert exe.read_bytes() == made.read_bytes(), "signing the same inputs gave other bytes"
    calls = (tmp_path / "calls.log").read_text()
    assert PASSWORD not in p.stdout + p.stderr and PASSWORD not in calls
    if password:
        assert calls.splitlines().count("readpass fifo") == 2, calls


def test_password_is_in_no_file_of_the_build(signer, builds):
    signer.signed("pkcs12", "signer.p12", "signer.p12", PASSWORD)
    tree = builds["b"]
    secret = [PASSWORD.encode(enc) for enc in ("utf-8", "utf-16-le")]
    for folder in (tree.build, tree.installer.parent):
        for dirpath, _, files in os.walk(folder):
            for name in files:
                data = open(os.path.join(dirpath, name), "rb").read()
                assert not any(s in data for s in secret), f"the password is in {dirpath}/{name}"


def expected_vector(staging):
    values = {"App": "Tilo", "Entry": "Tilo.exe", "Title": "Tilo 安装向导", "ShortcutName": "Tilo 启动面板"}
    vector = ["-NoProfile", "-ExecutionPolicy", "Bypass", "-WindowStyle", "Hidden",
              "-File", staging + "\\wizard.ps1", "-Zip", staging + "\\payload.zip"]
    for name, value in values.items():
        vector += [f"-{name}", value]
    return vector


def observed(wine, exe):
    """What the stand-in host saw of one run, with the staging folder's
    random name taken out."""
    r = wine.run(exe)
    assert r.record, f"{exe.name}: the host was not started"
    staging = r.record["cwd"]
    assert re.fullmatch(re.escape(launcher_wine.winpath(wine.temp)) + r"\\setup_\d+", staging, re.I), staging
    assert r.record["argv"] == ["powershell"] + expected_vector(staging)
    return {
        "code": r.code,
        "notices": r.notices,
        "leftovers": r.leftovers,
        "argv": [a.replace(staging, "<staging>") for a in r.record["argv"]],
        "cmdline": r.record["cmdline"].replace(staging, "<staging>"),
        "staged": sorted(f["name"] for f in r.record["files"]),
        "copies": r.copies,
    }


@pytest.mark.parametrize("case", ["pem", "pkcs12"])
def test_signed_installer_runs_as_the_unsigned_one(signer, builds, wine, case):
    cert, key, password = {s[0]: s[1:] for s in SIGNED}[case]
    _, _, exe = signer.signed(case, cert, key, password)
    tree = builds["b"]
    # The archive staged is the one the installer carries: with the default
    # lzma, the stored archive its stream decodes to. The wizard staged is
    # the signed one its stream decodes to, byte for byte: what its
    # signature covers.
    payload = pe.staged_archive(pe.carried(builds["a"].installer.read_bytes())["payload.zip"])
    wizard = staged_wizard(exe)
    carried = {"payload.zip": payload, "wizard.ps1": wizard}
    signed, unsigned = observed(wine, exe), observed(wine, builds["a"].installer)
    assert len(signed["argv"]) - 1 == 17
    assert signed["copies"] == carried, "the signed installer staged other bytes"
    staged = WORK / "signed" / f"{case}-staged-wizard.ps1"
    staged.write_bytes(signed["copies"]["wizard.ps1"])
    check = verify(staged)
    assert check.returncode == 0 and "Signature verification: ok" in check.stdout, check.stdout + check.stderr
    assert wizard.startswith((tree.source / "assets" / "wizard.ps1").read_bytes())
    assert (signed["code"], signed["notices"], signed["leftovers"]) == (0, [], [])
    unsigned["copies"]["wizard.ps1"] = wizard
    assert signed == unsigned


FAILURES = [
    # id, SIGN_CERT, SIGN_KEY, SIGN_KEY_PASSWORD, SIGN_TIMESTAMP_URL, what the message says
    ("missing-certificate", "absent.pem", "signer.key", None, "", "--sign-cert {cert}: does not exist"),
    ("missing-key", "signer.pem", "absent.key", None, "", "--sign-key {key}: does not exist"),
    ("key-not-set", "signer.pem", "", None, "", "--sign-key is not set"),
    ("missing-pkcs12", "absent.p12", "absent.p12", PASSWORD, "", "--sign-cert {cert}: does not exist"),
    ("key-of-another-certificate", "signer.pem", "other.key", None, "", "consistency of a private key: {key}"),
    ("not-a-certificate", "junk.pem", "signer.key", None, "", "No certificate found"),
    ("two-different-bundles", "signer.p12", "other.p12", PASSWORD, "", "holds certificate and key"),
    ("pkcs12-wrong-password", "signer.p12", "signer.p12", "wrong", "", "Wrong password"),
    ("pkcs12-no-password", "signer.p12", "signer.p12", None, "", "SIGN_KEY_PASSWORD, which is not set"),
    ("pem-key-wrong-password", "signer.pem", "signer-enc.key", "wrong " + PASSWORD, "", "Wrong password"),
    ("time-stamp-server-unreachable", "signer.pem", "signer.key", None, "http://127.0.0.1:9/",
     "RFC 3161 timestamping failed"),
]


@pytest.mark.parametrize("cert,key,password,url,says", [f[1:] for f in FAILURES], ids=[f[0] for f in FAILURES])
def test_signing_failure_stops_the_build_and_leaves_no_installer(signer, request, cert, key, password, url, says):
    case = request.node.callspec.id
    cert, key = material(case, cert, key)
    # A file from an earlier build must not survive under the signed name.
    signer.dist.write_bytes(b"an installer from an earlier build")
    p, _ = signer.make(case, cert, key, url, password)
    assert p.returncode != 0, p.stdout
    errors = [line for line in p.stdout.splitlines() if line.startswith(f"error: {SETUP} not signed: ")]
    assert len(errors) == 1, p.stdout
    assert says.format(cert=cert, key=key) in errors[0]
    assert sorted(os.listdir(signer.dist.parent)) == [WHEEL], "a file was left in dist/"
    assert PASSWORD not in p.stdout


def test_signing_is_redone_once_the_password_is_right(signer):
    cert, key = material("retry", "signer.p12", "signer.p12")
    failed, _ = signer.make("retry", cert, key, password="wrong")
    assert failed.returncode != 0 and not signer.dist.exists()
    p, _ = signer.make("retry", cert, key, password=PASSWORD)
    assert p.returncode == 0, p.stdout
    assert verify(signer.dist).returncode == 0
