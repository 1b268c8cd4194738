"""The packer on five real applications, beside 7-Zip, in one run.

    apps.py VENV WORK

For PowerShell 7's Windows build, the .NET 10 desktop runtime folder,
NuGet.exe alone and libvips' DLL for ARM64 and for x86-64 (bench/apps), each
packed from its folder by the installed command:

- sizes: the installer with --compression lzma and with zip, and
  `7zz a -mx9` of the same files (a bare archive, no installer), with the
  classic installer beside them: for NuGet.exe and the two libvips builds
  the figures measured elsewhere with a widely used script-driven installer
  compiler in its solid LZMA mode (CLASSIC_INSTALLER; libvips' as the
  issue that asked for ARM64 blocks quotes them); for every application the
  classic solid-LZMA form below;
- what surrounds the stream in the lzma installer, read from its PE image
  with pefile: the launcher (the bytes outside the resource section), the
  wizard (its resource as carried, compressed or not), the application's
  icon (its images and their group) and the rest of the resource section
  (app.json, version, manifest, the packer's record, the section's tables
  and alignment);
- time: packing with lzma against 7zz's -mx9 on the same files, each run
  once, whole (the interpreter's start included), as a packager runs them;
- memory: each run's peak (its own max RSS), the packer's against the
  payload's size;
- decoding: `xz -dc` of the lzma installer's stream into a file, median of
  three, which the launcher's staging is held against;
- the blocks of the stream as xz lists them: kind by kind, filters and sizes;
- the classic solid-LZMA form: the same launcher and resources carrying the
  folder as one LZMA stream in the folder's order, with the x86 filter over
  everything (`xz -9e --x86`, 64 MiB dictionary, over a stored ZIP of the
  folder), as a classic installer compresses solid;
- the gap to 7zz, split into what the stream, the launcher, the wizard, the
  icon and the rest each add.

Aims (SIZE_AIMS, STREAM_AIMS, LAUNCHER_AIM, TIME_AIM): NuGet.exe's installer
no larger than the classic installer's 2,071,010 bytes, PowerShell's no
larger than 7zz -mx9 of the same files, the runtime's within 1.01 x;
libvips-arm64's installer no larger than the classic one's 5,575,240 bytes
and its stream no larger than 7zz's archive, libvips-x64's stream within
1.01 x 7zz's archive; the launcher at most 64 KB; packing PowerShell, the
runtime and both libvips builds within 2.5 x 7zz's time (NuGet.exe's time
is shown with no aim); the packer's peak under 2 GB and
flat in the payload's size: at most the encoders its budget lets work at
once (ENCODERS_AT_ONCE at the largest dictionary) and the interpreter,
whatever the payload (liblzma's figure for one, as xz reports it, is
ENCODER_MEMORY).
Every packing's summary is checked, the parts read from the installer must
add up to its size, and the stream is decoded and compared with the folder,
so that a broken packer cannot give a good figure."""

import concurrent.futures
import hashlib
import os
import re
import statistics
import subprocess
import sys
import time
import zipfile
from pathlib import Path

import pefile

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "apps"))
from make_apps import make_apps  # noqa: E402
from measure import MB, Bench, measured, pe  # noqa: E402

sys.path.insert(0, str(HERE.parent / "launcher"))
from xz_twin import xz_twin  # noqa: E402
from installer_packer.read.stream import Stream  # noqa: E402

