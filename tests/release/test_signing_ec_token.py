"""Signing with EC keys that stay in their token, through the installed
command: with the key named by its PKCS#11 URI (osslsigncode and OpenSSL's
PKCS#11 engine), and with a signing command of the packager's that signs
with the same keys; both signatures read back and verified, and one
changed by a byte refused.

The token is SoftHSM2's, in a folder of this module's own, its P-256 and
P-384 keys generated inside it: the P-256 key's certificate is issued by
an RSA certificate authority whose key is a file, the P-384 key signs its
own, so both the RSA and the EC arithmetic verify a certificate here."""

import json
import os
import shlex
import subprocess
import sys
from urllib.parse import quote

import pytest

from conftest import REPO, SETUP
from test_signing import signing_lines, staged_wizard
from test_signing_hardware import MODULE, inputs, tool, verify

LABEL = "ec-signing"
PIN = "ec 4711"
SIGNED_PARTS = REPO / "tests" / "packer" / "signed_parts.py"
# key, curve, the certificate's subject, the root osslsigncode trusts
# (the certificate itself when it is its own)
KEYS = {
    "p256": ("EC:prime256v1", "EC Token P-256 Signer", "ca.pem"),
    "p384": ("EC:secp384r1", "EC Token P-384 Signer", "p384.pem"),
}

# Signs the file it is given in place with one of the token's EC keys, the
# PIN through a pipe of its own; then changes a byte of what it signed
# where its first argument says (signed_parts).
SIGN_SCRIPT = r"""#!/bin/bash
set -e
mode=$1 key=$2 file=$3
osslsigncode sign -pkcs11module "$MODULE" -certs "$TOKEN_DIR/$key-chain.pem" \
  -key "pkcs11:token=ec-signing;object=$key;type=private" -readpass <(printf %s "$SIGN_KEY_PASSWORD") \
  -h sha256 -time 1767225600 -in "$file" -out "$file.signed" >/dev/null
mv -f -- "$file.signed" "$file"
/usr/bin/python3 "$SIGNED_PARTS" "$mode" "$file"
"""


