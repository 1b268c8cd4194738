"""Signatures made with EC keys, with RSA-PSS, and in chains that mix RSA
and EC: the packer signs with them (a key in a PEM file through
osslsigncode, and a signing command), reads both signatures back and
verifies them as inspect does; a value or a signed attribute changed by one
byte is refused by the command route and reported as damage by inspect.

The keys and certificates are made here with cryptography, the certificates
re-signed with RSA-PSS through asn1crypto where a case asks for it;
osslsigncode signs, and verifies each result on its own against the chain's
root, so the packer's verdict is held to OpenSSL's."""

import re
import shlex
import subprocess
import sys
from datetime import datetime, timedelta, timezone

import pytest
from asn1crypto import algos, cms, core
from asn1crypto import x509 as asn1_x509
from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, padding, rsa
from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

from conftest import HERE, PROGRESS_LINE
from reading import command, pack, pack_with_wizard, payload_archive, settings
from signed_parts import FIXED_TIME, script_der, signer, with_block

CURVES = {"p256": ec.SECP256R1, "p384": ec.SECP384R1, "p521": ec.SECP521R1}
DIGESTS = {"sha256": hashes.SHA256, "sha384": hashes.SHA384, "sha512": hashes.SHA512}
SIGNED_PARTS = HERE / "signed_parts.py"
VALUE_DAMAGE = "its signature value does not verify over its signed attributes with its certificate's key"


def new_key(kind):
    """A private key: "rsa" (2048 bits), or "rsa-pss" (an RSA key that
    signs certificates with PSS), or an EC key on p256, p384, p521."""
    if kind.startswith("rsa"):
        return rsa.generate_private_key(public_exponent=65537, key_size=2048)
    return ec.generate_private_key(CURVES[kind]())


def pss_algorithm(digest, salt):
    """RSA-PSS's algorithm identifier: digest and MGF1 with digest, salt
    bytes of salt."""
    return algos.SignedDigestAlgorithm({"algorithm": "rsassa_pss", "parameters": algos.RSASSAPSSParams({
        "hash_algorithm": {"algorithm": digest}, "salt_length": salt,
        "mask_gen_algorithm": {"algorithm": "mgf1", "parameters": {"algorithm": digest}}})})


def pss_value(key, digest, data, salt):
    return key.sign(data, padding.PSS(mgf=padding.MGF1(DIGESTS[digest]()), salt_length=salt), DIGESTS[digest]())


# What a certificate is for: a root's issuing, code signing, and
# time-stamping, which an authority's certificate is for alone.
ROOT, CODE, STAMPS = "root", "code", "stamps"


def certificate(name, key, issuer, digest, usage, pss=False):
    """A certificate for key's public half, named CN=name, signed by issuer
    ((name, key), or None: by key itself) with digest, for usage. With pss
    its signature is RSA-PSS (the issuer's key is RSA)."""
    subject = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, name)])
    issuer_name, issuer_key = (subject, key) if issuer is None else issuer
    now = datetime.now(timezone.utc)
    builder = (x509.CertificateBuilder().subject_name(subject).issuer_name(issuer_name)
               .public_key(key.public_key()).serial_number(x509.random_serial_number())
               .not_valid_before(now - timedelta(days=1)).not_valid_after(now + timedelta(days=2))
               .add_extension(x509.BasicConstraints(ca=usage == ROOT, path_length=None), critical=True))
    if usage != ROOT:
        purpose = ExtendedKeyUsageOID.CODE_SIGNING if usage == CODE else ExtendedKeyUsageOID.TIME_STAMPING
        builder = builder.add_extension(x509.ExtendedKeyUsage([purpose]), critical=usage == STAMPS)
    made = builder.sign(issuer_key, DIGESTS[digest]())
    der = made.public_bytes(serialization.Encoding.DER)
    if not pss:
        return der
    # The same certificate, its signature made again with RSA-PSS.
    tbs = asn1_x509.Certificate.load(der)["tbs_certificate"]
    algorithm = pss_algorithm(digest, 32)
    tbs["signature"] = algorithm
    value = pss_value(issuer_key, digest, tbs.dump(force=True), 32)
    return asn1_x509.Certificate({"tbs_certificate": tbs, "signature_algorithm": algorithm,
                                  "signature_value": value}).dump()


