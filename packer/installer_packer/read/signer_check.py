"""Whether one signer of a PKCS #7 signed-data block signed what it claims:
its signed attributes' message digest against the content, and its
signature value against its certificate's public key; and whether a
certificate's own signature verifies with its issuer's key.

The signature arithmetic is pyca/cryptography's, on top of OpenSSL:
RSA with PKCS #1 v1.5 padding (what most Authenticode signers and
time-stamp authorities use), RSA-PSS, and ECDSA over the curves
cryptography knows (P-256, P-384 and P-521 among them), its value
DER-encoded as Authenticode carries it. asn1crypto reads the structures
around it. No secret is involved and nothing is trusted: a valid signature
by an unknown key is still only valid. Keys and algorithms of other kinds
are reported as not verified rather than guessed at."""

import hashlib
from typing import Optional

from cryptography.exceptions import InvalidSignature, UnsupportedAlgorithm
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec, padding, rsa
from cryptography.hazmat.primitives.serialization import load_der_public_key

# Signature algorithms that name RSA with PKCS #1 v1.5, alone or with a
# digest. The value's own DigestInfo names its digest, which OpenSSL holds
# to the one it is verified with: the signer's digest algorithm.
_PKCS1 = {"rsassa_pkcs1v15", "rsa", "md5_rsa", "sha1_rsa", "sha224_rsa", "sha256_rsa", "sha384_rsa", "sha512_rsa"}
# Signature algorithms that name ECDSA with a digest.
_ECDSA = {"sha1_ecdsa", "sha224_ecdsa", "sha256_ecdsa", "sha384_ecdsa", "sha512_ecdsa", "sha3_224_ecdsa",
          "sha3_256_ecdsa", "sha3_384_ecdsa", "sha3_512_ecdsa"}
# ECDSA named without a digest, which then is the signer's: the EC public
# key's own identifier, which Microsoft's signing tools write in a
# SignerInfo, and the ECDSA signatures' arc (dotted).
_BARE_ECDSA = {"1.2.840.10045.2.1", "1.2.840.10045.4"}
_PSS = "rsassa_pss"
# RSA-PSS's one trailer field, 0xBC.
_TRAILER_BC = 1


def signer_check(signer, certificate, content):
    """(why signer (a SignerInfo) did not sign content (bytes) with the key
    of certificate, or None when it did; whether its signature value was
    verified). For a kind of key or signature not verified here only the
    message digest is held to the content."""
    algorithm = signer["digest_algorithm"]["algorithm"].native
    try:
        digest = hashlib.new(algorithm, content).digest()
    except ValueError:
        return f"its digest {algorithm} cannot be computed here", False
    attributes = signer["signed_attrs"]
    if not attributes:
        # Without signed attributes the signature covers the content's own
        # digest; Authenticode always has them.
        signed, over = content, "its content"
    else:
        found = [a["values"][0].native for a in attributes if a["type"].native == "message_digest"]
        if len(found) != 1:
            return "its signed attributes hold no single message digest", False
        if found[0] != digest:
            return "the digest its signed attributes hold is not that of what it signs", False
        # The attributes are signed as a SET OF, not under their [0] tag.
        signed, over = b"\x31" + attributes.dump()[1:], "its signed attributes"
    kind = signer["signature_algorithm"]["algorithm"].dotted
    name = signer["signature_algorithm"]["algorithm"].native
    if _unnamed(name) and kind not in _BARE_ECDSA:
        return f"its signature algorithm {name} is none there is", False
    family, key_kind = _family(signer["signature_algorithm"]), certificate.public_key["algorithm"]["algorithm"].native
    if family and key_kind in ("rsa", "ec") and family != key_kind:
        # Not a kind left unverified: no such value can verify, and one
        # written so would pass for a signature not verified here.
        return f"its signature algorithm {name} is not one for its certificate's {key_kind.upper()} key", False
    named = _named_digest(signer["signature_algorithm"])
    if named and named != algorithm and name not in _PKCS1:
        # An ECDSA or PSS value does not name its digest: the one it was
        # made with is the one the signer names for what it signs.
        return f"its signature algorithm names the digest {named}, its digest algorithm {algorithm}", False
    verified = value_verifies(certificate.public_key, signer["signature_algorithm"], algorithm, signed,
                              signer["signature"].native)
    if verified is None:
        return None, False
    if not verified:
        return f"its signature value does not verify over {over} with its certificate's key", False
    return None, True


def _family(algorithm):
    """The kind of key a signature algorithm is for ("rsa", "ec"), or None
    for one not verified here."""
    name = algorithm["algorithm"].native
    if name in _PKCS1 or name == _PSS:
        return "rsa"
    if name in _ECDSA or algorithm["algorithm"].dotted in _BARE_ECDSA:
        return "ec"
    return None


