"""Authenticode signatures, read: the signer, the issuer, the digest
algorithm, the time-stamp if any, whether the digest it signed is that of
what it signs, and whether the signature itself is whole. The installer's
own signature is read here; the carried wizard's, which PowerShell keeps in
the script's last lines, in script_signature, with the same checks.

The installer's digest is computed here the way Authenticode defines it:
the whole file but the header's checksum, the security directory entry and
the certificate table. The signer's signed attributes must hold the digest
of what it signs, and its signature value must verify with its
certificate's key (signer_check); so must the time-stamp's, over the
signer's signature value. Whether the signer is to be trusted is not
judged: that needs Windows' trust store, which only Windows has."""

import hashlib
from dataclasses import dataclass
from typing import Optional

from asn1crypto import algos, cms, core, tsp

from ..problem import Problem
from .signer_check import certificate_check, signer_check

_READ = 1 << 20
_WIN_CERT_HEADER = 8
_PKCS_SIGNED_DATA = 0x0002
# WIN_CERT_REVISION_2_0, and the legacy 1.0 Windows still reads.
_REVISIONS = (0x0200, 0x0100)
_SPC_INDIRECT_DATA = "1.3.6.1.4.1.311.2.1.4"
# RFC 3161 time-stamp tokens in an unsigned attribute, as Microsoft's
# tools and osslsigncode carry them.
_RFC3161_TOKEN = "1.3.6.1.4.1.311.3.3.1"
TRUST = "not checked: trusting the signer needs Windows' trust store"


class _SpcAttributeTypeAndOptionalValue(core.Sequence):
    _fields = [("type", core.ObjectIdentifier), ("value", core.Any, {"optional": True})]


class _SpcIndirectDataContent(core.Sequence):
    _fields = [("data", _SpcAttributeTypeAndOptionalValue), ("message_digest", algos.DigestInfo)]


class _Encapsulated(core.Sequence):
    """The signed content as Authenticode nests it: not an octet string
    but the indirect data's sequence itself."""
    _fields = [("content_type", cms.ContentType),
               ("content", _SpcIndirectDataContent, {"explicit": 0, "optional": True})]


@dataclass
class Signature:
    """What the signature says. time_stamp: (time in ISO form, authority,
    whether its signature value was verified) or None; file_digest: the
    digest of what it signs, computed here (the file, or the script);
    matches: whether the digest it signed is that one; verified: whether
    the signer's signature value was verified (False for a kind of key not
    verified here); certificate_verified: whether the signer's
    certificate's own signature was, with its issuer's key (False when the
    issuer is not carried); certificate: the signer's certificate as
    carried (DER), which tells one signer from another; damage: why the
    signature itself is not whole, or None."""
    subject: str
    issuer: str
    serial: str
    digest_algorithm: str
    signed_digest: str
    file_digest: str
    time_stamp: Optional[tuple]
    matches: bool
    verified: bool = False
    certificate_verified: bool = False
    certificate: bytes = b""
    damage: Optional[str] = None


@dataclass
class SignedData:
    """A PKCS #7 signed-data block that Authenticode wrote, read and held
    to its own checks, before what it signs is digested. length: how many
    of the bytes given it took; the rest is the caller's to judge."""
    length: int
    algorithm: str
    signed_digest: bytes
    certificate: object
    verified: bool
    certificate_verified: bool
    time_stamp: Optional[tuple]
    damage: Optional[str]

    def new_digest(self, whose):
        """A fresh hashlib digest of the algorithm signed with; a Problem
        (whose: how messages name the signature) when it cannot be computed
        here."""
        try:
            return hashlib.new(self.algorithm)
        except ValueError:
            raise Problem(f"{whose} uses the digest {self.algorithm}, which cannot be computed here")

    def signature(self, digest):
        """The Signature, once what it signs was fed to digest."""
        c = self.certificate
        return Signature(
            subject=shown_name(c.subject), issuer=shown_name(c.issuer), serial=format(c.serial_number, "X"),
            digest_algorithm=self.algorithm, signed_digest=self.signed_digest.hex(),
            file_digest=digest.hexdigest(), time_stamp=self.time_stamp,
            matches=digest.digest() == self.signed_digest, verified=self.verified,
            certificate_verified=self.certificate_verified, certificate=c.dump(), damage=self.damage)