def pem(der):
    return x509.load_der_x509_certificate(der).public_bytes(serialization.Encoding.PEM)


def private_pem(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


class Chain:
    """A code signer's key and certificate (CN=name), issued by a root of
    its own (issuer_kind) or by itself (None), both in one PEM file; the
    root for osslsigncode's own verdict; a time-stamp authority of its
    own when stamps names its key's kind."""

    def __init__(self, folder, leaf_kind, issuer_kind, digest, stamps=None, name="Curve Signer"):
        folder.mkdir(parents=True, exist_ok=True)
        self.name = f"CN={name}"
        leaf = new_key(leaf_kind)
        self.key = folder / "signer.key"
        self.key.write_bytes(private_pem(leaf))
        if issuer_kind is None:
            ders = [certificate(name, leaf, None, digest, CODE)]
        else:
            root = new_key(issuer_kind)
            root_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, f"{issuer_kind} Root")])
            pss = issuer_kind == "rsa-pss"
            ders = [certificate(name, leaf, (root_name, root), digest, CODE, pss=pss),
                    certificate(f"{issuer_kind} Root", root, None, digest, ROOT, pss=pss)]
        self.chain = folder / "chain.pem"
        self.chain.write_bytes(b"".join(map(pem, ders)))
        self.root = folder / "root.pem"
        self.root.write_bytes(pem(ders[-1]))
        self.stamps = None
        if stamps:
            tsa = new_key(stamps)
            self.stamps = (folder / "tsa.pem", folder / "tsa.key")
            self.stamps[0].write_bytes(pem(certificate("Curve Time Stamps", tsa, None, digest, STAMPS)))
            self.stamps[1].write_bytes(private_pem(tsa))

    def osslsigncode(self, digest, source, target):
        """osslsigncode's sign command line, as words."""
        args = ["osslsigncode", "sign", "-certs", str(self.chain), "-key", str(self.key), "-h", digest,
                "-time", FIXED_TIME]
        if self.stamps:
            args += ["-TSA-certs", str(self.stamps[0]), "-TSA-key", str(self.stamps[1]), "-TSA-time", FIXED_TIME]
        return args + ["-in", source, "-out", target]

    def template(self, digest):
        """A --sign-command that signs in place with osslsigncode."""
        line = " ".join(map(shlex.quote, self.osslsigncode(digest, "@IN@", "@OUT@")))
        return line.replace("@IN@", "{file}").replace("@OUT@", "{file}.signed") + \
            " >/dev/null && mv -f {file}.signed {file}"

    def sign(self, source, target, digest="sha256"):
        p = subprocess.run(self.osslsigncode(digest, str(source), str(target)), capture_output=True, text=True)
        assert p.returncode == 0, p.stdout + p.stderr
        return target

    def osslsigncode_verifies(self, path):
        """Whether osslsigncode verifies the file's signature with the
        chain's root as the one trusted."""
        args = ["osslsigncode", "verify", "-CAfile", str(self.root), "-in", str(path)]
        if self.stamps:
            args[4:4] = ["-TSA-CAfile", str(self.stamps[0])]
        p = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        return p.returncode == 0 and "Signature verification: ok" in p.stdout


@pytest.fixture(scope="module")
def payload(apps):
    return payload_archive(apps["full"], large=1000)[0]


def carried_wizard(installer, folder):
    r = command("extract", installer, folder / "files", "--carried", folder / "carried")
    assert r.code == 0, r.stderr
    return folder / "carried" / "wizard.ps1"


MATRIX = [
    # id, the signer's key, its digest (its certificates' too), its
    # certificate's issuer's key (None: itself), the time-stamp
    # authority's key (None: no stamp)
    *[(f"{curve}-{digest}", curve, digest, None, None) for curve in CURVES for digest in DIGESTS],
    ("rsa-root-p256-signer", "p256", "sha256", "rsa", None),
    ("p384-root-rsa-signer", "rsa", "sha384", "p384", None),
    ("p521-root-p384-signer", "p384", "sha512", "p521", None),
    ("rsa-pss-root-p256-signer", "p256", "sha256", "rsa-pss", None),
    ("p256-stamped-by-p384", "p256", "sha256", None, "p384"),
    ("rsa-stamped-by-p256", "rsa", "sha384", None, "p256"),
]


