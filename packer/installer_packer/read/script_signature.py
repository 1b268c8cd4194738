"""A PowerShell script's Authenticode signature, read: the carried wizard's.

PowerShell keeps a script's signature in its last lines, a comment block
of the PKCS #7 data in base64:

    ...the script's last line\r\n
    # SIG # Begin signature block\r\n
    # MIIF...\r\n
    # SIG # End signature block\r\n

What it signs is the script's text before the line break that opens the
block, as UTF-16LE, the byte-order mark's character included. That is the
digest osslsigncode signs and checks, measured against it on scripts in
UTF-8 with and without a byte-order mark, in UTF-16LE, with LF line ends
and without a last line break. The signed data are held to the same checks
as the installer's own signature (signature.read_signed_data)."""

import base64
import binascii
import codecs
from typing import TYPE_CHECKING, Optional

from ..problem import Problem

if TYPE_CHECKING:
    from .signature import Signature

BEGIN = "# SIG # Begin signature block"
END = "# SIG # End signature block"
_LINE = "\r\n"
_LINE_PREFIX = "# "


def _encoding(script):
    """The encoding a script's text is read in: by its byte-order mark,
    and UTF-8 without one."""
    return "utf-16-le" if script.startswith(codecs.BOM_UTF16_LE) else "utf-8"


def read_script_signature(script, whose) -> Optional["Signature"]:
    """The Signature of script (bytes), or None when it carries no
    signature block; whose: how messages name the signature. A Problem when
    the block cannot be read."""
    encoding = _encoding(script)
    if BEGIN.encode(encoding) not in script:
        return None
    try:
        text = script.decode(encoding)
    except UnicodeDecodeError:
        raise Problem(f"{whose} is damaged (the script is not valid {encoding.upper()}, so its digest "
                      "cannot be computed)")
    at = text.rfind(_LINE + BEGIN + _LINE)
    if at < 0:
        raise Problem(f"{whose} is damaged (its block's first line is not a line of its own after CR LF)")
    lines = text[at + len(_LINE):].split(_LINE)
    # The block's lines, its end line, and nothing after that but the end
    # line's own line break.
    if lines[-1] == "":
        lines.pop()
    if len(lines) < 3 or lines[-1] != END:
        raise Problem(f"{whose} is damaged (its block does not end with \"{END}\" as the script's last line)")
    body = lines[1:-1]
    if not all(line.startswith(_LINE_PREFIX) for line in body):
        raise Problem(f"{whose} is damaged (a line of its block is no \"{_LINE_PREFIX}\" comment)")
    try:
        der = base64.b64decode("".join(line[len(_LINE_PREFIX):] for line in body), validate=True)
    except (binascii.Error, ValueError):
        raise Problem(f"{whose} is damaged (its block is not base64)")
    # Imported only for a signed script, as report imports the
    # installer's: the readers of signed data take a third of the start.
    from .signature import read_signed_data
    signed = read_signed_data(der, whose)
    if signed.length != len(der):
        raise Problem(f"{whose} is damaged (its block holds more than its PKCS #7 data)")
    digest = signed.new_digest(whose)
    digest.update(text[:at].encode("utf-16-le"))
    return signed.signature(digest)
