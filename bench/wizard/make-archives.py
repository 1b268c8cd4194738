"""Writes the archives of many small entries, 10 and 100 times as many as
the delivered payload has (bench/make_archive.py makes the delivered-size
one)."""
import os
import random
import sys
import zipfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(184)
words = [b"tilo", b"panel", b"launch", b"config", b"window", b"layout", b"render", b"=", b"{", b"}", b"\n"]


def text(size):
    parts, n = [], 0
    while n < size:
        w = rng.choice(words) + b" "
        parts.append(w)
        n += len(w)
    return b"".join(parts)[:size]


def add(z, name, data, stored):
    info = zipfile.ZipInfo(name, date_time=(2024, 5, 6, 7, 8, 10))
    info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    if name.endswith("/"):
        info.external_attr = 0o40755 << 16 | 0x10
    else:
        info.external_attr = 0o644 << 16
    z.writestr(info, data)


def small(path, count):
    folders = max(1, count // 40)
    with zipfile.ZipFile(path, "w") as z:
        for f in range(folders):
            add(z, f"d{f:04}/", b"", True)
        for i in range(count - folders):
            add(z, f"d{i % folders:04}/f{i:06}.txt", text(rng.randint(500, 3_000)), i % 4 == 0)


small(os.path.join(out, "small-x10.zip"), 1840)
small(os.path.join(out, "small-x100.zip"), 18400)
