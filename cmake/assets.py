#!/usr/bin/env python3
"""Checks the files an installer carries and writes the resource script.

  assets.py app-name APP_JSON
      Checks app.json and prints the application's name.
  assets.py resources --app-json F --payload F --wizard F --manifest F
                      --installer-file NAME [--icon ICO] [--version V]
                      [--published EXE] --out F
      Checks app.json and payload.zip, then writes the .rc that embeds the
      three files, the manifest, the icon and the version information.
      Icon and version come from the entry executable in the archive unless
      --icon (an .ico file) or --version (one to four numbers) is given; one
      line says where each came from, or why the installer has none.

A problem stops the build with one line that names the file and what is
wrong with it; nothing is written then, and the installer published from
earlier inputs (--published) is removed, so it is not taken for this one.
"""

import argparse
import json
import os
import sys

from app_resources import Executable
from icon_images import group_resource, read_ico
from payload_entry import read_entry
from problem import Problem
from version_number import dotted, parse_version

KEYS = ("app", "entry", "title", "shortcut")
# App names a folder and a file; Windows refuses these in either.
FORBIDDEN_IN_NAME = set('<>:"/\\|?*') | {chr(c) for c in range(32)}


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


def resource_script(config, payload, wizard, manifest, app_json, icon_files, version):
    """The .rc text. icon_files: (group file, [image files]) or None;
    version: the VersionBlock."""
    return f"""// Written by cmake/assets.py; do not edit.
#include <winver.h>

// Language-neutral, so that a lookup by name finds them on any system.
LANGUAGE 0, 0

1 24 {rc_path(manifest)}

// Names are written bare: a quoted one would be joined to the string before it.
APP.JSON RCDATA {rc_path(app_json)}
PAYLOAD.ZIP RCDATA {rc_path(payload)}
WIZARD.PS1 RCDATA {rc_path(wizard)}
{icon_script(icon_files)}{version_script(version)}"""


def icon_script(icon_files):
    """The icon as its two raw resource kinds, so that the group keeps the
    directory fields it was given and the images their bytes."""
    if icon_files is None:
        return ""
    group, images = icon_files
    lines = ["", "// The icon: its images (type 3) and the group listing them (type 14)."]
    lines += [f"{n} 3 {rc_path(f)}" for n, f in enumerate(images, 1)]
    lines.append(f"1 14 {rc_path(group)}")
    return "\n".join(lines) + "\n"


def version_script(v):
    values = "".join(f"      VALUE \"{key}\", {rc_string(value)}\n" for key, value in v.strings)
    return f"""
1 VERSIONINFO
FILEVERSION {",".join(map(str, v.file_version))}
PRODUCTVERSION {",".join(map(str, v.product_version))}
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "080404b0"
    BEGIN
{values}    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0804, 1200
  END
END
"""


class VersionBlock:
    """The installer's version information: the application's numbers and
    strings, its own description and file name."""

    def __init__(self, config, installer_file, app_version, version_setting):
        """app_version: what the entry executable carries, or None;
        version_setting: the parts VERSION gave, or None."""
        taken = dict(app_version.strings) if app_version else {}
        numbers = None
        if app_version:
            numbers = (app_version.file_version, app_version.product_version)
        if version_setting:
            numbers = (version_setting, version_setting)
            taken["ProductVersion"] = dotted(version_setting)
        self.file_version, self.product_version = numbers or ((0, 0, 0, 0), (0, 0, 0, 0))
        strings = {
            "ProductName": taken.get("ProductName", config["app"]),
            "FileDescription": config["title"],
            "OriginalFilename": installer_file,
        }
        for key in ("CompanyName", "LegalCopyright"):
            if key in taken:
                strings[key] = taken[key]
        if numbers:
            strings["FileVersion"] = dotted(self.file_version)
            strings["ProductVersion"] = taken.get("ProductVersion", dotted(self.product_version))
        self.strings = sorted(strings.items())


def icon_and_version(args, config):
    """The icon images (or None), the VersionBlock, and the lines that say
    where each came from."""
    version_setting = parse_version(args.version) if args.version else None
    icon = read_ico(args.icon) if args.icon else None
    member, data = read_entry(args.payload, config["entry"])
    where = f"{member} in {os.path.basename(args.payload)}"
    exe = Executable(data, where)
    name = args.installer_file
    lines = []

    if args.icon:
        lines.append(f"{name} takes its icon from ICON {args.icon}")
    else:
        icon = exe.icon()
        if icon:
            lines.append(f"{name} takes its icon from {where}")
        else:
            why = exe.not_pe or f"{where} has none"
            lines.append(f"{name} has no icon: {why} (set ICON to give it one)")

    app_version = exe.version()
    block = VersionBlock(config, name, app_version, version_setting)
    if version_setting:
        lines.append(f"{name} has the version {dotted(version_setting)} from VERSION")
    elif app_version:
        lines.append(f"{name} takes its version {dotted(app_version.file_version)} from {where}")
    else:
        why = exe.not_pe or f"{where} carries no version information"
        lines.append(f"{name} has no version: {why} (set VERSION to give it one)")
    return icon, block, lines


def write_icon_files(folder, images):
    """The raw resources of the icon as files for windres; (group, images)."""
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    files = []
    for n, image in enumerate(images, 1):
        files.append(os.path.join(folder, f"image-{n}.bin"))
        with open(files[-1], "wb") as f:
            f.write(image.data)
    group = os.path.join(folder, "group.bin")
    with open(group, "wb") as f:
        f.write(group_resource(images))
    return group, files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    name = sub.add_parser("app-name")
    name.add_argument("app_json")
    res = sub.add_parser("resources")
    for option in ("--app-json", "--payload", "--wizard", "--manifest", "--installer-file", "--out"):
        res.add_argument(option, required=True)
    for option in ("--icon", "--version", "--published"):
        res.add_argument(option, default="")
    args = parser.parse_args(argv)

    try:
        if args.command == "app-name":
            print(load_config(args.app_json)["app"])
            return 0
        config = load_config(args.app_json)
        icon, version, lines = icon_and_version(args, config)
        icon_files = None
        if icon:
            icon_files = write_icon_files(os.path.splitext(args.out)[0] + "-icon", icon)
        script = resource_script(config, args.payload, args.wizard, args.manifest, args.app_json, icon_files, version)
        # Only file names can be outside ASCII here: windres passes their
        # UTF-8 bytes to the file system as they are.
        with open(args.out, "w", encoding="utf-8", newline="\n") as out:
            out.write(script)
        for line in lines:
            print(line)
        return 0
    except Problem as problem:
        if args.command == "resources" and args.published and os.path.exists(args.published):
            os.remove(args.published)
        print(f"error: {problem}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
