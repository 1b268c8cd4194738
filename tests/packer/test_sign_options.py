"""The signing settings for a key in a token and for the packager's own
signing command, refused before anything is signed when they cannot serve:
one line naming the setting, exit 1, nothing left under the output name.
And {file} in a signing command, quoted so that the shell hands the command
the path as it is, whatever the path holds."""

import subprocess

import pytest

from conftest import INSTALLER_FILE, pack_command
from reading import payload_archive, settings, app_json_bytes

PIN = "secret-4711"
MODULE = "/usr/lib/softhsm/libsofthsm2.so"
URI = "pkcs11:token=signing;object=signkey;type=private"

REFUSED = [
    # id, options ({dir}: the test's folder), what the line says after "not signed: "
    ("command-beside-a-key", ["--sign-command", "sign {file}", "--sign-key", "{dir}/signer.key"],
     "--sign-command runs your own signing tool, which takes its certificate, key and time-stamp server itself: "
     "leave --sign-key empty, or leave --sign-command empty to sign with osslsigncode"),
    ("command-beside-the-other-settings", ["--sign-command", "sign {file}", "--sign-cert", "{dir}/signer.pem",
                                           "--sign-pkcs11-module", MODULE, "--sign-timestamp-url", "http://tsa/"],
     "leave --sign-cert, --sign-pkcs11-module, --sign-timestamp-url empty"),
    ("command-without-its-file", ["--sign-command", "signtool sign /a /fd sha256"],
     "--sign-command signtool sign /a /fd sha256: holds no {file}, which stands for the file to sign in place"),
    ("command-with-no-time", ["--sign-command", "sign {file}", "--sign-command-timeout", "0"],
     "--sign-command-timeout 0: give the seconds a signing may take, more than 0"),
    ("pin-in-the-uri", ["--sign-key", f"{URI};pin-value={PIN}", "--sign-pkcs11-module", MODULE,
                        "--sign-cert", "{dir}/signer.pem"],
     "--sign-key: the PKCS#11 URI holds the token's PIN (pin-value=), which would then stand on osslsigncode's "
     "command line and in the build's logs; take it out of the URI and set the environment variable "
     "SIGN_KEY_PASSWORD to the PIN instead"),
    ("pin-in-the-uri-encoded", ["--sign-key", f"PKCS11:token=signing?pin%2Dvalue={PIN}", "--sign-pkcs11-module",
                                MODULE, "--sign-cert", "{dir}/signer.pem"],
     "--sign-key: the PKCS#11 URI holds the token's PIN (pin-value=)"),
    ("uri-without-a-module", ["--sign-key", URI, "--sign-cert", "{dir}/signer.pem"],
     f"--sign-key {URI}: a key in a token needs --sign-pkcs11-module, the token's PKCS#11 library"),
    ("module-missing", ["--sign-key", URI, "--sign-pkcs11-module", "{dir}/absent.so", "--sign-cert",
                        "{dir}/signer.pem"],
     "--sign-pkcs11-module {dir}/absent.so: does not exist"),
    ("module-beside-a-key-file", ["--sign-key", "{dir}/signer.key", "--sign-pkcs11-module", MODULE,
                                  "--sign-cert", "{dir}/signer.pem"],
     "--sign-pkcs11-module names a token's PKCS#11 library, for a key in the token given as a pkcs11: URI in "
     "--sign-key; --sign-key names {dir}/signer.key"),
    ("module-alone", ["--sign-pkcs11-module", MODULE], "--sign-key names nothing"),
    ("uri-with-a-bundle", ["--sign-key", URI, "--sign-pkcs11-module", MODULE, "--sign-cert", "{dir}/signer.p12"],
     "--sign-cert {dir}/signer.p12: with a key in a token, give the certificate alone (PEM), not a "
     "PKCS#12 bundle"),
    ("uri-without-a-certificate", ["--sign-key", URI, "--sign-pkcs11-module", MODULE],
     f"--sign-key {URI}: a key in a token needs its certificate in --sign-cert"),
    ("uri-naming-nothing", ["--sign-key", "pkcs11:", "--sign-pkcs11-module", MODULE,
                            "--sign-cert", "{dir}/signer.pem"],
     "--sign-key pkcs11:: names no key (give at least its token= and object= or id=)"),
]


@pytest.mark.parametrize("options,says", [r[1:] for r in REFUSED], ids=[r[0] for r in REFUSED])
def test_signing_settings_that_cannot_serve_are_refused(tmp_path, apps, options, says):
    for name in ("signer.key", "signer.pem", "signer.p12"):
        (tmp_path / name).write_text("only named, never read\n")
    payload, _ = payload_archive(apps["full"])
    (tmp_path / "payload.zip").write_bytes(payload)
    (tmp_path / "app.json").write_bytes(app_json_bytes(settings()))
    out = tmp_path / "dist"
    out.mkdir()
    (out / INSTALLER_FILE).write_bytes(b"an installer from earlier inputs")
    p = pack_command("--app-json", tmp_path / "app.json", "--payload", tmp_path / "payload.zip",
                     "-o", out / INSTALLER_FILE, *[o.replace("{dir}", str(tmp_path)) for o in options],
                     env={"PATH": "/usr/bin:/bin", "SIGN_KEY_PASSWORD": PIN})
    assert p.returncode == 1, p.stdout + p.stderr
    lines = p.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith(f"error: {INSTALLER_FILE} not signed: "), p.stderr
    assert says.replace("{dir}", str(tmp_path)) in lines[0]
    assert PIN not in p.stdout + p.stderr
    assert sorted(p.name for p in out.iterdir()) == [], "a file was left in the output folder"


PATHS = ["plain", "with space", "it's", 'say "hi"', "$HOME and ${HOME}", "`id` $(id)", "a;b&c|d>e<f", "new\nline",
         "tab\there", "资源 文件", "-starts-with-a-dash", "back\\slash", "*?[a]", "~user", "{file}"]


@pytest.mark.parametrize("name", PATHS)
def test_the_file_reaches_the_command_as_it_is(name):
    from installer_packer.write.sign_command import shell_line
    path = f"/some folder/{name}.exe"
    for template, expected in (("printf '%s' {file}", path), ("printf '%s|%s' {file} {file}", f"{path}|{path}"),
                               ("printf '{x}%s' {file}", "{x}" + path)):
        line = shell_line(template, path)
        p = subprocess.run(["/bin/sh", "-c", line], capture_output=True, text=True)
        assert p.returncode == 0 and p.stdout == expected, (line, p.stdout, p.stderr)


def test_windows_quotes_the_file_for_cmd(monkeypatch):
    # cmd.exe cannot be run here: what it is handed is checked, by the rules
    # of its /c quoting (a path cannot hold a double quote on Windows).
    from installer_packer.problem import Problem
    from installer_packer.write import sign_command
    monkeypatch.setattr(sign_command, "_WINDOWS", True)
    assert (sign_command.shell_line('signtool sign /a /fd sha256 {file}', r"C:\Users\A B\.packing-1.exe")
            == r'signtool sign /a /fd sha256 "C:\Users\A B\.packing-1.exe"')
    with pytest.raises(Problem, match="holds a %, which cmd.exe would expand"):
        sign_command.shell_line("sign {file}", r"C:\100%\x.exe")
