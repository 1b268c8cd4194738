#!/usr/bin/env python3
"""Zips the sample application the way a real one is shipped: its data files
in subfolders with a folder entry for each, then the executable at the root
as the last entry. Files ending in ".dat" are stored, the rest deflated.

The archive is the same bytes on every run: entries come in a fixed order
and carry a fixed time and fixed attributes.

  make_payload.py --files DIR --exe FILE --out ZIP
"""

import argparse
import os
import zipfile

FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def entry(name, is_folder, method):
    info = zipfile.ZipInfo(name, FIXED_TIME)
    info.create_system = 0  # as an archiver on Windows writes it
    info.compress_type = method
    info.external_attr = 0x10 if is_folder else 0x20  # MS-DOS folder / archive bits
    return info


def tree(root):
    """Folder and file names under root, relative with "/", sorted by their
    UTF-8 bytes, each folder just before what it holds."""
    items = []
    for folder, folders, files in os.walk(root):
        folders.sort(key=lambda n: n.encode())
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        prefix = "" if rel == "." else rel + "/"
        if prefix:
            items.append((prefix, None))
        for name in sorted(files, key=lambda n: n.encode()):
            items.append((prefix + name, os.path.join(folder, name)))
    return items


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--files", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    with zipfile.ZipFile(args.out, "w") as archive:
        for name, path in tree(args.files):
            if path is None:
                archive.writestr(entry(name, True, zipfile.ZIP_STORED), b"")
                continue
            method = zipfile.ZIP_STORED if name.endswith(".dat") else zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(entry(name, False, method), f.read())
        with open(args.exe, "rb") as f:
            archive.writestr(entry(os.path.basename(args.exe), False, zipfile.ZIP_DEFLATED), f.read())


if __name__ == "__main__":
    main()
