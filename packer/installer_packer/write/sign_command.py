"""Signing with the packager's own tool: a command template, run through
the platform's shell with {file} replaced by the path of the file to sign
in place (signtool, AzureSignTool, jsign, a script of their own).

It runs twice: on the wizard (a .ps1 file), then on the finished
installer. The packer trusts neither run: it reads each result back with
the same readers inspect uses and refuses the installer when the command
failed, ran too long, left no signature or one that does not hold, changed
anything but the signature, or signed the two files with different
certificates."""

import os
import shlex
import shutil
import signal
import subprocess
import tempfile
from dataclasses import dataclass

from ..problem import Problem, read_input
from ..read.installer import open_installer
from ..read.script_signature import BEGIN, read_script_signature
from ..read.signature import covered_digest, read_signature

PLACEHOLDER = "{file}"
# Seconds a run may take before it is stopped: time for a cloud service's
# round trips, a time-stamp server's retries and a token that waits for a
# touch, not for a prompt nobody sees (the command gets no terminal).
TIMEOUT = 300.0
# The line that opens PowerShell's signature block, with the line break
# before it: what precedes it is the script's signed text.
_BLOCK = ("\r\n" + BEGIN + "\r\n").encode("utf-8")
_WINDOWS = os.name == "nt"


def shell_line(template, path):
    """The template with every {file} replaced by path, quoted for the
    shell that runs it: sh's single quotes, or cmd.exe's double quotes on
    Windows, where a path cannot hold a double quote and a % would be
    expanded even inside the quotes."""
    if _WINDOWS:
        if "%" in str(path):
            raise Problem(f"{path}: holds a %, which cmd.exe would expand in --sign-command's {PLACEHOLDER}; "
                          "write the installer into another folder")
        quoted = f'"{path}"'
    else:
        quoted = shlex.quote(str(path))
    return template.replace(PLACEHOLDER, quoted)


@dataclass(frozen=True)
class SignCommand:
    """The template and the seconds each run may take."""
    template: str
    timeout: float = TIMEOUT

    def ready(self):
        """The command, once its settings are checked; a Problem when it
        cannot serve."""
        if PLACEHOLDER not in self.template:
            raise Problem(f"--sign-command {self.template}: holds no {PLACEHOLDER}, which stands for the file "
                          "to sign in place")
        if not self.timeout > 0:
            raise Problem(f"--sign-command-timeout {self.timeout:g}: give the seconds a signing may take, more "
                          "than 0")
        return self

    def sign_script(self, unsigned, signed):
        """Copies the script unsigned to the new file signed, lets the
        command sign that, and gives its Signature once held: signed, whole,
        over the script's text as it was."""
        self.ready()
        original = read_input(unsigned)
        shutil.copyfile(unsigned, signed)
        what = "its wizard.ps1"
        self._run(signed, what)
        script = read_input(signed)
        whose = f"the signature the --sign-command gave {what}"
        signature = read_script_signature(script, whose)
        if signature is None:
            raise Problem(f"the --sign-command exited 0, but {what} carries no Authenticode signature")
        _held(signature, whose, "the script")
        at = script.rfind(_BLOCK)
        if script[:at] != original:
            raise Problem(f"the --sign-command changed the text of {what} before its signature block; the "
                          "launcher stages the script byte for byte, so the command must sign it as it is")
        return signature

    def sign_installer(self, unsigned, signed, wizard_signature):
        """Copies the installer unsigned to the new file signed, lets the
        command sign that, holds the result as sign_script does, and to the
        wizard's signer; gives the summary's clause."""
        shutil.copyfile(unsigned, signed)
        what = "the installer"
        self._run(signed, what)
        if not os.path.exists(signed):
            raise Problem(f"the --sign-command removed {what} it was to sign")
        try:
            installer = open_installer(signed)
        except Problem as problem:
            raise Problem(f"the --sign-command left {what} in a form no signing writes: {problem}")
        if installer.signature is None:
            raise Problem(f"the --sign-command exited 0, but {what} carries no Authenticode signature")
        whose = f"the signature the --sign-command gave {what}"
        signature = read_signature(installer)
        _held(signature, whose, "the file")
        before = covered_digest(open_installer(unsigned), signature.digest_algorithm)
        if before != signature.file_digest:
            raise Problem(f"the --sign-command changed bytes of {what} outside its certificate table and "
                          "checksum; it may add the signature and nothing else")
        if signature.certificate != wizard_signature.certificate:
            raise Problem(f"the --sign-command signed {what} with the certificate of {signature.subject} "
                          f"(serial {signature.serial}) and its wizard.ps1 with that of "
                          f"{wizard_signature.subject} (serial {wizard_signature.serial}); both must be signed "
                          "with the same certificate, or application control that trusts the installer "
                          "refuses its wizard")
        stamp = (f"time-stamped by {signature.time_stamp[1]}" if signature.time_stamp
                 else "without a time stamp")
        return f"signed with the --sign-command as {signature.subject}, its wizard.ps1 too, {stamp}"

    def _run(self, path, what):
        """Runs the command on path; a Problem naming what it signed when it
        exits non-zero (with the last line it printed) or is stopped after
        the timeout. Its output goes to an unnamed temporary file, not a
        pipe, so that a process it leaves behind cannot hold the packer."""
        line = shell_line(self.template, path)
        with tempfile.TemporaryFile() as output:
            if _WINDOWS:
                started = dict(creationflags=subprocess.CREATE_NEW_PROCESS_GROUP)
            else:
                # A session of its own: the group that is stopped together,
                # and no terminal to wait on a prompt at.
                started = dict(start_new_session=True)
            try:
                process = subprocess.Popen(line, shell=True, stdin=subprocess.DEVNULL, stdout=output,
                                           stderr=subprocess.STDOUT, **started)
            except OSError as e:
                raise Problem(f"the --sign-command cannot be started to sign {what}: {e.strerror}")
            try:
                status = process.wait(timeout=self.timeout)
            except subprocess.TimeoutExpired:
                _stop(process)
                raise Problem(f"the --sign-command did not end within {self.timeout:g} s signing {what} and "
                              "was stopped (--sign-command-timeout sets the limit)")
            output.seek(0)
            printed = output.read().decode("utf-8", errors="replace")
        if status != 0:
            last = next((x.strip() for x in reversed(printed.splitlines()) if x.strip()), "")
            raise Problem(f"the --sign-command exited with status {status} signing {what}: "
                          f"{last or 'it printed nothing'}")
        if not os.path.exists(path):
            raise Problem(f"the --sign-command removed {what} it was to sign")


def _held(signature, whose, what):
    """A Problem when a signature is not whole or does not sign what it
    lies in (what: "the file", "the script")."""
    if signature.damage:
        raise Problem(f"{whose} does not hold: {signature.damage}")
    if not signature.matches:
        raise Problem(f"{whose} does not hold: the digest it signed is not that of {what}")


def _stop(process):
    """Stops the command with every process it started that stayed in its
    group, and waits for the shell."""
    if _WINDOWS:
        # taskkill ends the tree under the shell; the shell itself last.
        subprocess.run(["taskkill", "/F", "/T", "/PID", str(process.pid)], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        process.kill()
    else:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    process.wait()