@pytest.mark.parametrize("leaf, digest, issuer, stamps", [m[1:] for m in MATRIX], ids=[m[0] for m in MATRIX])
def test_both_routes_sign_and_verify_every_kind(tmp_path, payload, leaf, digest, issuer, stamps):
    keys = Chain(tmp_path / "keys", leaf, issuer, digest, stamps)
    routes = {"command": ["--sign-command", keys.template(digest)]}
    if digest == "sha256" and not stamps:
        # The packer's own osslsigncode signs with SHA-256, without a
        # time-stamp server here.
        routes["key-file"] = ["--sign-cert", keys.chain, "--sign-key", keys.key]
    for route, options in routes.items():
        folder = tmp_path / route
        folder.mkdir()
        installer = pack(folder, payload, settings(), extra=options)
        report = command("inspect", installer, "--json")
        assert report.code == 0, report.stderr
        doc = report.document()
        for signature in (doc["signature"], doc["wizard"]["signature"]):
            assert (signature["subject"], signature["digest_algorithm"], signature["digest_matches"],
                    signature["value_verified"], signature["certificate_verified"]) == \
                (keys.name, digest, True, True, True), (route, signature)
            assert (signature["time_stamp"] or {}).get("value_verified") is (True if stamps else None), signature
        assert doc["wizard"]["same_signer_as_installer"] is True
        text = command("inspect", installer).stdout
        assert text.count("  verified: the signature") == 2 and "not verified" not in text, text
        assert keys.osslsigncode_verifies(installer) and keys.osslsigncode_verifies(carried_wizard(installer, folder))


@pytest.fixture(scope="module")
def mixed(tmp_path_factory):
    """An EC P-256 signer issued by an EC P-384 root."""
    return Chain(tmp_path_factory.mktemp("mixed"), "p256", "p384", "sha256")


def flipped_by_command(mode, keys):
    """A --sign-command that signs in place, then changes a byte as mode
    says (signed_parts)."""
    change = " ".join(map(shlex.quote, [sys.executable, str(SIGNED_PARTS), mode]))
    return f"{keys.template('sha256')} && {change} {{file}}"


REFUSED = [
    # id, the signing command's mode, the signature it is said of
    ("installer-value", "value-exe", "the installer"),
    ("installer-signed-attribute", "attribute-exe", "the installer"),
    ("wizard-value", "value-ps1", "its wizard.ps1"),
    ("wizard-signed-attribute", "attribute-ps1", "its wizard.ps1"),
]


@pytest.mark.parametrize("mode, whose", [r[1:] for r in REFUSED], ids=[r[0] for r in REFUSED])
def test_the_command_route_refuses_an_ec_signature_changed_by_a_byte(tmp_path, payload, mixed, mode, whose):
    (tmp_path / "payload.zip").write_bytes(payload)
    (tmp_path / "app.json").write_text('{"app":"Acme","entry":"bin/Acme.exe","title":"Acme","shortcut":"Acme"}')
    out = tmp_path / "dist" / "Acme-setup.exe"
    out.parent.mkdir()
    r = command("--app-json", tmp_path / "app.json", "--payload", tmp_path / "payload.zip", "-o", out,
                "--sign-command", flipped_by_command(mode, mixed))
    # After compressing's progress, one line.
    errors = [line for line in r.stderr.splitlines() if not re.fullmatch(PROGRESS_LINE, line)]
    assert r.code == 1 and errors == [f"error: Acme-setup.exe not signed: the signature the --sign-command gave "
                                      f"{whose} does not hold: {VALUE_DAMAGE}"], r.stderr
    assert list(out.parent.iterdir()) == []


