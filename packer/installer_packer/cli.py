"""pack-installer: makes a per-user Windows installer for one application.

The installer is a copy of a prebuilt launcher with the application's
settings, its archive, the installer wizard, an icon and version information
written into it. Packing needs nothing but Python and pefile; signing needs
osslsigncode."""

import argparse
import sys
from pathlib import Path

from .config import KEYS, config_of, load_config
from .pack import Inputs, pack
from .problem import Problem
from .signing import PASSWORD_VARIABLE, Signer

_EPILOG = f"""\
The settings come from --app-json or from --app, --entry, --title and
--shortcut together. The payload is a ZIP archive or a folder, which is
zipped (names in UTF-8, sorted, fixed times). With --compression lzma its
files are stored in a ZIP archive compressed as one .xz stream, the
progress shown on standard error. Icon and version come from the entry
executable in the payload unless --icon or --version is given.

Signing (Authenticode, SHA-256) uses osslsigncode; the key's password is
read only from the environment variable {PASSWORD_VARIABLE}.

Success prints one summary line and exits 0; a refused input prints one line
naming the file, entry or setting, exits 1 and leaves no file under the
output name."""


def parser():
    """The command's options, in the groups --help shows them."""
    p = argparse.ArgumentParser(prog="pack-installer", description=__doc__.split("\n\n")[0],
                                epilog=_EPILOG, formatter_class=argparse.RawDescriptionHelpFormatter)
    settings = p.add_argument_group("the application")
    settings.add_argument("--app-json", metavar="FILE", help="app.json with the four settings")
    settings.add_argument("--app", help="application name: the install folder's last part and the autostart value")
    settings.add_argument("--entry", help="the executable, relative to the install folder (bin\\App.exe)")
    settings.add_argument("--title", help="the wizard window's caption")
    settings.add_argument("--shortcut", help="name of the Start-menu folder and of the shortcut files")
    settings.add_argument("--payload", metavar="ZIP_OR_FOLDER", required=True,
                          help="the application's files: a ZIP archive or a folder")
    settings.add_argument("--compression", choices=("lzma", "zip"), default="lzma",
                          help="lzma (the default): the files as one solid LZMA2 stream, which the installer "
                               "unpacks as it starts, smallest; zip: the ZIP archive as it is (a folder zipped, "
                               "each file deflated)")
    looks = p.add_argument_group("the installer's icon and version")
    looks.add_argument("--icon", metavar="ICO", help="an .ico file instead of the entry executable's icon")
    looks.add_argument("--version", metavar="A.B.C.D",
                       help="file and product version, 1 to 4 numbers from 0 to 65535")
    sign = p.add_argument_group("signing")
    sign.add_argument("--sign-cert", metavar="FILE", default="",
                      help="the signer's certificate (PEM) or a PKCS#12 bundle")
    sign.add_argument("--sign-key", metavar="FILE", default="",
                      help="the private key (PEM) or the same PKCS#12 bundle")
    sign.add_argument("--sign-timestamp-url", metavar="URL", default="", help="an RFC 3161 time-stamp server")
    p.add_argument("-o", "--output", metavar="EXE", help="the installer to write (default: APP-setup.exe here)")
    return p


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
    args = parser().parse_args(argv)
    try:
        config, app_json = settings(args)
        output = Path(args.output) if args.output else Path(f"{config['app']}-setup.exe")
        summary = pack(Inputs(
            config=config, app_json=app_json, payload=Path(args.payload), output=output,
            icon=args.icon or None, version=args.version or None, compression=args.compression,
            signer=Signer(args.sign_cert, args.sign_key, args.sign_timestamp_url)))
    except Problem as problem:
        print(f"error: {problem}", file=sys.stderr)
        return 1
    print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
