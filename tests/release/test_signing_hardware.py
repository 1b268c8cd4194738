"""Signing with a key that stays in its token, and with the packager's own
signing command, through `make` and the installed command.

The token is SoftHSM2's, made for the suite, its keys generated inside it:
the tests never hold a key, only its certificate. osslsigncode reaches it
through OpenSSL's PKCS#11 engine. strace records every command line the
build starts (make's, CMake's, the packer's and osslsigncode's), and the
osslsigncode shim of the key-file tests records what its -readpass names."""

import json
import os
import re
import shutil
import subprocess
from pathlib import Path
from urllib.parse import quote

import pytest

from conftest import SETUP, WHEEL, WORK, build_env, run
from test_signing import SHIM_SCRIPT, carried_wizard, carrying, observed, signing_lines, staged_wizard, unsigned_view

HERE = WORK / "token"
MODULE = "/usr/lib/softhsm/libsofthsm2.so"
LABEL = "signing"
# Made to break any shell or command line it passes through; strace shows
# every one of its characters as it is.
PIN = "4711 $HOME `id`;'pin'"
KEY = f"pkcs11:token={LABEL};object=signkey;type=private"
OTHER_KEY = f"pkcs11:token={LABEL};object=otherkey;type=private"
SIGNER = "Token Test Signer"
OTHER_SIGNER = "Token Other Signer"
# The fixed signing time the packer signs with, which the command's own
# osslsigncode calls use too.
FIXED_TIME = "1767225600"

# A packager's signing script: signs the file it is given in place with the
# token's key, the PIN through a pipe of its own. Its first argument makes it
# misbehave in one way for the command cases.
SIGN_SCRIPT = r"""#!/bin/bash
set -e
mode=$1 file=$2
key="pkcs11:token=signing;object=signkey;type=private" cert="$TOKEN_DIR/signkey.pem"
case "$file" in *.ps1) script=yes ;; *) script= ;; esac
flip() { printf '#' | dd of="$1" bs=1 seek=96 conv=notrunc status=none; }
case "$mode" in
  change-wizard) [ -n "$script" ] && printf '# one more line\r\n' >> "$file" ;;
  other-certificate) [ -z "$script" ] && key="pkcs11:token=signing;object=otherkey;type=private" \
                       && cert="$TOKEN_DIR/otherkey.pem" ;;
  change-installer) [ -z "$script" ] && flip "$file" ;;
  hang) sleep 600 & echo $! > "$TOKEN_DIR/hang.pid"; wait ;;
esac
osslsigncode sign -pkcs11module /usr/lib/softhsm/libsofthsm2.so -certs "$cert" -key "$key" \
  -readpass <(printf %s "$SIGN_KEY_PASSWORD") -h sha256 -time 1767225600 -in "$file" -out "$file.signed" >/dev/null
mv -f -- "$file.signed" "$file"
if [ "$mode" = break-signature ] && [ -z "$script" ]; then flip "$file"; fi
exit 0
"""


