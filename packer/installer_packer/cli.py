"""pack-installer: makes a per-user Windows installer for one application.

The installer is a copy of a prebuilt launcher with the application's
settings, its archive, the installer wizard, an icon and version information
written into it. Packing needs nothing but Python and pefile; signing needs
osslsigncode. The sub-commands inspect and extract read an installer the
packer made back (see read_main)."""

import argparse
import json
import sys
from pathlib import Path

from . import packer_version
from .format.config import KEYS, config_of, load_config
from .problem import Problem

COMMANDS = ("inspect", "extract")

# The packing's modules are imported only to pack, so that inspect and
# extract, which a packager's CI runs on every build, do not pay for them
# at each start.
_EPILOG = """\
The settings come from --app-json or from --app, --entry, --title and
--shortcut together. The payload is a ZIP archive or a folder, which is
zipped (names in UTF-8, sorted, fixed times). With --compression lzma its
files are stored in a ZIP archive compressed as one .xz stream, the
progress shown on standard error. Icon and version come from the entry
executable in the payload unless --icon or --installer-version is given.

Signing (Authenticode, SHA-256) uses osslsigncode and signs the carried
wizard too, with the same signer; the key's password or the token's PIN is
read only from the environment variable {password}. A key in a
token: --sign-key 'pkcs11:token=...;object=...' --sign-pkcs11-module LIB
--sign-cert CERT. Or --sign-command 'TOOL ... {{file}}' runs your own tool on
the wizard, then on the installer, each checked afterwards.

Success prints one summary line and exits 0; a refused input prints one line
naming the file, entry or setting, exits 1 and leaves no file under the
output name.

pack-installer --version prints the packer's own version.

Reading an installer the packer made (see each one's --help):
  pack-installer inspect SETUP.exe [--entries] [--json]
  pack-installer extract SETUP.exe DIR [--carried DIR2]"""