@pytest.fixture(scope="module")
def ec_token(tmp_path_factory):
    """The token's folder: the token, its two EC keys made inside it, their
    certificates (and chains), the RSA authority and the signing script."""
    here = tmp_path_factory.mktemp("ec-token")
    (here / "objects").mkdir()
    conf = here / "softhsm2.conf"
    conf.write_text(f"directories.tokendir = {here / 'objects'}\nobjectstore.backend = file\nlog.level = ERROR\n")
    env = dict(os.environ, SOFTHSM2_CONF=str(conf))
    tool(env, "softhsm2-util", "--init-token", "--free", "--label", LABEL, "--pin", PIN, "--so-pin", "so-5678")
    tool(env, "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", str(here / "ca.key"),
         "-out", str(here / "ca.pem"), "-subj", "/CN=EC Token Test RSA CA", "-days", "2",
         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
    (here / "signer.ext").write_text("extendedKeyUsage=codeSigning\n")
    for number, (key, (kind, name, _)) in enumerate(KEYS.items(), start=21):
        tool(env, "pkcs11-tool", "--module", MODULE, "--token-label", LABEL, "--login", "--pin", PIN,
             "--keypairgen", "--key-type", kind, "--id", str(number), "--label", key)
        # The set-up's own command line holds the PIN; the packer's never do.
        uri = f"pkcs11:token={LABEL};object={key};type=private;pin-value={quote(PIN, safe='')}"
        engine = ["-engine", "pkcs11", "-keyform", "engine", "-key", uri, "-subj", f"/CN={name}"]
        if key == "p256":
            tool(env, "openssl", "req", "-new", *engine, "-out", str(here / "p256.csr"))
            tool(env, "openssl", "x509", "-req", "-in", str(here / "p256.csr"), "-CA", str(here / "ca.pem"),
                 "-CAkey", str(here / "ca.key"), "-CAcreateserial", "-days", "2", "-sha256",
                 "-extfile", str(here / "signer.ext"), "-out", str(here / "p256.pem"))
            chain = (here / "p256.pem").read_text() + (here / "ca.pem").read_text()
        else:
            tool(env, "openssl", "req", "-new", "-x509", *engine, "-sha384", "-days", "2",
                 "-addext", "extendedKeyUsage=codeSigning", "-out", str(here / "p384.pem"))
            chain = (here / "p384.pem").read_text()
        (here / f"{key}-chain.pem").write_text(chain)
    keys = tool(env, "pkcs11-tool", "--module", MODULE, "--token-label", LABEL, "--login", "--pin", PIN,
                "--list-objects", "--type", "privkey")
    assert keys.count("EC") >= 2 and "RSA" not in keys, keys
    assert keys.count("Access:     sensitive, always sensitive, never extractable, local") == 2, keys
    script = here / "sign in place.sh"
    script.write_text(SIGN_SCRIPT)
    script.chmod(0o755)
    return here


def environment(here, command):
    """The installed command's environment: the token, the PIN, a
    temporary folder of the module's own."""
    temporary = here / "tmp"
    temporary.mkdir(exist_ok=True)
    return {"PATH": f"{command.parent}:/usr/bin:/bin", "SOFTHSM2_CONF": str(here / "softhsm2.conf"),
            "SIGN_KEY_PASSWORD": PIN, "TOKEN_DIR": str(here), "MODULE": MODULE, "TMPDIR": str(temporary),
            "SIGNED_PARTS": str(SIGNED_PARTS)}


def packed(here, builds, command, case, options):
    """The installed command's run packing the sample with the signing
    options, into a folder of the case's own."""
    out = here / "out" / case
    out.mkdir(parents=True)
    args = [str(command), *inputs(builds["b"]), "-o", str(out / SETUP), *options]
    p = subprocess.run(args, cwd=out, env=environment(here, command), stdin=subprocess.DEVNULL, capture_output=True,
                       text=True, timeout=300)
    return p, out / SETUP


def inspected(command, exe, *args):
    return subprocess.run([str(command), "inspect", str(exe), *args], capture_output=True, text=True,
                          env={"PATH": f"{command.parent}:/usr/bin:/bin"})


def both_verified(here, command, exe, key, tmp_path):
    """inspect verifies both signatures, their certificates too, as made by
    the key's signer; and so does osslsigncode, against the key's root."""
    _, name, root = KEYS[key]
    r = inspected(command, exe, "--json")
    assert r.returncode == 0, r.stderr
    report = json.loads(r.stdout)
    for signature in (report["signature"], report["wizard"]["signature"]):
        assert (signature["subject"], signature["digest_matches"], signature["value_verified"],
                signature["certificate_verified"]) == (f"CN={name}", True, True, True), signature
    assert report["wizard"]["same_signer_as_installer"] is True
    staged = tmp_path / f"{key}-wizard.ps1"
    staged.write_bytes(staged_wizard(exe))
    assert verify(exe, here / root) == verify(staged, here / root) == f"/CN={name}"


@pytest.mark.parametrize("key", list(KEYS))
def test_the_packer_signs_with_an_ec_key_in_the_token(ec_token, builds, command, tmp_path, key):
    uri = f"pkcs11:token={LABEL};object={key};type=private"
    p, exe = packed(ec_token, builds, command, f"uri-{key}", [
        "--sign-key", uri, "--sign-pkcs11-module", MODULE, "--sign-cert", str(ec_token / f"{key}-chain.pem")])
    assert p.returncode == 0, p.stderr
    assert signing_lines(p.stdout) == [f"signed with the key {uri} in the token of {MODULE} and the certificate "
                                       f"{ec_token / f'{key}-chain.pem'}, its wizard.ps1 too, without a time stamp"]
    both_verified(ec_token, command, exe, key, tmp_path)
    # A byte of the installer's signature value changed: inspect reports
    # damage, in one line.
    damaged = tmp_path / "damaged.exe"
    damaged.write_bytes(exe.read_bytes())
    subprocess.run([sys.executable, str(SIGNED_PARTS), "value-exe", str(damaged)], check=True)
    r = inspected(command, damaged)
    assert r.returncode == 1 and r.stdout == "" and r.stderr == (
        f"error: {damaged}: its signature is damaged (its signature value does not verify over its signed "
        "attributes with its certificate's key)\n"), r.stderr


def signing_command(here, mode, key):
    return f"{shlex.quote(str(here / 'sign in place.sh'))} {mode} {key} {{file}}"


COMMANDS = [
    # id, the script's mode, the key, the signature the refusal is of
    # (None: it signs)
    ("p256-signs", "sign", "p256", None),
    ("p384-signs", "sign", "p384", None),
    ("p384-changes-the-installers-value", "value-exe", "p384", "the installer"),
    ("p256-changes-a-signed-attribute-of-the-wizard", "attribute-ps1", "p256", "its wizard.ps1"),
]


@pytest.mark.parametrize("mode, key, refused", [c[1:] for c in COMMANDS], ids=[c[0] for c in COMMANDS])
def test_a_signing_command_with_an_ec_key_in_the_token(ec_token, builds, command, tmp_path, mode, key, refused):
    p, exe = packed(ec_token, builds, command, f"command-{mode}-{key}", ["--sign-command",
                                                                        signing_command(ec_token, mode, key)])
    errors = [line for line in p.stderr.splitlines() if line.startswith("error: ")]
    if refused is None:
        assert p.returncode == 0 and errors == [], p.stderr
        assert signing_lines(p.stdout) == [f"signed with the --sign-command as CN={KEYS[key][1]}, its wizard.ps1 "
                                           "too, without a time stamp"], p.stdout
        both_verified(ec_token, command, exe, key, tmp_path)
    else:
        assert p.returncode == 1 and errors == [
            f"error: {SETUP} not signed: the signature the --sign-command gave {refused} does not hold: its signature "
            "value does not verify over its signed attributes with its certificate's key"], p.stderr
        assert not exe.exists() and os.listdir(exe.parent) == []