def read_signed_data(der, whose):
    """The SignedData at the start of der (bytes); whose: how messages name
    the signature ("SETUP.exe: its signature"). A Problem when it cannot be
    read; damage that reading can pass is in SignedData.damage."""
    try:
        content = cms.ContentInfo.load(der)
        length = len(content.dump())
        if content["content_type"].native != "signed_data":
            raise ValueError("not signed data")
        signed = content["content"]
        encapsulated = _Encapsulated.load(signed["encap_content_info"].dump())
        if encapsulated["content_type"].dotted != _SPC_INDIRECT_DATA:
            raise ValueError("it signs no file digest")
        digest_info = encapsulated["content"]["message_digest"]
        algorithm = digest_info["digest_algorithm"]["algorithm"].native
        signed_digest = digest_info["digest"].native
        signer = signed["signer_infos"][0]
        if not _names_its_digest(signed):
            raise Problem(f"{whose} is damaged (the signer's digest is not among those it names)")
        certificate = _signer_certificate(signed, signer["sid"])
        if certificate is None:
            raise Problem(f"{whose} is damaged (the signer's certificate is not in it)")
        # The signer signs the indirect data's contents, without their tag
        # and length.
        damage, verified = signer_check(signer, certificate, encapsulated["content"].contents)
        damage = damage or _carried_certificates_problem(signed, "a certificate it carries")
        time_stamp, stamp_damage = _time_stamp(signer, signed)
        return SignedData(
            length=length, algorithm=algorithm, signed_digest=signed_digest, certificate=certificate,
            verified=verified,
            certificate_verified=certificate_check(certificate, _certificates(signed))[1],
            time_stamp=time_stamp, damage=damage or (stamp_damage and f"its time-stamp: {stamp_damage}"))
    except (ValueError, TypeError, KeyError, IndexError, AttributeError, OverflowError) as e:
        why = str(e).strip().splitlines()[0] if str(e).strip() else type(e).__name__
        raise Problem(f"{whose} is damaged (its PKCS #7 data cannot be read: {why})")


def read_signature(installer):
    """The Signature of a signed installer (installer.signature is the
    certificate table's place); a Problem when the table or the PKCS #7
    data in it cannot be read."""
    whose = f"{installer.shown}: its signature"
    at, size = installer.signature
    with open(installer.path, "rb") as f:
        f.seek(at)
        table = f.read(size)
    if len(table) < _WIN_CERT_HEADER:
        raise Problem(f"{whose} is damaged (its certificate table is too short)")
    length = int.from_bytes(table[:4], "little")
    kind = int.from_bytes(table[6:8], "little")
    if kind != _PKCS_SIGNED_DATA or not _WIN_CERT_HEADER < length <= size:
        raise Problem(f"{whose} is damaged (its certificate table holds no Authenticode signature)")
    if int.from_bytes(table[4:6], "little") not in _REVISIONS:
        raise Problem(f"{whose} is damaged (its certificate table's revision is none Windows reads)")
    signed = read_signed_data(table[_WIN_CERT_HEADER:length], whose)
    if table[_WIN_CERT_HEADER + signed.length:].strip(b"\0"):
        raise Problem(f"{whose} is damaged (the padding after its PKCS #7 data is not zeros)")
    digest = signed.new_digest(whose)
    _hash_file(installer, digest)
    return signed.signature(digest)


def _names_its_digest(signed):
    """Whether a signed-data block names its first signer's digest among
    its digest algorithms, as it must."""
    named = [a["algorithm"].native for a in signed["digest_algorithms"]]
    return signed["signer_infos"][0]["digest_algorithm"]["algorithm"].native in named


def _certificates(signed):
    """The X.509 certificates a signed-data block carries."""
    return [c.chosen for c in signed["certificates"] or [] if c.name == "certificate"]


def _carried_certificates_problem(signed, what):
    """Why one of the certificates a signed-data block carries is not whole
    (its own signature, where its issuer is carried too), or None."""
    carried = _certificates(signed)
    for certificate in carried:
        problem, _ = certificate_check(certificate, carried)
        if problem:
            return f"{what}, {shown_name(certificate.subject)}: {problem}"
    return None


