#!/usr/bin/env python3
"""Checks the files an installer carries and writes the resource script.

  assets.py app-name APP_JSON
      Checks app.json and prints the application's name.
  assets.py resources --app-json F --payload F --wizard F --manifest F --out F
      Checks app.json and payload.zip, then writes the .rc that embeds the
      three files, the manifest and the version information.

A problem stops the build with one line that names the file and what is
wrong with it; nothing is written then.
"""

import argparse
import json
import sys
import zipfile

KEYS = ("app", "entry", "title", "shortcut")
# App names a folder and a file; Windows refuses these in either.
FORBIDDEN_IN_NAME = set('<>:"/\\|?*') | {chr(c) for c in range(32)}


class Problem(Exception):
    pass


def load_config(path):
    try:
        raw = open(path, "rb").read()
    except OSError as e:
        raise Problem(f"{path}: cannot be read: {e.strerror}")
    if raw.startswith(b"\xef\xbb\xbf"):
        raise Problem(f"{path}: starts with a byte-order mark, which the installer does not accept")
    try:
        config = json.loads(raw.decode("utf-8"))
    except UnicodeDecodeError:
        raise Problem(f"{path}: is not UTF-8")
    except json.JSONDecodeError as e:
        raise Problem(f"{path}: is not well-formed JSON ({e.msg} at line {e.lineno} column {e.colno})")
    if not isinstance(config, dict):
        raise Problem(f"{path}: must hold one JSON object")
    for key in KEYS:
        value = config.get(key)
        if not isinstance(value, str) or value == "":
            raise Problem(f'{path}: "{key}" must be a non-empty string')
        if "\0" in value:
            raise Problem(f'{path}: "{key}" must not hold a zero character')
    if FORBIDDEN_IN_NAME & set(config["app"]) or config["app"].strip(" .") != config["app"]:
        raise Problem(f'{path}: "app" must be usable as a folder name')
    return config


def check_payload(path, entry):
    wanted = entry.replace("\\", "/")
    try:
        with zipfile.ZipFile(path) as archive:
            names = archive.namelist()
            damaged = archive.testzip()
    except FileNotFoundError:
        raise Problem(f"{path}: does not exist")
    except (OSError, zipfile.BadZipFile) as e:
        raise Problem(f"{path}: is not a readable ZIP archive ({e})")
    if damaged is not None:
        raise Problem(f"{path}: entry {damaged!r} is damaged")
    if wanted not in names:
        raise Problem(f'{path}: does not hold the entry executable "{entry}" as a file')


def rc_string(text):
    """A wide string literal for windres, with everything outside ASCII
    escaped so that no code page can change it."""
    out = []
    for unit in _utf16_units(text):
        ch = chr(unit)
        if ch == '"':
            out.append('""')
        elif 32 <= unit < 127 and ch != "\\":
            out.append(ch)
        else:
            out.append(f"\\x{unit:04x}")
    return 'L"' + "".join(out) + '"'


def _utf16_units(text):
    data = text.encode("utf-16-le")
    return [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]


def rc_path(path):
    return '"' + path.replace("\\", "/").replace('"', '""') + '"'


def resource_script(config, payload, wizard, manifest, app_json):
    return f"""// Written by cmake/assets.py; do not edit.
#include <winver.h>

// Language-neutral, so that a lookup by name finds them on any system.
LANGUAGE 0, 0

1 24 {rc_path(manifest)}

// Names are written bare: a quoted one would be joined to the string before it.
APP.JSON RCDATA {rc_path(app_json)}
PAYLOAD.ZIP RCDATA {rc_path(payload)}
WIZARD.PS1 RCDATA {rc_path(wizard)}

1 VERSIONINFO
FILEVERSION 1,0,0,0
PRODUCTVERSION 1,0,0,0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "080404b0"
    BEGIN
      VALUE "ProductName", {rc_string(config["app"])}
      VALUE "FileDescription", {rc_string(config["title"])}
      VALUE "FileVersion", L"1.0.0.0"
      VALUE "ProductVersion", L"1.0.0.0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0804, 1200
  END
END
"""


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    name = sub.add_parser("app-name")
    name.add_argument("app_json")
    res = sub.add_parser("resources")
    for option in ("--app-json", "--payload", "--wizard", "--manifest", "--out"):
        res.add_argument(option, required=True)
    args = parser.parse_args(argv)

    try:
        if args.command == "app-name":
            print(load_config(args.app_json)["app"])
            return 0
        config = load_config(args.app_json)
        check_payload(args.payload, config["entry"])
        script = resource_script(config, args.payload, args.wizard, args.manifest, args.app_json)
        # Only file names can be outside ASCII here: windres passes their
        # UTF-8 bytes to the file system as they are.
        with open(args.out, "w", encoding="utf-8", newline="\n") as out:
            out.write(script)
        return 0
    except Problem as problem:
        print(f"error: {problem}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
