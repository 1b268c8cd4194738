"""The parts of an Authenticode signature the signature tests change, found
by their own encoding: in an installer's certificate table (PKCS #7 DER as
it is) or in a PowerShell script's signature block (the same DER in
base64 lines). Run as a program after a signing command, it changes one
byte of what the command wrote:

    python3 signed_parts.py MODE FILE

MODE: value-exe, attribute-exe, value-ps1, attribute-ps1 (one byte changed
in the signer's signature value or in its signing-time attribute, of the
installer's signature or of the script's; a file of the other kind is left
as it is), or sign (nothing changed)."""

import base64
import sys

from asn1crypto import cms

BEGIN = b"\r\n# SIG # Begin signature block\r\n"
END = b"# SIG # End signature block\r\n"
# The fixed signing time the packer signs with.
FIXED_TIME = "1767225600"


def script_der(script):
    """(the script up to and with its block's first line, the block's DER)."""
    at = script.rindex(BEGIN) + len(BEGIN)
    lines = script[at:].split(b"\r\n")
    return script[:at], base64.b64decode(b"".join(line[2:] for line in lines[:-2]))


def with_block(head, der):
    """The script's head with der as its block, in osslsigncode's lines."""
    text = base64.b64encode(der)
    return head + b"".join(b"# " + text[i:i + 64] + b"\r\n" for i in range(0, len(text), 64)) + END


def exe_table(data):
    """(offset, length) of an installer's PKCS #7 data in its certificate
    table, from the PE header's security directory."""
    pe = int.from_bytes(data[0x3C:0x40], "little")
    optional = pe + 24
    directories = optional + (96 if data[optional:optional + 2] == b"\x0b\x01" else 112)
    at = int.from_bytes(data[directories + 32:directories + 36], "little")
    return at + 8, int.from_bytes(data[at:at + 4], "little") - 8


def signer(der):
    """The first SignerInfo of a PKCS #7 signed-data block."""
    return cms.ContentInfo.load(der)["content"]["signer_infos"][0]


def part_offset(der, part, inside):
    """Where `inside` bytes into a part's encoding lie in der (negative:
    from its end)."""
    encoded = part.dump()
    at = der.find(encoded)
    assert at >= 0
    return at + (inside if inside >= 0 else len(encoded) + inside)


def signing_time(info):
    """The signer's signing-time attribute."""
    return next(a for a in info["signed_attrs"] if a["type"].native == "signing_time")


def changed_byte(der, where):
    """der with one byte changed: in the signer's signature value, or a
    digit of the seconds of its signing time (still a time, but not the one
    signed)."""
    info = signer(der)
    at = part_offset(der, info["signature"], -5) if where == "value" else \
        part_offset(der, signing_time(info)["values"][0], -2)
    data = bytearray(der)
    data[at] ^= 0x01
    return bytes(data)


def change_file(path, where):
    """Changes a byte of the signature in the signed file at path (an
    installer or a .ps1 script)."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".ps1"):
        head, der = script_der(data)
        data = with_block(head, changed_byte(der, where))
    else:
        at, length = exe_table(data)
        data = data[:at] + changed_byte(data[at:at + length], where) + data[at + length:]
    with open(path, "wb") as f:
        f.write(data)


def main(mode, path):
    where, _, kind = mode.partition("-")
    if mode != "sign" and path.endswith(".ps1") == (kind == "ps1"):
        change_file(path, where)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
