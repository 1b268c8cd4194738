"""Authenticode signing with osslsigncode (SHA-256): the wizard the installer
carries, as PowerShell signs a script (a comment block at its end), and then
the installer itself, with the same certificate, key, digest and time-stamp
server. The key is a file, or stays in a PKCS#11 token (a USB token, an
HSM, a cloud key service's PKCS#11 library) that OpenSSL's PKCS#11 engine
reaches inside osslsigncode's own process. Or the packager's own tool signs
both files (sign_command).

Without a time-stamp server both signatures are made with a fixed signing
time, so the same inputs give the same bytes; that time is only the
signer's own claim (a time-stamp is what dates a signature for Windows).

The key's password or the token's PIN, when it has one, comes from the
environment variable SIGN_KEY_PASSWORD and reaches osslsigncode through a
pipe: it never appears on a command line, in the output or in a file."""

import os
import re
import shutil
import subprocess
from dataclasses import dataclass, field

from ..problem import Problem, read_input
from . import sign_command
from .pkcs11_uri import check_uri, is_pkcs11_uri

PASSWORD_VARIABLE = "SIGN_KEY_PASSWORD"
# 2026-01-01 00:00 UTC, the fixed moment the packer gives zipped folders'
# entries too: OpenSSL would otherwise write the clock's time into every
# signature's signed attributes.
FIXED_SIGNING_TIME = 1767225600
_UTF8_BOM = b"\xef\xbb\xbf"
# OpenSSL's error stack and the prompts say nothing a person can act on;
# osslsigncode's own lines name the file and the problem. The PKCS#11
# engine adds its greeting, its prompt and lines of its own internals.
_NOISE = re.compile(r"^[0-9A-F]+:error:|pass phrase|^Failed$|^\s*$|^Engine \"pkcs11\" set\.$|"
                    r"^Enter PKCS#11 token PIN|returning NULL|returned NULL$")
# What the token itself answered (PIN incorrect, PIN locked, ...), which
# only OpenSSL's error stack carries.
_TOKEN_SAYS = re.compile(r"^[0-9A-F]+:error:[0-9A-F]+:PKCS#11 module:[^:]*:([^:]+):")