def test_the_command_route_takes_the_same_command_unchanged(tmp_path, payload, mixed):
    # The command above, with nothing changed after it signed: the refusals
    # are the changed byte's.
    installer = pack(tmp_path, payload, settings(), extra=["--sign-command", flipped_by_command("sign", mixed)])
    doc = command("inspect", installer, "--json").document()
    assert doc["signature"]["value_verified"] and doc["wizard"]["signature"]["value_verified"]


def changed_in_the_installer(where):
    def change(keys, folder, payload):
        from signed_parts import change_file
        installer = pack(folder, payload, settings(), extra=["--sign-cert", keys.chain, "--sign-key", keys.key])
        change_file(str(installer), where)
        return installer
    return change


def changed_in_the_wizard(where):
    def change(keys, folder, payload):
        from signed_parts import change_file
        from reading import DATA
        wizard = keys.sign(DATA / "wizard.ps1", folder / "wizard.ps1")
        change_file(str(wizard), where)
        return keys.sign(pack_with_wizard(folder, payload, wizard), folder / "signed.exe")
    return change


def changed_in_the_root_signature(keys, folder, payload):
    """The signer's certificate, as the installer carries it, with a byte of
    its EC root's signature changed."""
    from signed_parts import exe_table
    installer = pack(folder, payload, settings(), extra=["--sign-cert", keys.chain, "--sign-key", keys.key])
    data = bytearray(installer.read_bytes())
    at, length = exe_table(data)
    leaf = cms.ContentInfo.load(bytes(data[at:at + length]))["content"]["certificates"][0].chosen
    value = leaf["signature_value"].dump()
    place = bytes(data).index(value, at) + len(value) - 4
    data[place] ^= 0x01
    installer.write_bytes(data)
    return installer


REPORTED = [
    # id, how the installer is made, what the one line says
    ("installer-value", changed_in_the_installer("value"), f"its signature is damaged ({VALUE_DAMAGE})"),
    ("installer-signed-attribute", changed_in_the_installer("attribute"), f"its signature is damaged ({VALUE_DAMAGE})"),
    ("wizard-value", changed_in_the_wizard("value"),
     f"its carried wizard.ps1's signature is damaged ({VALUE_DAMAGE})"),
    ("wizard-signed-attribute", changed_in_the_wizard("attribute"),
     f"its carried wizard.ps1's signature is damaged ({VALUE_DAMAGE})"),
    ("root-signature-over-the-signer-certificate", changed_in_the_root_signature,
     "its signature is damaged (a certificate it carries, CN=Curve Signer: its own signature does not verify "
     "with its issuer's key)"),
]


@pytest.mark.parametrize("make, says", [r[1:] for r in REPORTED], ids=[r[0] for r in REPORTED])
def test_inspect_reports_an_ec_signature_changed_by_a_byte_as_damage(tmp_path, payload, mixed, make, says):
    installer = make(mixed, tmp_path, payload)
    for args in ((), ("--json",)):
        r = command("inspect", installer, *args)
        assert r.code == 1 and r.stdout == "", r.stdout
        assert r.error == f"error: {installer}: {says}", r.error


def resigned(change):
    """A rewrite of a script's signature block: change(signer info, the
    signed attributes' bytes, the key) sets the signer's algorithm and value
    anew."""
    def rewrite(script, key):
        head, der = script_der(script)
        content = cms.ContentInfo.load(der)
        info = content["content"]["signer_infos"][0]
        change(info, b"\x31" + info["signed_attrs"].dump()[1:], key)
        return with_block(head, content.dump(force=True))
    return rewrite


def pss_signer(named_salt, salt):
    def change(info, attributes, key):
        info["signature_algorithm"] = pss_algorithm("sha256", named_salt)
        info["signature"] = pss_value(key, "sha256", attributes, salt)
    return resigned(change)


def named(algorithm, parameters=None):
    """The signer's algorithm renamed, its value as it was."""
    def change(info, attributes, key):
        info["signature_algorithm"] = algos.SignedDigestAlgorithm({"algorithm": algorithm, "parameters": parameters})
    return resigned(change)