# A widely used script-driven installer compiler's installer of NuGet.exe
# alone in its solid LZMA mode, with its own pages and default icon,
# measured elsewhere; the figure the small application is held against.
# libvips' two builds: the same compiler's installers of the same folders,
# as the issue that asked for ARM64 blocks measured and quotes them.
CLASSIC_INSTALLER = {"nuget": 2_071_010, "libvips-arm64": 5_575_240, "libvips-x64": 6_402_040}
# application -> (the aim's text, the largest installer it allows).
SIZE_AIMS = {
    "powershell": ("<= 7zz", lambda r: r["7zz"]["size"]),
    "runtime": ("<= 1.01 x 7zz", lambda r: 1.01 * r["7zz"]["size"]),
    "nuget": ("<= classic", lambda r: CLASSIC_INSTALLER["nuget"]),
    "libvips-arm64": ("<= classic", lambda r: CLASSIC_INSTALLER["libvips-arm64"]),
}
# application -> (the aim's text, the largest stream it allows beside 7zz's
# archive of the same files).
STREAM_AIMS = {
    "libvips-arm64": ("<= 7zz", lambda r: r["7zz"]["size"]),
    "libvips-x64": ("<= 1.01 x 7zz", lambda r: 1.01 * r["7zz"]["size"]),
}
# The installers' sizes before ARM64 code had a block of its own (README),
# which they are to keep.
BEFORE_ARM64 = {"powershell": 12_689_920, "runtime": 50_256_896, "nuget": 2_053_632}
# The launcher's bytes outside the resource section.
LAUNCHER_AIM = 64 << 10
# Packing within this many times 7zz's time, for the applications named.
TIME_AIM = 2.5
TIMED = ("powershell", "runtime", "libvips-arm64", "libvips-x64")
MEMORY_AIM = 2_000 * MB
# What liblzma needs for one encoder at preset 9 with a 64 MiB dictionary
# (`xz -vv --lzma2=preset=9,dict=64MiB`), and what the interpreter with the
# packer's modules takes besides (the zip setting's peak).
ENCODER_MEMORY = 674 << 20
# The packer's ENCODER_BUDGET (solid_payload) in 64 MiB dictionaries.
ENCODERS_AT_ONCE = 2.5
XZ_ROUNDS = 3
CLASSIC_XZ = ["xz", "-c", "-T1", "--check=crc64", "-9e", "--x86", "--lzma2=preset=9e,dict=64MiB"]


def folder_files(root):
    """name -> SHA-256 of every file under root, names relative with "/"."""
    out = {}
    for folder, _, files in os.walk(root):
        for f in files:
            path = os.path.join(folder, f)
            with open(path, "rb") as data:
                out[os.path.relpath(path, root).replace(os.sep, "/")] = hashlib.file_digest(data, "sha256").hexdigest()
    return out


def check_summary(r, output, entries_at_least, compression):
    lines = r["stdout"].splitlines()
    name = os.path.basename(output)
    m = re.match(rf"{re.escape(name)}: ([\d,]+) bytes, (\d+) entries; payload .* → .*, {compression}; ",
                 lines[0] if lines else "")
    if r["rc"] != 0 or len(lines) != 1 or not m or int(m.group(1).replace(",", "")) != os.path.getsize(output) \
            or int(m.group(2)) < entries_at_least:
        sys.exit(f"packing {output} failed (exit {r['rc']}): {r['stdout']}{r['stderr'][-2000:]}")


def stream_of(installer, work):
    with open(installer, "rb") as f:
        stream = pe.carried(f.read())["payload.zip"]
    path = os.path.join(work, os.path.basename(installer) + ".xz")
    with open(path, "wb") as f:
        f.write(stream)
    return path


def decoded_matches(stream, folder, work):
    """Whether xz decodes the stream into a stored archive of exactly the
    folder's files."""
    target = os.path.join(work, "decoded.zip")
    with open(target, "wb") as out:
        subprocess.run(["xz", "-dc", stream], stdout=out, check=True)
    got = {}
    with zipfile.ZipFile(target) as z:
        for i in z.infolist():
            if i.is_dir():
                continue
            if i.compress_type != zipfile.ZIP_STORED:
                return False
            with z.open(i) as data:
                got[i.filename] = hashlib.file_digest(data, "sha256").hexdigest()
    os.unlink(target)
    return got == folder_files(folder)


def xz_decode_time(stream, work):
    target = os.path.join(work, "xz-dc.out")
    times = []
    for _ in range(XZ_ROUNDS):
        os.sync()
        r = measured(["sh", "-c", 'xz -dc "$0" > "$1"', stream, target], os.environ)
        if r["rc"] != 0:
            sys.exit(f"xz -dc {stream} failed: {r['stderr']}")
        times.append(r["wall"])
    os.unlink(target)
    return statistics.median(times)


def blocks(stream, twin):
    """(uncompressed size, compressed size, filter chain) of each block: as
    xz lists them, but for a stream with blocks of the x86 split as the
    packer's reader does."""
    if twin == stream:
        listing = subprocess.run(["xz", "--robot", "-lvv", stream], capture_output=True, text=True,
                                 check=True).stdout
        return [(int(f[7]), int(f[6]), f[15]) for f in (line.split("\t") for line in listing.splitlines())
                if f[0] == "block"]
    info = Stream(stream, 0, os.path.getsize(stream), stream).info()
    return [(b.decoded, b.compressed, "--" + ",".join(f["filter"].replace(" ", "-") for f in b.filters))
            for b in info.blocks]