def _signer_certificate(signed, sid):
    """The certificate of the signer that sid names, or None."""
    for choice in signed["certificates"] or []:
        if choice.name != "certificate":
            continue
        cert = choice.chosen
        if sid.name == "issuer_and_serial_number":
            wanted = sid.chosen
            if cert.issuer == wanted["issuer"] and cert.serial_number == wanted["serial_number"].native:
                return cert
        elif cert.key_identifier == sid.chosen.native:
            return cert
    return None


def _time_stamp(signer, signed):
    """((time, authority, verified), damage) of the signer's time-stamp: an
    RFC 3161 token, or an older counter-signature with its signing time,
    each held to the signer's signature value, which it stamps;
    (None, None) without one."""
    stamped_value = signer["signature"].native
    for attribute in signer["unsigned_attrs"] or []:
        kind = attribute["type"].dotted
        for value in attribute["values"]:
            if kind == _RFC3161_TOKEN or attribute["type"].native == "signature_time_stamp_token":
                token = value if isinstance(value, cms.ContentInfo) else cms.ContentInfo.load(value.dump())
                stamped = token["content"]
                content = stamped["encap_content_info"]["content"]
                info = content.parsed
                if not isinstance(info, tsp.TSTInfo):
                    info = tsp.TSTInfo.load(content.native)
                authority = stamped["signer_infos"][0]
                if not _names_its_digest(stamped):
                    return None, "the authority's digest is not among those it names"
                certificate = _signer_certificate(stamped, authority["sid"])
                if certificate is None:
                    return None, "the authority's certificate is not in it"
                imprint = info["message_imprint"]
                try:
                    stamps = hashlib.new(imprint["hash_algorithm"]["algorithm"].native, stamped_value).digest()
                except ValueError:
                    stamps = None
                damage = (None if stamps == imprint["hashed_message"].native
                          else "it stamps another signature than the signer's")
                problem, verified = signer_check(authority, certificate, content.contents)
                damage = damage or problem
                damage = damage or _carried_certificates_problem(stamped, "a certificate the time-stamp carries")
                when = (info["gen_time"].native.isoformat(), shown_name(certificate.subject), verified)
                return when, damage
            if attribute["type"].native == "counter_signature":
                counter = value
                certificate = _signer_certificate(signed, counter["sid"])
                if certificate is None:
                    return None, "the counter-signer's certificate is not in it"
                for signed_attribute in counter["signed_attrs"] or []:
                    if signed_attribute["type"].native == "signing_time":
                        when = signed_attribute["values"][0].native.isoformat()
                        problem, verified = signer_check(counter, certificate, stamped_value)
                        return (when, shown_name(certificate.subject), verified), problem
    return None, None


_SHORT = {"common_name": "CN", "organization_name": "O", "organizational_unit_name": "OU", "country_name": "C",
          "state_or_province_name": "ST", "locality_name": "L", "email_address": "emailAddress",
          "serial_number": "serialNumber", "street_address": "street", "domain_component": "DC"}


def shown_name(name):
    """A certificate's name as its attributes are given, "CN=..., O=..."."""
    parts = []
    for rdn in name.chosen:
        for attribute in rdn:
            kind = attribute["type"].native
            parts.append(f"{_SHORT.get(kind, attribute['type'].dotted)}={attribute['value'].native}")
    return ", ".join(parts)


def _hash_file(installer, digest):
    """Feeds the file to digest but for the checksum, the security
    directory entry and the certificate table (none, unsigned): what its
    signature covers, or would cover once it is signed."""
    table_at, table_size = installer.signature or (installer.size, 0)
    skipped = sorted([(installer.checksum_at, 4), (installer.security_at, 8), (table_at, table_size)])
    with open(installer.path, "rb") as f:
        at = 0
        for start, length in skipped:
            _feed(f, at, start, digest)
            at = start + length
        _feed(f, at, installer.size, digest)


def covered_digest(installer, algorithm):
    """The hex digest (hashlib's algorithm name) of what the installer's
    signature covers: for an unsigned installer, what a signature of it
    would cover."""
    digest = hashlib.new(algorithm)
    _hash_file(installer, digest)
    return digest.hexdigest()


def _feed(f, start, end, digest):
    f.seek(start)
    left = end - start
    while left > 0:
        chunk = f.read(min(left, _READ))
        if not chunk:
            break
        digest.update(chunk)
        left -= len(chunk)
