"""Writes a synthetic application archive of a given shape: files in a few
subfolders with folder entries, some deflated text and some stored binary
data (three names outside ASCII), and the application's executable as the last entry at the root,
padded so the archive has exactly the size asked for."""

import argparse
import io
import random
import zipfile

p = argparse.ArgumentParser()
p.add_argument("output")
p.add_argument("--size", type=int, required=True, help="archive size in bytes")
p.add_argument("--entries", type=int, required=True, help="entries in all, folder entries included")
p.add_argument("--folders", type=int, required=True, help="folder entries")
p.add_argument("--entry-name", default="Tilo.exe")
a = p.parse_args()

folders = [f"folder{i}/" for i in range(a.folders)]
files = a.entries - a.folders - 1


def build(pad):
    rng = random.Random(1234)
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for f in folders:
            z.writestr(zipfile.ZipInfo(f), b"")
        budget = a.size * 3 // 4
        for i in range(files):
            folder = folders[i % len(folders)] if folders else ""
            # The first three names need the UTF-8 name flag, as in a real payload.
            stem = "资源" if i < 3 else "file"
            if i % 4 == 0:
                words = [rng.choice(("alpha", "beta", "gamma", "资源", "delta")) for _ in range(rng.randint(50, 2000))]
                z.writestr(f"{folder}{stem}{i:03d}.txt", " ".join(words).encode(), compress_type=zipfile.ZIP_DEFLATED)
            else:
                data = rng.randbytes(rng.randint(1, 2 * budget // max(files, 1)))
                z.writestr(f"{folder}{stem}{i:03d}.dat", data, compress_type=zipfile.ZIP_STORED)
        info = zipfile.ZipInfo(a.entry_name, date_time=(2024, 1, 1, 0, 0, 0))
        z.writestr(info, b"MZ" + rng.randbytes(max(pad, 0)), compress_type=zipfile.ZIP_STORED)
    return buf.getvalue()


# The executable's padding makes up the difference; the rest is fixed.
data = build(0)
pad = a.size - len(data)
if pad < 0:
    raise SystemExit(f"{a.size} bytes is too small for this shape ({len(data)} at least)")
data = build(pad)
with open(a.output, "wb") as f:
    f.write(data)
with zipfile.ZipFile(io.BytesIO(data)) as z:
    names = z.namelist()
print(f"{a.output}: {len(data)} bytes, {len(names)} entries, "
      f"{sum(n.endswith('/') for n in names)} folder entries, last {names[-1]}")