def value_verifies(key, algorithm, digest_name, data, value) -> Optional[bool]:
    """Whether value (bytes) is the signature of data (bytes) by key (a
    PublicKeyInfo) with algorithm (a SignedDigestAlgorithm); digest_name:
    the digest for an algorithm that names none itself (the signer's, or
    None for a certificate's signature). None when the key, the algorithm
    or the digest is of a kind not verified here."""
    name = algorithm["algorithm"].native
    if algorithm["algorithm"].dotted in _BARE_ECDSA:
        name = "ecdsa"
    key_kind = key["algorithm"]["algorithm"].native
    named = _named_digest(algorithm)
    if name in _PKCS1:
        digest = _digest(digest_name or named)
        if key_kind != "rsa" or digest is None:
            return None
        return _verified(key, rsa.RSAPublicKey, value, data, padding.PKCS1v15(), digest, False)
    if name == _PSS:
        pss = _pss(algorithm)
        if key_kind != "rsa" or pss is None:
            return None
        return _verified(key, rsa.RSAPublicKey, value, data, pss[0], pss[1], False)
    if name in _ECDSA or name == "ecdsa":
        digest = _digest(named or digest_name)
        # A curve given by its parameters rather than its name is none a
        # signer uses and none cryptography takes.
        if key_kind != "ec" or digest is None or key["algorithm"]["parameters"].name != "named":
            return None
        return _verified(key, ec.EllipticCurvePublicKey, value, data, None, ec.ECDSA(digest), True)
    return None


def _verified(key, kind, value, data, scheme, digest, unknown_curves):
    """Whether value verifies over data with key (a PublicKeyInfo) loaded
    as kind; scheme: RSA's padding (None for ECDSA, whose digest carries
    it); None for a key that names a curve cryptography does not know
    (unknown_curves)."""
    try:
        public = load_der_public_key(key.dump())
    except UnsupportedAlgorithm:
        return None if unknown_curves else False
    except ValueError:
        # A key damaged past reading (an RSA key, or an EC point off its
        # curve) verifies nothing.
        return False
    if not isinstance(public, kind):
        return False
    try:
        # OpenSSL checks an RSA value's length and range, the padding and
        # the DigestInfo (its algorithm and digest) as a whole, and that an
        # ECDSA value is DER: one encoded otherwise does not verify.
        if scheme is None:
            public.verify(value, data, digest)
        else:
            public.verify(value, data, scheme, digest)
    except InvalidSignature:
        return False
    return True


def _pss(algorithm):
    """(padding, digest) of an RSA-PSS algorithm's parameters, or None for
    parameters of a kind not verified here (a mask other than MGF1, a
    digest cryptography does not have)."""
    params = algorithm["parameters"]
    try:
        mask = params["mask_gen_algorithm"]
        digest = _digest(params["hash_algorithm"]["algorithm"].native)
        mask_digest = _digest(mask["parameters"]["algorithm"].native)
        salt = params["salt_length"].native
        trailer = params["trailer_field"].native
    except (ValueError, TypeError, KeyError):
        return None
    if mask["algorithm"].native != "mgf1" or trailer not in (_TRAILER_BC, "trailer_field_bc"):
        return None
    if digest is None or mask_digest is None or not isinstance(salt, int) or salt < 0:
        return None
    # An exact salt length: OpenSSL holds the value's salt to it.
    return padding.PSS(mgf=padding.MGF1(mask_digest), salt_length=salt), digest


def _named_digest(algorithm):
    """The digest an algorithm names (hashlib's name), or None for one that
    names none (rsaEncryption, the EC key's identifier)."""
    try:
        return algorithm.hash_algo
    except (ValueError, KeyError, TypeError):
        return None


def _digest(name):
    """cryptography's digest for asn1crypto's name of one (sha256,
    sha3_256, ...), or None for one it does not have."""
    kind = getattr(hashes, name.upper(), None) if isinstance(name, str) else None
    if not (isinstance(kind, type) and issubclass(kind, hashes.HashAlgorithm)):
        return None
    try:
        return kind()
    except TypeError:
        # One of variable length (SHAKE), which no signature here names.
        return None


def certificate_check(certificate, certificates):
    """(why certificate's own signature does not verify with the key of its
    issuer, or None; whether it was verified). The issuer must be among
    certificates (the certificate itself, for one it issued itself) to be
    verified with; one that is not is found in a trust store, which only
    Windows has, so that certificate is left unverified, not refused."""
    algorithm = certificate["signature_algorithm"]
    # The algorithm is written twice, outside and inside what is signed,
    # and must be the same.
    if algorithm.dump() != certificate["tbs_certificate"]["signature"].dump():
        return "the two names of its signature algorithm differ", False
    if _unnamed(algorithm["algorithm"].native):
        return f"its signature algorithm {algorithm['algorithm'].native} is none there is", False
    issuers = [c for c in certificates if c.subject == certificate.issuer]
    data = certificate["tbs_certificate"].dump()
    value = certificate["signature_value"].native
    results = [value_verifies(issuer.public_key, algorithm, None, data, value) for issuer in issuers]
    if any(results):
        return None, True
    if not results or None in results:
        return None, False
    return "its own signature does not verify with its issuer's key", False


def _unnamed(algorithm):
    """Whether an algorithm's identifier is one no standard names: the
    reader knows every signature algorithm by name, so a dotted number
    left is a damaged one."""
    return algorithm[:1].isdigit()