@dataclass(frozen=True)
class Signer:
    """The signing settings: a certificate (PEM, its chain may follow) and a
    key (PEM), or one PKCS#12 bundle given as either or both, or the
    certificate and a key in a token, named by a PKCS#11 URI, with the
    token's PKCS#11 library (pkcs11_module); an optional RFC 3161
    time-stamp server. Or instead of all of these the packager's own
    signing command (a template with {file}) and how many seconds it may
    take."""
    cert: str = ""
    key: str = ""
    timestamp_url: str = ""
    pkcs11_module: str = ""
    command: str = ""
    command_timeout: float = sign_command.TIMEOUT
    # The command's signature of the wizard, which the installer's must
    # share its certificate with.
    _signed: dict = field(default_factory=dict, compare=False, repr=False)

    @property
    def wanted(self):
        """Whether signing was asked for: a file, a key, a module or a
        command named."""
        return bool(self.cert or self.key or self.pkcs11_module or self.command)

    def _command(self):
        """The packager's signing command, checked against the settings it
        excludes; None when signing goes through osslsigncode."""
        if not self.command:
            return None
        given = [o for o, v in (("--sign-key", self.key), ("--sign-cert", self.cert),
                                ("--sign-pkcs11-module", self.pkcs11_module),
                                ("--sign-timestamp-url", self.timestamp_url)) if v]
        if given:
            raise Problem(f"--sign-command runs your own signing tool, which takes its certificate, key and "
                          f"time-stamp server itself: leave {', '.join(given)} empty, or leave --sign-command "
                          "empty to sign with osslsigncode")
        return sign_command.SignCommand(self.command, self.command_timeout)

    def credentials(self):
        """osslsigncode's options for the credentials and how the summary
        names them; a Problem for a setting that cannot serve."""
        if is_pkcs11_uri(self.key):
            return self._token_credentials()
        if self.pkcs11_module:
            raise Problem(f"--sign-pkcs11-module names a token's PKCS#11 library, for a key in the token "
                          f"given as a pkcs11: URI in --sign-key; --sign-key names {self.key or 'nothing'}")
        bundle = next(((f, s, o) for f, s, o in ((self.cert, "--sign-cert", self.key),
                                                   (self.key, "--sign-key", self.cert)) if _is_bundle(f)), None)
        if bundle:
            path, setting, other = bundle
            if other and other != path:
                raise Problem(f"the PKCS#12 bundle {path} holds certificate and key; leave the other setting "
                              f"empty or name the same file (it names {other})")
            _check_file(setting, path)
            return ["-pkcs12", path], f"the PKCS#12 bundle {path}"
        _check_file("--sign-cert", self.cert)
        _check_file("--sign-key", self.key)
        return ["-certs", self.cert, "-key", self.key], f"the certificate {self.cert} and key {self.key}"

    def _token_credentials(self):
        """osslsigncode's options for a key in a token: the engine comes
        from OpenSSL's engines folder, the module and the certificate from
        the settings."""
        check_uri(self.key, PASSWORD_VARIABLE)
        if not self.pkcs11_module:
            raise Problem(f"--sign-key {self.key}: a key in a token needs --sign-pkcs11-module, the token's "
                          "PKCS#11 library")
        _check_file("--sign-pkcs11-module", self.pkcs11_module)
        if _is_bundle(self.cert):
            raise Problem(f"--sign-cert {self.cert}: with a key in a token, give the certificate alone "
                          "(PEM), not a PKCS#12 bundle")
        if not self.cert:
            raise Problem(f"--sign-key {self.key}: a key in a token needs its certificate in --sign-cert")
        _check_file("--sign-cert", self.cert)
        return (["-pkcs11module", self.pkcs11_module, "-certs", self.cert, "-key", self.key],
                f"the key {self.key} in the token of {self.pkcs11_module} and the certificate {self.cert}")

    def ready(self):
        """osslsigncode's path, the credentials' options and how the summary
        names them; a Problem when signing cannot start. Packing asks first,
        as compressing can take minutes before the signing. For a signing
        command: the command, checked."""
        command = self._command()
        if command:
            return command.ready()
        credentials, described = self.credentials()
        tool = shutil.which("osslsigncode")
        if tool is None:
            raise Problem("osslsigncode is not on PATH: install it to sign, or leave --sign-cert and "
                          "--sign-key empty")
        return tool, credentials, described

    def sign_script(self, unsigned, signed):
        """Signs the PowerShell script `unsigned` (a .ps1 file, which is how
        osslsigncode knows it) into the new file `signed`: its bytes, then
        the signature block. A Problem when the script is not in the form
        Windows PowerShell 5.1 checks a signature of, or when it cannot be
        signed."""
        problem = script_form_problem(read_input(unsigned))
        if problem:
            raise Problem(f"{unsigned}: {problem}")
        command = self._command()
        if command:
            self._signed["wizard"] = command.sign_script(unsigned, signed)
            return
        self._sign(unsigned, signed, " its wizard.ps1")

    def sign(self, unsigned, signed):
        """Signs the installer `unsigned` into the new file `signed`; returns
        how the summary says it was signed. A Problem saying why when it
        cannot (the caller names the installer). With a signing command,
        after sign_script."""
        command = self._command()
        if command:
            return command.sign_installer(unsigned, signed, self._signed["wizard"])
        described = self._sign(unsigned, signed, "")
        stamp = f"time-stamped by {self.timestamp_url}" if self.timestamp_url else "without a time stamp"
        return f"signed with {described}, its wizard.ps1 too, {stamp}"

    def _sign(self, unsigned, signed, what):
        """Runs osslsigncode; what: " its wizard.ps1" or "", for the
        message. Returns how the credentials are named."""
        tool, credentials, described = self.ready()
        args = [tool, "sign", *credentials, "-h", "sha256"]
        if self.timestamp_url:
            args += ["-ts", self.timestamp_url]
        else:
            args += ["-time", str(FIXED_SIGNING_TIME)]
        password = os.environ.get(PASSWORD_VARIABLE, "")
        token = is_pkcs11_uri(self.key)
        status, report = _run(args, password, unsigned, signed, "the token's PIN" if token else "a key with a password")
        if status != 0 or not os.path.exists(signed) or os.path.getsize(signed) == 0:
            lines = report.splitlines()
            reason = "; ".join([line.strip() for line in lines if not _NOISE.search(line)]
                               + [f"the token says: {m.group(1)}" for m in map(_TOKEN_SAYS.search, lines) if m])
            hint = ""
            if token and re.search(r"\bPIN\b", reason) and not password:
                hint = f" (the token's PIN is read from the environment variable {PASSWORD_VARIABLE}, which is not set)"
            elif "password" in reason.lower() and not password:
                hint = f" (the key's password is read from the environment variable {PASSWORD_VARIABLE}, which is not set)"
            raise Problem(f"osslsigncode could not sign{what} with {described}: "
                          f"{reason or 'no reason given'}{hint}")
        return described


def script_form_problem(script):
    """Why Windows PowerShell 5.1 could not check a signature of this
    script (bytes), or None: it reads a script without a byte-order mark in
    the machine's code page and digests another text than was signed
    wherever that is not UTF-8, and it digests a script with bare LF line
    ends as another text too."""
    if not script.startswith(_UTF8_BOM):
        return "is not UTF-8 with a byte-order mark, which Windows PowerShell 5.1 needs to check its signature"
    if script.count(b"\n") != script.count(b"\r\n"):
        return "has line ends other than CR LF, with which Windows PowerShell 5.1 does not check its signature"
    return None


def _run(args, password, unsigned, signed, secret):
    """osslsigncode's exit status and output; secret: how a message names
    the password. It would ask on the terminal for a missing password or
    PIN: with no terminal of its own (a new session) and no input it gives
    up instead."""
    posix = os.name == "posix"
    if password and not posix:
        raise Problem(f"{secret} ({PASSWORD_VARIABLE}) needs a system where "
                      "osslsigncode can read it from a pipe (Linux or macOS); here it would have to go on "
                      "its command line")
    read_end = None
    if password:
        read_end, write_end = os.pipe()
        # A password fits in the pipe's buffer, so it is written and closed
        # before the tool starts reading.
        try:
            os.write(write_end, password.encode())
        finally:
            os.close(write_end)
        args = args + ["-readpass", f"/dev/fd/{read_end}"]
    try:
        p = subprocess.run(args + ["-in", unsigned, "-out", signed], stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                           start_new_session=posix, pass_fds=() if read_end is None else (read_end,))
        return p.returncode, p.stdout
    finally:
        if read_end is not None:
            os.close(read_end)


def _is_bundle(path):
    return path.lower().endswith((".p12", ".pfx"))


def _check_file(setting, path):
    if not path:
        raise Problem(f"{setting} is not set")
    if not os.path.exists(path):
        raise Problem(f"{setting} {path}: does not exist")
    if not os.path.isfile(path) or not os.access(path, os.R_OK):
        raise Problem(f"{setting} {path}: is not a readable file")
