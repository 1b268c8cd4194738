"""A key named by a PKCS#11 URI (RFC 7512), as --sign-key takes one for a
key that stays in its token, HSM or key service:

    pkcs11:token=signing;object=signkey;type=private

The URI is handed to OpenSSL's PKCS#11 engine as it is (its
percent-encoding included); only what would defeat the PIN's one way in is
refused here: a PIN written into the URI would land on osslsigncode's
command line and in every log that records it."""

from urllib.parse import unquote

from ..problem import Problem

SCHEME = "pkcs11:"
# RFC 7512's query attribute that carries the PIN itself.
_PIN_VALUE = "pin-value"


def is_pkcs11_uri(text):
    """Whether a --sign-key value names a key in a token rather than a
    file (URI schemes are case-insensitive)."""
    return text[:len(SCHEME)].lower() == SCHEME


def check_uri(uri, pin_variable):
    """A Problem when the URI cannot serve as the key's name: nothing named
    after the scheme, or a PIN in it (pin_variable: where the PIN is read
    from instead)."""
    path, _, query = uri[len(SCHEME):].partition("?")
    attributes = [a for a in path.split(";") + query.split("&") if a]
    if not path:
        raise Problem(f"--sign-key {uri}: names no key (give at least its token= and object= or id=)")
    names = [unquote(a.partition("=")[0]).strip().lower() for a in attributes]
    if _PIN_VALUE in names:
        # The URI is not quoted back: it holds the PIN.
        raise Problem(f"--sign-key: the PKCS#11 URI holds the token's PIN ({_PIN_VALUE}=), which would then "
                      f"stand on osslsigncode's command line and in the build's logs; take it out of the URI "
                      f"and set the environment variable {pin_variable} to the PIN instead")