def tool(env, *args):
    p = subprocess.run(args, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    assert p.returncode == 0, p.stdout + p.stderr
    return p.stdout


@pytest.fixture(scope="session")
def token():
    """The token, its two keys made inside it, their certificates (each
    self-signed in the token), and the signing script."""
    shutil.rmtree(HERE, ignore_errors=True)
    (HERE / "objects").mkdir(parents=True)
    conf = HERE / "softhsm2.conf"
    conf.write_text(f"directories.tokendir = {HERE / 'objects'}\nobjectstore.backend = file\nlog.level = ERROR\n")
    env = dict(os.environ, SOFTHSM2_CONF=str(conf))
    tool(env, "softhsm2-util", "--init-token", "--free", "--label", LABEL, "--pin", PIN, "--so-pin", "so-5678")
    for number, label, name in (("01", "signkey", SIGNER), ("02", "otherkey", OTHER_SIGNER)):
        tool(env, "pkcs11-tool", "--module", MODULE, "--token-label", LABEL, "--login", "--pin", PIN,
             "--keypairgen", "--key-type", "rsa:2048", "--id", number, "--label", label)
        # The set-up's own command line holds the PIN; the packer's never do.
        tool(env, "openssl", "req", "-new", "-x509", "-engine", "pkcs11", "-keyform", "engine",
             "-key", f"pkcs11:token={LABEL};object={label};type=private;pin-value={quote(PIN, safe='')}",
             "-subj", f"/CN={name}", "-days", "2", "-addext", "extendedKeyUsage=codeSigning",
             "-out", str(HERE / f"{label}.pem"))
    keys = tool(env, "pkcs11-tool", "--module", MODULE, "--token-label", LABEL, "--login", "--pin", PIN,
                "--list-objects", "--type", "privkey")
    assert keys.count("Access:     sensitive, always sensitive, never extractable, local") == 2, keys
    script = HERE / "sign in place.sh"
    script.write_text(SIGN_SCRIPT)
    script.chmod(0o755)
    shim = HERE / "shim" / "osslsigncode"
    shim.parent.mkdir()
    shim.write_text(SHIM_SCRIPT)
    shim.chmod(0o755)
    return HERE


def environment(base, case, pin=PIN):
    """The environment of one run: the token's configuration, the shim
    first on PATH, a temporary folder of the run's own, and the PIN when
    given."""
    temporary = HERE / "tmp" / case
    shutil.rmtree(temporary, ignore_errors=True)
    temporary.mkdir(parents=True)
    env = dict(base, SOFTHSM2_CONF=str(HERE / "softhsm2.conf"), TOKEN_DIR=str(HERE), TMPDIR=str(temporary),
               OSSLSIGNCODE_LOG=str(HERE / "logs" / f"{case}.shim"))
    env["PATH"] = f"{HERE / 'shim'}:{env['PATH']}"
    env.pop("SIGN_KEY_PASSWORD", None)
    if pin is not None:
        env["SIGN_KEY_PASSWORD"] = pin
    return env


def traced(case, cmd, cwd, env):
    """Runs cmd under strace, which records every program started below
    it with its whole command line; gives the run and that record. With
    seccomp-bpf only the traced call (execve) stops a process, not every
    call it makes: the same record, at a fraction of the cost."""
    logs = HERE / "logs"
    logs.mkdir(exist_ok=True)
    trace = logs / f"{case}.strace"
    for old in (trace, logs / f"{case}.shim"):
        old.unlink(missing_ok=True)
    p = run(["strace", "-f", "--seccomp-bpf", "-qq", "-e", "trace=execve", "-s", "1000000", "-o", str(trace), *cmd],
            cwd, env)
    return p, trace.read_text(), (logs / f"{case}.shim").read_text() if (logs / f"{case}.shim").exists() else ""


def started(record, program):
    """The command lines of the program's runs in an strace record."""
    return [line for line in record.splitlines() if re.search(rf'execve\("[^"]*/{program}", ', line)]


def verify(path, certificate):
    p = subprocess.run(["osslsigncode", "verify", "-CAfile", str(certificate), "-in", str(path)],
                       stdin=subprocess.DEVNULL, capture_output=True, text=True)
    assert p.returncode == 0 and "Signature verification: ok" in p.stdout, p.stdout + p.stderr
    return re.findall(r"Subject: (.*)", p.stdout)[0]


def make(tree, case, env, **settings):
    """`make installer` in the tree with these SIGN_ settings (all others
    empty), under strace; no installer from an earlier case is left to
    stand for this one's."""
    tree.installer.unlink(missing_ok=True)
    names = ("SIGN_CERT", "SIGN_KEY", "SIGN_PKCS11_MODULE", "SIGN_TIMESTAMP_URL", "SIGN_COMMAND",
             "SIGN_COMMAND_TIMEOUT")
    return traced(case, ["make", "installer", *(f"{n}={settings.get(n, '')}" for n in names)], tree.source, env)


def token_settings(key=KEY, cert="signkey.pem", module=MODULE):
    return {"SIGN_KEY": key, "SIGN_CERT": str(HERE / cert) if cert else "", "SIGN_PKCS11_MODULE": module}


def secrets_in_files(*folders):
    """The files under the folders that hold the PIN, in UTF-8 or UTF-16."""
    secret = [PIN.encode(), PIN.encode("utf-16-le")]
    found = []
    for folder in folders:
        for dirpath, _, files in os.walk(folder):
            for name in files:
                if any(s in Path(dirpath, name).read_bytes() for s in secret):
                    found.append(os.path.join(dirpath, name))
    return found


@pytest.fixture(scope="session")
def token_signed(token, builds):
    """The installer `make` signs with the token's key, kept with its
    output and records."""
    tree = builds["b"]
    p, record, shim = make(tree, "make-token", environment(build_env("UTC0"), "make-token"), **token_settings())
    assert p.returncode == 0, p.stdout
    copy = HERE / "signed" / f"token-{SETUP}"
    copy.parent.mkdir(exist_ok=True)
    shutil.copy(tree.installer, copy)
    return p.stdout, record, shim, copy


def signed_as_the_unsigned_build(exe, unsigned, tmp, signer=SIGNER):
    """Both signatures verify against the signer's certificate, name the
    same signer, and the installer is the unsigned build's but for its
    signed wizard and its signature."""
    wizard = staged_wizard(exe)
    own = (unsigned.source / "assets" / "wizard.ps1").read_bytes()
    assert wizard.startswith(own + b"\r\n# SIG # Begin signature block\r\n"), "the wizard is not signed as a script"
    staged = tmp / "wizard.ps1"
    staged.write_bytes(wizard)
    certificate = HERE / ("signkey.pem" if signer == SIGNER else "otherkey.pem")
    assert verify(staged, certificate) == verify(exe, certificate) == f"/CN={signer}"
    # Compressed once signed, as the packer compresses any wizard.
    assert unsigned_view(exe.read_bytes()) == unsigned_view(carrying(unsigned, carried_wizard(exe),
                                                                     tmp / "expected.exe")), \
        "signing changed more than the wizard and the signature"


def test_make_signs_with_the_key_in_the_token(token_signed, builds, tmp_path):
    output, record, shim, exe = token_signed
    lines = signing_lines(output)
    assert lines == [f"signed with the key {KEY} in the token of {MODULE} and the certificate "
                     f"{HERE / 'signkey.pem'}, its wizard.ps1 too, without a time stamp"], output
    signed_as_the_unsigned_build(exe, builds["a"], tmp_path)
    # The record is not empty: it saw the packer start the real osslsigncode
    # twice (after the shim), with the token's module and key, the PIN
    # through a pipe.
    signings = started(record, "osslsigncode")
    assert len(signings) == 4 and len(started(record, "make")) >= 1, record
    assert all(f'"-pkcs11module", "{MODULE}"' in s and f'"-key", "{KEY}"' in s for s in signings), signings
    assert all(re.search(r'"-readpass", "/dev/fd/\d+"', s) for s in signings), signings
    assert shim.splitlines().count("readpass fifo") == 2, shim
    assert PIN not in record, "the PIN was on a command line the build started"
    assert PIN not in output


def test_the_pin_is_in_no_file_the_build_leaves(token_signed, builds):
    tree = builds["b"]
    assert secrets_in_files(tree.build, tree.installer.parent, HERE / "tmp", HERE / "logs", HERE / "signed") == []


def inputs(tree):
    """The packer's options for the tree's application and sample payload."""
    return ["--app-json", str(tree.source / "assets" / "app.json"), "--payload", str(tree.sample / "payload.zip")]


def test_the_installed_command_signs_with_the_token_as_make_does(token_signed, builds, command, tmp_path):
    base = {"PATH": f"{command.parent}:/usr/bin:/bin"}
    made = []
    for run_number in (1, 2):
        case = f"command-token-{run_number}"
        out = tmp_path / f"run {run_number}"
        out.mkdir()
        args = [str(command), *inputs(builds["b"]), "-o", str(out / SETUP), "--sign-key", KEY, "--sign-pkcs11-module", MODULE, "--sign-cert", str(HERE / "signkey.pem")]
        p, record, shim = traced(case, args, out, environment(base, case))
        assert p.returncode == 0, p.stdout
        assert len(started(record, "osslsigncode")) == 4 and shim.splitlines().count("readpass fifo") == 2, record
        assert PIN not in record and PIN not in p.stdout
        made.append((out / SETUP).read_bytes())
    # Without a time-stamp the same inputs give the same bytes: twice here,
    # and as make signed them in another tree.
    assert made[0] == made[1] == token_signed[3].read_bytes(), "signing the same inputs gave other bytes"


def test_the_token_signed_installer_stages_its_signed_wizard(token_signed, builds, wine, tmp_path):
    exe = token_signed[3]
    wizard = staged_wizard(exe)
    signed, unsigned = observed(wine, exe), observed(wine, builds["a"].installer)
    assert signed["copies"]["wizard.ps1"] == wizard, "the launcher staged other bytes than the signed wizard"
    staged = tmp_path / "staged-wizard.ps1"
    staged.write_bytes(signed["copies"]["wizard.ps1"])
    assert verify(staged, HERE / "signkey.pem") == f"/CN={SIGNER}"
    assert (signed["code"], signed["notices"], signed["leftovers"]) == (0, [], [])
    unsigned["copies"]["wizard.ps1"] = wizard
    assert signed == unsigned


TOKEN_FAILURES = [
    # id, settings, SIGN_KEY_PASSWORD, what the one error line says
    ("wrong-pin", token_settings(), "0000", "the token says: PIN incorrect"),
    ("pin-not-set", token_settings(), None, "the token's PIN is read from the environment variable SIGN_KEY_PASSWORD, "
                                            "which is not set"),
    ("pin-in-the-uri", token_settings(key=f"{KEY};pin-value={quote(PIN, safe='')}"), PIN,
     "the PKCS#11 URI holds the token's PIN (pin-value=)"),
    ("pin-in-the-uri-query", token_settings(key=f"{KEY}?PIN-Value={quote(PIN, safe='')}"), PIN,
     "the PKCS#11 URI holds the token's PIN (pin-value=)"),
    ("no-module", token_settings(module=""), PIN, f"--sign-key {KEY}: a key in a token needs --sign-pkcs11-module"),
    ("module-missing", token_settings(module="/nonexistent/libtoken.so"), PIN,
     "--sign-pkcs11-module /nonexistent/libtoken.so: does not exist"),
    ("no-certificate", token_settings(cert=""), PIN, "a key in a token needs its certificate in --sign-cert"),
    ("no-such-key", token_settings(key=f"pkcs11:token={LABEL};object=nokey;type=private"), PIN,
     "The private key was not found"),
    ("certificate-of-the-other-key", token_settings(cert="otherkey.pem"), PIN,
     "consistency of a private key"),
]


@pytest.mark.parametrize("settings,pin,says", [f[1:] for f in TOKEN_FAILURES], ids=[f[0] for f in TOKEN_FAILURES])
def test_a_token_that_cannot_sign_stops_the_build(token, builds, request, settings, pin, says):
    case = request.node.callspec.id
    tree = builds["b"]
    p, record, _ = make(tree, case, environment(build_env("UTC0"), case, pin), **settings)
    assert p.returncode != 0, p.stdout
    errors = [line for line in p.stdout.splitlines() if line.startswith("error: ")]
    assert len(errors) == 1 and errors[0].startswith(f"error: {SETUP} not signed: "), p.stdout
    assert says in errors[0], errors[0]
    assert sorted(os.listdir(tree.installer.parent)) == [WHEEL], "a file was left in dist/"
    if "pin-value" in settings["SIGN_KEY"].lower():
        # The PIN is in the URI given to make, whose command line and
        # ninja's report of the failed step hold it: the packer's own line
        # does not quote it back.
        assert PIN not in errors[0] and quote(PIN, safe="") not in errors[0]
    else:
        assert PIN not in p.stdout and quote(PIN, safe="") not in p.stdout
        assert PIN not in record


def test_the_token_signs_again_once_the_pin_is_right(token_signed, builds):
    # After the wrong PINs above the token is not locked, and the same
    # inputs give the same bytes again.
    tree = builds["b"]
    failed, _, _ = make(tree, "retry-wrong", environment(build_env("UTC0"), "retry-wrong", "1111"), **token_settings())
    assert failed.returncode != 0 and not tree.installer.exists()
    p, _, _ = make(tree, "retry-right", environment(build_env("UTC0"), "retry-right"), **token_settings())
    assert p.returncode == 0, p.stdout
    assert tree.installer.read_bytes() == token_signed[3].read_bytes()


def command_line(mode):
    """The signing script's command line in a template, for one mode."""
    return f"'{HERE / 'sign in place.sh'}' {mode} {{file}}"


COMMANDS = [
    # id, template, timeout, what the one error line says (None: it signs)
    ("signs-with-the-token", command_line("sign"), None, None),
    ("exits-0-without-signing", "true {file}", None,
     "the --sign-command exited 0, but its wizard.ps1 carries no Authenticode signature"),
    ("changes-the-wizard-then-signs", command_line("change-wizard"), None,
     "the --sign-command changed the text of its wizard.ps1 before its signature block"),
    ("signs-with-two-certificates", command_line("other-certificate"), None,
     f"the --sign-command signed the installer with the certificate of CN={OTHER_SIGNER} (serial "),
    ("fails-with-its-own-message", "echo signing {file}; echo 'SignTool Error: No certificates were found that "
     "met all the given criteria.' >&2; exit 7", None,
     "the --sign-command exited with status 7 signing its wizard.ps1: SignTool Error: No certificates were "
     "found that met all the given criteria."),
    ("hangs", command_line("hang"), 2, "the --sign-command did not end within 2 s signing its wizard.ps1 and was "
                                       "stopped (--sign-command-timeout sets the limit)"),
    ("changes-the-installer-then-signs", command_line("change-installer"), None,
     "the --sign-command changed bytes of the installer outside its certificate table and checksum"),
    ("signs-then-changes-the-installer", command_line("break-signature"), None,
     "the signature the --sign-command gave the installer does not hold: the digest it signed is not that of "
     "the file"),
]


def pack_with_command(builds, command, case, template, timeout=None):
    """The installed command packing with --sign-command into a folder of
    the case's own, where an installer from earlier inputs lies; gives the
    run and the installer's path."""
    # {file} lies in the output folder: a name that breaks any quoting but
    # the right one.
    out = HERE / "out" / case / "a 'quoted' \"$HOME\" `id`; folder"
    shutil.rmtree(out.parent, ignore_errors=True)
    out.mkdir(parents=True)
    (out / SETUP).write_bytes(b"an installer from earlier inputs")
    (HERE / "hang.pid").unlink(missing_ok=True)
    args = [str(command), *inputs(builds["b"]), "-o", str(out / SETUP), "--sign-command", template]
    if timeout:
        args += ["--sign-command-timeout", str(timeout)]
    env = environment({"PATH": f"{command.parent}:/usr/bin:/bin"}, case)
    p = subprocess.run(args, cwd=out, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    return p, out / SETUP


@pytest.fixture(scope="session")
def command_signed(token, builds, command):
    """An installer the signing script signed with the token's key."""
    p, exe = pack_with_command(builds, command, "command-signed", command_line("sign"))
    assert p.returncode == 0, p.stderr
    return exe


@pytest.mark.parametrize("template,timeout,says", [c[1:] for c in COMMANDS], ids=[c[0] for c in COMMANDS])
def test_sign_command(token, token_signed, builds, command, request, template, timeout, says):
    case = request.node.callspec.id
    p, exe = pack_with_command(builds, command, case, template, timeout)
    out = exe.parent
    errors = [line for line in p.stderr.splitlines() if line.startswith("error: ")]
    if says is None:
        assert p.returncode == 0 and errors == [], p.stderr
        assert signing_lines(p.stdout) == [f"signed with the --sign-command as CN={SIGNER}, its wizard.ps1 too, "
                                           "without a time stamp"], p.stdout
        # The same key, the same fixed time: the bytes the token route gave.
        assert exe.read_bytes() == token_signed[3].read_bytes()
    else:
        assert p.returncode == 1 and len(errors) == 1, p.stderr
        assert errors[0].startswith(f"error: {SETUP} not signed: {says}"), errors[0]
        assert not exe.exists(), "a file was left under the installer's name"
    assert sorted(os.listdir(out)) == ([SETUP] if says is None else []), "packing left files behind"
    if case == "hangs":
        # Stopped with what it started, not only the shell.
        pid = (HERE / "hang.pid").read_text().strip()
        stat = Path(f"/proc/{pid}/stat")
        assert not stat.exists() or stat.read_text().split(") ")[1][0] in "ZX", "the command's sleep still runs"


SIGN_COMMAND_BY_MAKE = [
    # id, SIGN_COMMAND, SIGN_COMMAND_TIMEOUT, what the output says
    # The comment's $(info ...) would print if make expanded the command.
    ("quotes-semicolons-and-dollars", "mode=sign; \"$TOKEN_DIR/sign in place.sh\" \"$mode\" {file} && echo \"it's done\" "
     "# $(info make expanded the command)", "", "signed with the --sign-command as CN=" + SIGNER),
    ("timeout", command_line("hang"), "1.5", "the --sign-command did not end within 1.5 s"),
]


@pytest.mark.parametrize("template,timeout,says", [c[1:] for c in SIGN_COMMAND_BY_MAKE],
                         ids=[c[0] for c in SIGN_COMMAND_BY_MAKE])
def test_make_passes_the_sign_command_as_written(token, token_signed, builds, request, template, timeout, says):
    case = "make-" + request.node.callspec.id
    tree = builds["b"]
    (HERE / "hang.pid").unlink(missing_ok=True)
    p, _, _ = make(tree, case, environment(build_env("UTC0"), case), SIGN_COMMAND=template,
                   SIGN_COMMAND_TIMEOUT=timeout)
    assert says in p.stdout, p.stdout
    assert "make expanded the command" not in p.stdout
    if "signed with" in says:
        assert p.returncode == 0
        assert tree.installer.read_bytes() == token_signed[3].read_bytes()
    else:
        assert p.returncode != 0 and not tree.installer.exists()
        assert len([line for line in p.stdout.splitlines() if line.startswith("error: ")]) == 1, p.stdout


@pytest.mark.parametrize("kind", ["token", "command"])
def test_inspect_shows_both_signatures_and_one_signer(token_signed, command_signed, command, kind):
    exe = token_signed[3] if kind == "token" else command_signed
    p = subprocess.run([str(command), "inspect", str(exe), "--json"], capture_output=True, text=True,
                       env={"PATH": f"{command.parent}:/usr/bin"})
    assert p.returncode == 0, p.stderr
    report = json.loads(p.stdout)
    for signature in (report["signature"], report["wizard"]["signature"]):
        assert signature["subject"] == signature["issuer"] == f"CN={SIGNER}"
        assert signature["digest_matches"] and signature["value_verified"] and signature["certificate_verified"]
        assert signature["time_stamp"] is None
    assert report["wizard"]["same_signer_as_installer"] is True and report["wizard"]["note"] is None
    text = subprocess.run([str(command), "inspect", str(exe)], capture_output=True, text=True,
                          env={"PATH": f"{command.parent}:/usr/bin"}).stdout
    assert text.count(f"CN={SIGNER}") >= 2, text


def test_the_command_signed_installer_stages_its_signed_wizard(command_signed, builds, wine, tmp_path):
    # Its folder's name holds a double quote, which no Windows name may.
    exe = HERE / "signed" / f"command-{SETUP}"
    exe.parent.mkdir(exist_ok=True)
    shutil.copy(command_signed, exe)
    signed = observed(wine, exe)
    assert signed["copies"]["wizard.ps1"] == staged_wizard(exe)
    staged = tmp_path / "staged-wizard.ps1"
    staged.write_bytes(signed["copies"]["wizard.ps1"])
    assert verify(staged, HERE / "signkey.pem") == f"/CN={SIGNER}"
    assert (signed["code"], signed["notices"], signed["leftovers"]) == (0, [], [])
