"""Writes the benchmark's archives: one shaped like the delivered payload
(about 12 MB, 184 entries of which 5 are folders, deflated and stored entries,
three UTF-8 names) and two with 10 and 100 times as many small entries."""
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


def delivered(path):
    folders = ["bin/", "lib/", "resources/", "resources/locales/", "plugins/"]
    with zipfile.ZipFile(path, "w") as z:
        for f in folders:
            add(z, f, b"", True)
        # Binaries and packed resources: incompressible, stored.
        big = [("bin/Tilo.exe", 3_000_000), ("lib/core.dll", 2_500_000), ("resources/app.pak", 3_500_000),
               ("lib/render.dll", 1_200_000), ("plugins/media.dll", 800_000)]
        for name, size in big:
            add(z, name, rng.randbytes(size), True)
        utf8 = ["resources/locales/简体中文.pak", "resources/locales/繁體中文.pak", "resources/locales/日本語.pak"]
        for name in utf8:
            add(z, name, text(60_000), False)
        i = 0
        while len(z.infolist()) < 184:
            i += 1
            folder = folders[i % len(folders)]
            add(z, f"{folder}part{i:03}.dat", text(rng.randint(2_000, 24_000)) + rng.randbytes(rng.randint(0, 6_000)), i % 7 == 0)


def small(path, count):
    folders = max(1, count // 40)
    with zipfile.ZipFile(path, "w") as z:
        for f in range(folders):
            add(z, f"d{f:04}/", b"", True)
        for i in range(count - folders):
            add(z, f"d{i % folders:04}/f{i:06}.txt", text(rng.randint(500, 3_000)), i % 4 == 0)


delivered(os.path.join(out, "delivered.zip"))
small(os.path.join(out, "small-x10.zip"), 1840)
small(os.path.join(out, "small-x100.zip"), 18400)