def ecdsa_value(encode):
    """The signer's ECDSA value encoded anew from its (r, s)."""
    def change(info, attributes, key):
        r, s = decode_dss_signature(info["signature"].native)
        info["signature"] = encode(r, s, (key.curve.key_size + 7) // 8)
    return resigned(change)


def raw(r, s, size):
    """r and s as fixed-length numbers, side by side (IEEE P1363)."""
    return r.to_bytes(size, "big") + s.to_bytes(size, "big")


def not_der(r, s, size):
    """r and s as a DER sequence, but r with a leading zero byte too many."""
    def integer(n, pad=b""):
        body = pad + n.to_bytes(n.bit_length() // 8 + 1, "big")
        return b"\x02" + bytes([len(body)]) + body
    body = integer(r, b"\x00") + integer(s)
    return b"\x30" + bytes([len(body)]) + body


def other_mask(info, attributes, key):
    # PSS with a mask generation function other than MGF1.
    algorithm = pss_algorithm("sha256", 32)
    algorithm["parameters"]["mask_gen_algorithm"] = {"algorithm": "1.2.3.4", "parameters": core.Null()}
    info["signature_algorithm"] = algorithm
    info["signature"] = pss_value(key, "sha256", attributes, 32)


REWRITTEN = [
    # id, the signer's key, the rewrite of the wizard's signature, whether
    # its value is verified, what the one line of a refusal says (None:
    # inspect takes it)
    ("rsa-pss", "rsa", pss_signer(32, 32), True, None),
    ("rsa-pss-salt-of-another-length", "rsa", pss_signer(20, 32), False, VALUE_DAMAGE),
    ("rsa-pss-with-another-mask", "rsa", resigned(other_mask), False, None),
    ("ecdsa-named-by-the-ec-key-as-signtool-writes", "p256", named("1.2.840.10045.2.1"), True, None),
    ("ecdsa-named-with-another-digest", "p256", named("sha384_ecdsa"), False,
     "its signature algorithm names the digest sha384, its digest algorithm sha256"),
    ("ecdsa-named-for-an-rsa-key", "rsa", named("sha256_ecdsa"), False,
     "its signature algorithm sha256_ecdsa is not one for its certificate's RSA key"),
    ("rsa-named-for-an-ec-key", "p384", named("rsassa_pkcs1v15", core.Null()), False,
     "its signature algorithm rsassa_pkcs1v15 is not one for its certificate's EC key"),
    ("ecdsa-value-as-r-and-s", "p256", ecdsa_value(raw), False, VALUE_DAMAGE),
    ("ecdsa-value-not-der", "p384", ecdsa_value(not_der), False, VALUE_DAMAGE),
]


@pytest.mark.parametrize("kind, rewrite, verified, says", [r[1:] for r in REWRITTEN], ids=[r[0] for r in REWRITTEN])
def test_the_signer_algorithms_inspect_verifies(tmp_path, payload, kind, rewrite, verified, says):
    from reading import DATA
    keys = Chain(tmp_path / "keys", kind, None, "sha256")
    key = serialization.load_pem_private_key(keys.key.read_bytes(), None)
    signed = keys.sign(DATA / "wizard.ps1", tmp_path / "signed.ps1")
    wizard = tmp_path / "wizard.ps1"
    wizard.write_bytes(rewrite(signed.read_bytes(), key))
    # What was rewritten is the signer's algorithm and value alone.
    assert signer(script_der(wizard.read_bytes())[1])["signed_attrs"].dump() == \
        signer(script_der(signed.read_bytes())[1])["signed_attrs"].dump()
    installer = keys.sign(pack_with_wizard(tmp_path, payload, wizard), tmp_path / "signed.exe")
    r = command("inspect", installer, "--json")
    if says:
        assert r.code == 1 and r.error == f"error: {installer}: its carried wizard.ps1's signature is damaged ({says})"
        return
    assert r.code == 0, r.stderr
    s = r.document()["wizard"]["signature"]
    assert (s["digest_matches"], s["value_verified"], s["certificate_verified"]) == (True, verified, True)
    lines = command("inspect", installer).stdout.splitlines()
    wizard_line = next(line for line in lines if re.match(r"  +(not )?verified: ", line))
    assert ("not verified: the signature (a kind of key or signature algorithm not verified here)" in wizard_line) \
        == (not verified), lines
