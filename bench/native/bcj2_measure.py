"""Whether BCJ2's split of x86 code pays in the packer: libvips for
Windows x86-64 (one 19 MB DLL) in the packer's native-code block as it is
(the x86 branch filter and LZMA2) against the same bytes split into
BCJ2's four streams (format/bcj2.py), each compressed with LZMA2 on its
own, in one run.

    bcj2_measure.py [DLL]

Without DLL the NuGet package NetVips.Native.win-x64 8.18.7 is fetched
into build/e2e/nuget (the tests' package cache).

Figures, each printed:
- the native block as the packer compresses it today (its own code:
  write_stored's archive of a folder holding the DLL and a small entry
  file, the native-code run compressed with the native kind's filters);
- the split form: the four streams' sizes, the main stream compressed
  alone with the LZMA2 settings tried for it, and the block the packer
  makes of the split (format/x86_split.py), whole; its gain against the
  block of today;
- 7-Zip's -mf=BCJ and -mf=BCJ2 of the DLL alone, for scale;
- times: the pure-Python split and its reading back (decompressing the
  streams included), `xz -dc` of the block's stream (what staging and
  reading are held against), 7-Zip's BCJ2 packing, and the SDK's own
  decoder (Bcj2.c, built natively) over the streams;
- the launcher: the stub's size as built, and the split filter's coder
  (launcher/core/x86_split_coder.c) and the SDK's Bcj2.c, each built
  alone for the launcher's target with -Os.

Timings share the machine with other work: read them as rough."""

import concurrent.futures
import lzma
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "packer"))
from installer_packer.format import bcj2, x86_split, xz_stream  # noqa: E402
from installer_packer.format.file_kinds import NATIVE_CODE, NATIVE_X86, NATIVE_X86_SPLIT, dictionary_size  # noqa: E402
from installer_packer.write.solid_payload import folder_entries, write_stored  # noqa: E402

PACKAGE = ("NetVips.Native.win-x64", "8.18.7")
SDK = REPO / "build" / "third_party" / "7zip" / "C"
# LZMA2 settings over preset 9 tried for the main stream: what the native
# kind uses, and the literal and position settings that suit code.
MAIN_OPTIONS = {
    "lc=4 (the native kind's)": dict(NATIVE_X86.options),
    "lc=3": {"nice_len": 96},
    "lc=4 nice_len=273": {"lc": 4, "nice_len": 273},
    "lc=1 lp=0 pb=0": {"lc": 1, "pb": 0, "nice_len": 96},
}


def fetch_dll():
    sys.path.insert(0, str(REPO / "tests" / "e2e"))
    import world
    package = world.CACHE / PACKAGE[0].lower() / PACKAGE[1]
    if not package.exists():
        world.download_packages([PACKAGE], world.ROOT / "fetch-vips")
    return next(package.rglob("*.dll"))


def lzma2(data, options, size=None):
    filters = [{"id": lzma.FILTER_LZMA2, "preset": 9, "dict_size": dictionary_size(size or len(data)), **options}]
    return lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)


def timed(function, *args, **options):
    start = time.perf_counter()
    result = function(*args, **options)
    return result, time.perf_counter() - start