def parser():
    """The command's options, in the groups --help shows them."""
    from .write.sign_command import TIMEOUT
    from .write.signing import PASSWORD_VARIABLE
    p = argparse.ArgumentParser(prog="pack-installer", description=__doc__.split("\n\n")[0],
                                epilog=_EPILOG.format(password=PASSWORD_VARIABLE),
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    settings = p.add_argument_group("the application")
    settings.add_argument("--app-json", metavar="FILE", help="app.json with the four settings")
    settings.add_argument("--app", help="application name: the install folder's last part and the autostart value")
    settings.add_argument("--entry", help="the executable, relative to the install folder (bin\\App.exe)")
    settings.add_argument("--title", help="the wizard window's caption")
    settings.add_argument("--shortcut", help="name of the Start-menu folder and of the shortcut files")
    # Required, but checked after --version, whose old use with a value
    # must be told apart first.
    settings.add_argument("--payload", metavar="ZIP_OR_FOLDER",
                          help="the application's files: a ZIP archive or a folder (required)")
    settings.add_argument("--compression", choices=("lzma", "zip"), default="lzma",
                          help="lzma (the default): the files as one solid LZMA2 stream, which the installer "
                               "unpacks as it starts, smallest; zip: the ZIP archive as it is (a folder zipped, "
                               "each file deflated)")
    looks = p.add_argument_group("the installer's icon and version")
    looks.add_argument("--icon", metavar="ICO", help="an .ico file instead of the entry executable's icon")
    looks.add_argument("--installer-version", metavar="A.B.C.D",
                       help="the installer's file and product version, 1 to 4 numbers from 0 to 65535")
    sign = p.add_argument_group("signing")
    sign.add_argument("--sign-cert", metavar="FILE", default="",
                      help="the signer's certificate (PEM) or a PKCS#12 bundle")
    sign.add_argument("--sign-key", metavar="FILE_OR_URI", default="",
                      help="the private key (PEM) or the same PKCS#12 bundle, or a key in a token as a "
                           "PKCS#11 URI (pkcs11:token=...;object=..., no pin-value)")
    sign.add_argument("--sign-pkcs11-module", metavar="LIB", default="",
                      help="the token's PKCS#11 library, for a --sign-key pkcs11: URI")
    sign.add_argument("--sign-timestamp-url", metavar="URL", default="", help="an RFC 3161 time-stamp server")
    sign.add_argument("--sign-command", metavar="TEMPLATE", default="",
                      help="your own tool signing {file} in place, run by the shell on the wizard and then on "
                           "the installer, instead of --sign-cert and --sign-key")
    sign.add_argument("--sign-command-timeout", metavar="SECONDS", type=float, default=TIMEOUT,
                      help=f"how long each run of --sign-command may take before it is stopped "
                           f"(default {TIMEOUT:g})")
    p.add_argument("-o", "--output", metavar="EXE", help="the installer to write (default: APP-setup.exe here)")
    # A value is taken only to refuse it: the installer's version was once
    # given this way, and a script still doing so must not get exit 0
    # without its installer.
    p.add_argument("--version", nargs="?", const=True, help=argparse.SUPPRESS)
    return p


_VERSION_REFUSED = ("--version prints the packer's own version and is given alone; "
                    "the installer's version is --installer-version A.B.C.D")


def settings(args):
    """The checked settings and the app.json bytes the installer carries."""
    given = {k: getattr(args, k) for k in KEYS if getattr(args, k) is not None}
    if args.app_json:
        if given:
            raise Problem(f"--app-json {args.app_json}: give either the file or --{', --'.join(given)}, not both")
        return load_config(args.app_json)
    if not given:
        raise Problem("the settings: give --app-json FILE, or --app, --entry, --title and --shortcut")
    missing = [k for k in KEYS if k not in given]
    if missing:
        raise Problem(f"the settings: --{', --'.join(missing)} missing (or give --app-json FILE)")
    return config_of(given, "the settings")


def main(argv=None):
    """Packs one installer from the command line (argv, or the process's);
    the exit status: 0 packed, 1 refused, 2 for options argparse refuses."""
    # The summary's arrow and the names it quotes may not exist in the code
    # page of a Windows console or pipe: shown as "?" there rather than
    # failing a packing that is done.
    if hasattr(sys.stdout, "reconfigure"):
        sys.stdout.reconfigure(errors="replace")
    argv = sys.argv[1:] if argv is None else list(argv)
    if argv[:1] and argv[0] in COMMANDS:
        return read_main(argv)
    if argv == ["--version"]:
        print(f"pack-installer {packer_version.VERSION}")
        return 0
    p = parser()
    args = p.parse_args(argv)
    if args.version is not None:
        print(f"error: {_VERSION_REFUSED}", file=sys.stderr)
        return 2
    if args.payload is None:
        p.error("the following arguments are required: --payload")
    from .write.pack import Inputs, pack
    from .write.signing import Signer
    try:
        config, app_json = settings(args)
        output = Path(args.output) if args.output else Path(f"{config['app']}-setup.exe")
        summary = pack(Inputs(
            config=config, app_json=app_json, payload=Path(args.payload), output=output,
            icon=args.icon or None, version=args.installer_version or None, compression=args.compression,
            signer=Signer(args.sign_cert, args.sign_key, args.sign_timestamp_url, args.sign_pkcs11_module,
                          args.sign_command, args.sign_command_timeout)))
    except Problem as problem:
        print(f"error: {problem}", file=sys.stderr)
        return 1
    print(summary)
    return 0


def read_parser():
    """The sub-commands that read an installer back."""
    p = argparse.ArgumentParser(prog="pack-installer", description="Reads an installer the packer made.")
    commands = p.add_subparsers(dest="command", required=True, metavar="COMMAND")
    inspect = commands.add_parser(
        "inspect", help="what an installer carries, and whether it is whole",
        description="Prints what the installer carries (settings, payload, entry executable, icon, version, "
                    "signature, the packer that made it) after decoding its whole stream and reading every "
                    "entry against its CRC. Exits 0 when it is whole, 1 with one line naming the damage, "
                    "or when its carried app.json is not valid (the report is still printed).")
    inspect.add_argument("installer", metavar="SETUP.exe")
    inspect.add_argument("--entries", action="store_true",
                         help="one line per entry: time, size, SHA-256, name")
    inspect.add_argument("--json", action="store_true", help="one JSON document instead (see docs/reading-back.md)")
    extract = commands.add_parser(
        "extract", help="the payload's files, as the wizard lays them out",
        description="Writes the payload's files under DIR byte for byte with their times, as the wizard lays "
                    "them out in the install folder. DIR must be new or empty; on any failure what was "
                    "written is removed again.")
    extract.add_argument("installer", metavar="SETUP.exe")
    extract.add_argument("folder", metavar="DIR")
    extract.add_argument("--carried", metavar="DIR2",
                         help="also write the carried app.json and wizard.ps1 into DIR2 (new or empty, apart "
                              "from DIR)")
    return p


def read_main(argv):
    """inspect or extract, from argv (the sub-command first); the exit
    status: 0 whole and written, 1 refused or damaged, 2 for options
    argparse refuses."""
    args = read_parser().parse_args(argv)
    # Each command imports what it needs alone.
    if args.command == "extract":
        from .read.extract import extract
    else:
        from .read.report import inspect, text
    try:
        try:
            if args.command == "extract":
                print(extract(args.installer, args.folder, args.carried))
                return 0
            report = inspect(args.installer, listing=args.entries)
        except Problem:
            raise
        except Exception as e:
            # What the checks before did not foresee, a library's own
            # failure among them: still one line.
            raise Problem(f"{args.installer}: cannot be read as an installer ({type(e).__name__}: {e})")
    except Problem as problem:
        # One line, even when a name or a library's message holds breaks.
        print("error: " + " ".join(str(problem).splitlines()), file=sys.stderr)
        return 1
    if args.json:
        utf8 = (sys.stdout.encoding or "").lower().replace("-", "") == "utf8"
        print(json.dumps(report.document, ensure_ascii=not utf8, indent=2))
    else:
        print(text(report.document))
    if report.problem:
        print(f"error: {report.problem}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