def seven_zip(folder, work, name):
    target = os.path.join(work, f"{name}.7z")
    if os.path.exists(target):
        os.unlink(target)
    # From inside the folder, "." adds its contents under their own names.
    r = measured(["sh", "-c", 'cd "$0" && exec 7zz a -mx9 -bd -bso0 -bsp0 "$1" .', str(folder), target],
                 os.environ)
    if r["rc"] != 0:
        sys.exit(f"7zz on {folder} failed: {r['stderr']}")
    return r, os.path.getsize(target)


def classic_stream(folder, work, name):
    """The size of the folder as one solid stream in the classic way: a
    stored ZIP of its files in the folder's order, through CLASSIC_XZ."""
    stored = os.path.join(work, f"{name}-classic.zip")
    with zipfile.ZipFile(stored, "w", zipfile.ZIP_STORED) as z:
        for parent, folders, files in os.walk(folder):
            folders.sort()
            for f in sorted(files):
                path = os.path.join(parent, f)
                z.write(path, os.path.relpath(path, folder).replace(os.sep, "/"))
    with open(stored, "rb") as source:
        out = subprocess.run(CLASSIC_XZ, stdin=source, stdout=subprocess.PIPE, check=True).stdout
    os.unlink(stored)
    return len(out)


def around_stream(installer):
    """The lzma installer's bytes, part by part, read from its PE image:
    launcher (outside the resource section and any signature), stream,
    wizard, icon and rest (the resource section's other bytes). The parts
    add up to the file's size."""
    raw = Path(installer).read_bytes()
    image = pefile.PE(data=raw, fast_load=True)
    image.parse_data_directories([pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    where = image.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]]
    section = image.get_section_by_rva(where.VirtualAddress)
    signature = image.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]].Size
    parts = {"launcher": len(raw) - section.SizeOfRawData - signature, "stream": 0, "wizard": 0, "icon": 0}
    icon_types = (pefile.RESOURCE_TYPE["RT_ICON"], pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    found = 0
    for kind in image.DIRECTORY_ENTRY_RESOURCE.entries:
        for named in kind.directory.entries:
            for lang in named.directory.entries:
                size = lang.data.struct.Size
                found += size
                name = str(named.name).upper() if named.name is not None else ""
                if kind.id == pefile.RESOURCE_TYPE["RT_RCDATA"] and name == "PAYLOAD.ZIP":
                    parts["stream"] += size
                elif kind.id == pefile.RESOURCE_TYPE["RT_RCDATA"] and name.startswith("WIZARD"):
                    parts["wizard"] += size
                elif kind.id in icon_types:
                    parts["icon"] += size
    parts["rest"] = section.SizeOfRawData - parts["stream"] - parts["wizard"] - parts["icon"]
    if not (parts["stream"] and parts["wizard"]) or found > section.SizeOfRawData or parts["launcher"] <= 0 \
            or sum(parts.values()) + signature != len(raw):
        sys.exit(f"{installer}: its parts do not add up: {parts}, signature {signature}, file {len(raw)}")
    return parts


def stub_size(venv):
    """The launcher's own bytes: the stub the installed packer copies."""
    found = list(Path(venv).glob("lib/python3*/site-packages/installer_packer/data/stub.exe"))
    if len(found) != 1:
        sys.exit(f"no single stub.exe in {venv}: {found}")
    return found[0].stat().st_size


def bench_app(b, name, folder, config, work):
    files = folder_files(folder)
    size = sum(os.path.getsize(os.path.join(folder, n)) for n in files)
    row = {"name": name, "files": len(files), "bytes": size}
    for compression in ("lzma", "zip"):
        output = os.path.join(work, compression, f"{name}-setup.exe")
        os.makedirs(os.path.dirname(output), exist_ok=True)
        if os.path.exists(output):
            os.unlink(output)
        os.sync()
        r = measured([b.packer, "--app-json", str(config), "--payload", str(folder), "-o", output,
                      "--compression", compression], b.pack_env)
        check_summary(r, output, len(files), compression)
        row[compression] = {"size": os.path.getsize(output), "wall": r["wall"], "peak": r["peak"]}
    stream = stream_of(os.path.join(work, "lzma", f"{name}-setup.exe"), work)
    # xz decodes and lists the stream's twin when it holds blocks of the
    # x86 split, which xz does not know; the sizes are the stream's own.
    twin = xz_twin(stream, stream + ".twin.xz")
    if not decoded_matches(twin, folder, work):
        sys.exit(f"{name}: the lzma installer's stream does not decode to the folder's files")
    row["stream"] = os.path.getsize(stream)
    row["parts"] = around_stream(os.path.join(work, "lzma", f"{name}-setup.exe"))
    if row["parts"]["stream"] != row["stream"]:
        sys.exit(f"{name}: the stream resource's size disagrees with the stream taken out")
    row["blocks"] = blocks(stream, twin)
    row["xz"] = xz_decode_time(twin, work)
    os.unlink(stream)
    if twin != stream:
        os.unlink(twin)
    r, seven = seven_zip(folder, work, name)
    row["7zz"] = {"size": seven, "wall": r["wall"], "peak": r["peak"]}
    return row


def gap_line(r):
    """What the lzma installer has beyond 7zz's archive, part by part."""
    p = r["parts"]
    parts = {"stream": p["stream"] - r["7zz"]["size"], "launcher": p["launcher"], "wizard": p["wizard"],
             "icon": p["icon"], "rest": p["rest"]}
    gap = r["lzma"]["size"] - r["7zz"]["size"]
    shares = ", ".join(f"{k} {v:+,} ({v / gap:+.0%})" if gap else f"{k} {v:+,}" for k, v in parts.items())
    return f"  {r['name']}: installer - 7zz = {gap:+,} bytes: {shares}"


def classic_installer(r):
    """The classic installer's size beside ours, and where it comes from."""
    if r["name"] in CLASSIC_INSTALLER:
        return CLASSIC_INSTALLER[r["name"]], "measured"
    return r["lzma"]["size"] - r["stream"] + r["classic"], "form"


def met(ok):
    return "yes" if ok else "NO"


def main(venv, work):
    b = Bench(venv, work)
    apps = make_apps()
    print(f"== applications (load: {os.getloadavg()[0]:.2f}, {os.cpu_count()} cores)")
    rows = []
    for name, (folder, config) in apps.items():
        started = time.perf_counter()
        rows.append(bench_app(b, name, folder, config, work))
        print(f"{name}: measured in {time.perf_counter() - started:.0f} s (load {os.getloadavg()[0]:.2f})")
    # After every timing, all at once: xz's one thread each.
    started = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(len(rows)) as pool:
        classic = {r["name"]: pool.submit(classic_stream, apps[r["name"]][0], work, r["name"]) for r in rows}
        for r in rows:
            r["classic"] = classic[r["name"]].result()
    print(f"classic streams made in {time.perf_counter() - started:.0f} s")
    print()
    head = (f"{'application':<14} {'files':>5} {'MB':>6} {'lzma installer':>15} {'its stream':>11} "
            f"{'zip installer':>14} {'7zz -mx9':>11} {'classic':>11} {'lzma/7zz':>8} {'/classic':>8} "
            f"{'aim':>14} {'met':>4} {'stream/7zz':>10}")
    print(head)
    print("-" * len(head))
    for r in rows:
        ratio = r["lzma"]["size"] / r["7zz"]["size"]
        classic, _ = classic_installer(r)
        aim_text, bound = SIZE_AIMS.get(r["name"], ("", None))
        print(f"{r['name']:<14} {r['files']:>5} {r['bytes'] / MB:>6.1f} {r['lzma']['size']:>15,} {r['stream']:>11,} "
              f"{r['zip']['size']:>14,} {r['7zz']['size']:>11,} {classic:>11,} {ratio:>8.3f} "
              f"{r['lzma']['size'] / classic:>8.3f} {aim_text:>14} "
              f"{met(r['lzma']['size'] <= bound(r)) if bound else '':>4} {r['stream'] / r['7zz']['size']:>10.3f}")
    print()
    head = f"{'application':<14} {'its stream':>11} {'7zz -mx9':>11} {'stream/7zz':>10} {'aim':>14} {'met':>4}"
    print(head)
    print("-" * len(head))
    for r in rows:
        if r["name"] in STREAM_AIMS:
            aim_text, bound = STREAM_AIMS[r["name"]]
            print(f"{r['name']:<14} {r['stream']:>11,} {r['7zz']['size']:>11,} {r['stream'] / r['7zz']['size']:>10.4f} "
                  f"{aim_text:>14} {met(r['stream'] <= bound(r)):>4}")
    print("before ARM64 blocks (README's figures), no larger: " + "; ".join(
        f"{r['name']} {r['lzma']['size']:,} against {BEFORE_ARM64[r['name']]:,} "
        f"({r['lzma']['size'] - BEFORE_ARM64[r['name']]:+,}): {met(r['lzma']['size'] <= BEFORE_ARM64[r['name']])}"
        for r in rows if r["name"] in BEFORE_ARM64))
    print("classic: " + "; ".join(
        f"{r['name']} {'the figure measured elsewhere' if classic_installer(r)[1] == 'measured' else 'the classic solid-LZMA form below'}"
        for r in rows))
    print()
    head = (f"{'application':<14} {'installer':>11} {'stream':>11} {'around it':>9} {'launcher':>9} {'met':>4} "
            f"{'wizard':>7} {'icon':>8} {'rest':>7}")
    print(head)
    print("-" * len(head))
    for r in rows:
        p = r["parts"]
        print(f"{r['name']:<14} {r['lzma']['size']:>11,} {p['stream']:>11,} {r['lzma']['size'] - p['stream']:>9,} "
              f"{p['launcher']:>9,} {met(p['launcher'] <= LAUNCHER_AIM):>4} {p['wizard']:>7,} {p['icon']:>8,} "
              f"{p['rest']:>7,}")
    print(f"around the stream, from the lzma installer's PE image: the launcher (bytes outside the resource section; "
          f"aim at most {LAUNCHER_AIM:,}; the stub the packer copies is {stub_size(b.venv):,}), the wizard's resource "
          "as carried, the icon's images and group, the rest of the resource section (app.json, version, manifest, "
          "the packer's record, tables, alignment)")
    print()
    head = (f"{'application':<14} {'lzma pack':>9} {'7zz -mx9':>9} {'ratio':>6} {'aim':>6} {'met':>4} {'zip pack':>9} "
            f"{'peak lzma':>10} {'peak 7zz':>9} {'peak zip':>9} {'met':>4} {'xz -dc':>7}")
    print(head)
    print("-" * len(head))
    for r in rows:
        ratio = r["lzma"]["wall"] / r["7zz"]["wall"]
        timed = r["name"] in TIMED
        print(f"{r['name']:<14} {r['lzma']['wall']:>7.1f} s {r['7zz']['wall']:>7.1f} s {ratio:>6.2f} "
              f"{f'{TIME_AIM} x' if timed else 'none':>6} {met(ratio <= TIME_AIM) if timed else '':>4} "
              f"{r['zip']['wall']:>7.1f} s "
              f"{r['lzma']['peak'] / MB:>7.0f} MB {r['7zz']['peak'] / MB:>6.0f} MB {r['zip']['peak'] / MB:>6.0f} MB "
              f"{met(r['lzma']['peak'] < MEMORY_AIM):>4} {r['xz']:>5.2f} s")
    bound = ENCODERS_AT_ONCE * ENCODER_MEMORY + max(r["zip"]["peak"] for r in rows)
    flat = all(r["lzma"]["peak"] <= bound for r in rows)
    print("\npeak memory against the payload: " + ", ".join(
        f"{r['name']} {r['bytes'] / MB:.0f} MB of files: {r['lzma']['peak'] / MB:.0f} MB" for r in rows)
        + f"; bound by {ENCODERS_AT_ONCE} encoders at 64 MiB and the interpreter, {bound / MB:.0f} MB, "
        f"whatever the payload: {met(flat)}")
    print("\nthe lzma installer beside 7zz -mx9 (the gap, of it the stream beyond 7zz's archive, then what surrounds")
    print("the stream):")
    for r in rows:
        print(gap_line(r))
    print("\nthe classic solid-LZMA form (the same launcher and resources, the folder in its order as one stream of")
    print(f"{' '.join(CLASSIC_XZ[4:])}) beside the lzma installer:")
    for r in rows:
        classic = r["lzma"]["size"] - r["stream"] + r["classic"]
        print(f"  {r['name']}: classic stream {r['classic']:,}, classic installer {classic:,}; lzma installer "
              f"{r['lzma']['size']:,} = {r['lzma']['size'] / classic:.3f} x classic, {r['lzma']['size'] / r['7zz']['size']:.3f} x 7zz")
    print("\nthe lzma stream's blocks, as xz lists them (the layout the packer chose):")
    for r in rows:
        print(f"  {r['name']}: {r['stream']:,} bytes")
        for unpacked, packed, chain in r["blocks"]:
            print(f"    {unpacked:>12,} -> {packed:>11,}  {chain}")
    print(f"\nsizes in bytes; MB = 10^6 bytes. Each run once and whole, warm page cache; 7zz uses all {os.cpu_count()} cores,")
    print("the packer a thread per block of each layout, within its encoder budget. xz -dc: median of "
          f"{XZ_ROUNDS}, the stream decoded into a file.")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