def main():
    dll = Path(sys.argv[1]) if len(sys.argv) > 1 else fetch_dll()
    print(f"# {dll.name}: {dll.stat().st_size:,} bytes; load {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    work = Path(tempfile.mkdtemp(prefix="bcj2-measure-", dir=REPO / "build"))
    try:
        measure(dll, work)
    finally:
        shutil.rmtree(work)


def measure(dll, work):
    app = work / "app"
    app.mkdir()
    shutil.copy(dll, app / dll.name)
    (app / "vips.cmd").write_text("@echo libvips\r\n")
    stored = work / "stored.zip"
    with open(stored, "wb") as out:
        runs = write_stored(folder_entries(str(app)), out)
    native = next(r for r in runs if r.what is NATIVE_CODE)
    length = native.end - native.start
    with open(stored, "rb") as f:
        f.seek(native.start)
        data = f.read(length)

    block, block_time = timed(xz_stream.compress_block, str(stored), native.start, length,
                              NATIVE_X86.filters(length), str(work / "block.xz"))
    print(f"native block today ({NATIVE_X86.name}: x86 filter, LZMA2 {dict(NATIVE_X86.options)}): "
          f"{length:,} -> {block.unpadded:,} bytes (block with header and check), {block_time:.1f} s")
    stream = work / "block-stream.xz"
    with open(stream, "wb") as out:
        xz_stream.join([block], out)
    xz_times = []
    for _ in range(3):
        _, t = timed(subprocess.run, ["xz", "-dc", str(stream)], stdout=subprocess.DEVNULL, check=True)
        xz_times.append(t)
    xz_dc = sorted(xz_times)[1]
    print(f"xz -dc of that block's stream: {xz_dc:.3f} s (median of 3)")

    streams, encode_time = timed(bcj2.encode, data)
    names = ("main", "call", "jump", "range coder")
    print(f"BCJ2 split in Python: {encode_time:.2f} s; streams " +
          ", ".join(f"{n} {len(s):,}" for n, s in zip(names, streams)))
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        mains = {name: pool.submit(lzma2, streams[0], options) for name, options in MAIN_OPTIONS.items()}
        main_sizes = {name: len(f.result()) for name, f in mains.items()}
    for name, size in main_sizes.items():
        print(f"  main stream alone, LZMA2 preset 9 {name}: {size:,}")

    split, split_time = timed(x86_split.compress_block, str(stored), native.start, length, NATIVE_X86_SPLIT.options,
                              dictionary_size, str(work / "split.xz"))
    gain = 1 - split.unpadded / block.unpadded
    print(f"the packer's split block ({NATIVE_X86_SPLIT.name}): {split.unpadded:,} bytes, "
          f"{gain * 100:.2f} % smaller than the block today; {split_time:.1f} s to make")

    raw = (work / "split.xz").read_bytes()[xz_stream.HEADER_SIZE:]
    head = (raw[0] + 1) * 4
    chain = xz_stream.read_block_header(raw)
    padded = split.padded

    def read_back():
        code = x86_split.decode(chain[0][1], xz_stream.lzma2_dictionary(chain[1][1]), raw[head:split.unpadded - 8])
        assert x86_split.check_matches(code, raw[padded - 8:padded]), "the split block fails its check"
        return code
    back, read_time = timed(read_back)
    assert back == data, "the split block does not read back"
    _, decode_only = timed(bcj2.decode, *streams)
    print(f"reading the split block back in Python: {read_time:.2f} s (the split alone {decode_only:.2f} s); "
          f"aim 2 x xz -dc + 0.3 s = {2 * xz_dc + 0.3:.2f} s")
    stub = REPO / "build" / "win" / "installer-stub.exe"
    if stub.exists():
        print(f"the launcher's stub with the split's coder: {stub.stat().st_size:,} bytes (aim 65,536)")

    sdk_decoder(streams, data, work)
    seven_zip(dll, work)
    launcher_code(work)


def sdk_decoder(streams, data, work):
    harness = REPO / "bench" / "native" / "sdk_decode.c"
    if not harness.exists():
        return
    exe = work / "sdk-decode"
    subprocess.run(["gcc", "-O2", f"-I{SDK}", str(harness), str(SDK / "Bcj2.c"), "-o", str(exe)], check=True)
    paths = []
    for n, s in enumerate((*streams, data)):
        paths.append(work / f"s{n}")
        paths[-1].write_bytes(s)
    done, t = timed(subprocess.run, [str(exe), *map(str, paths)], capture_output=True, text=True)
    print(f"the SDK's decoder (Bcj2.c, native -O2) over the streams: {done.stdout.strip()}, {t:.3f} s")


def seven_zip(dll, work):
    for method in ("BCJ", "BCJ2"):
        archive = work / f"{method}.7z"
        _, t = timed(subprocess.run, ["7zz", "a", "-mx9", f"-mf={method}", str(archive), str(dll)],
                     **{"stdout": subprocess.DEVNULL, "check": True})
        print(f"7zz a -mx9 -mf={method}: {archive.stat().st_size:,} bytes, {t:.1f} s")


def launcher_code(work):
    for source in (REPO / "launcher" / "core" / "x86_split_coder.c", SDK / "Bcj2.c"):
        obj = work / (source.stem + ".o")
        subprocess.run(["x86_64-w64-mingw32-gcc", "-Os", "-DZ7_ST", "-fno-asynchronous-unwind-tables", "-c",
                        f"-I{SDK}", f"-I{REPO / 'launcher' / 'core'}", str(source), "-o", str(obj)], check=True)
        sizes = subprocess.run(["x86_64-w64-mingw32-size", "-A", str(obj)], capture_output=True, text=True).stdout
        code = sum(int(line.split()[1]) for line in sizes.splitlines()
                   if line.startswith((".text", ".data", ".rdata", ".bss")))
        print(f"{source.name} for the launcher (x86-64, -Os, alone): {code:,} bytes of code and data")


if __name__ == "__main__":
    main()
