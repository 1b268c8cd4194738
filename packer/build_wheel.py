#!/usr/bin/env python3
"""Builds the packer's wheel from an assembled copy of the package (its data
folder filled in by the build), offline, with the build tools of the system
Python, and puts it under the given name.

  build_wheel.py ASSEMBLED_DIR WHEEL

A fixed SOURCE_DATE_EPOCH gives the wheel's members fixed times, so the same
package gives the same wheel."""

import os
import shutil
import subprocess
import sys
import tempfile


def main(source, wheel):
    env = dict(os.environ, SOURCE_DATE_EPOCH="1767225600", PYTHONDONTWRITEBYTECODE="1")
    with tempfile.TemporaryDirectory() as out:
        p = subprocess.run([sys.executable, "-m", "build", "--wheel", "--no-isolation", "--outdir", out, source],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        built = [f for f in os.listdir(out) if f.endswith(".whl")]
        if p.returncode != 0 or len(built) != 1:
            sys.stderr.write(p.stdout)
            print(f"error: the packer's wheel could not be built from {source}", file=sys.stderr)
            return 1
        os.makedirs(os.path.dirname(wheel) or ".", exist_ok=True)
        shutil.move(os.path.join(out, built[0]), wheel)
    print(f"{os.path.basename(wheel)}: the packer, for pip install")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
