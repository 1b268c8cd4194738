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
- the split form: the four streams' sizes, raw and compressed, with the
  LZMA2 settings tried for the main stream, the best of them, and the
  container's few bytes around them; the gain against the block;
- 7-Zip's -mf=BCJ and -mf=BCJ2 of the DLL alone, for scale;
- times: the pure-Python split and its reading back (decompressing the
  streams included), `xz -dc` of the block's stream (what staging and
  reading are held against), 7-Zip's BCJ2 packing, and the SDK's own
  decoder (Bcj2.c, built natively) over the streams;
- the launcher's extra code: Bcj2.c built for the launcher's target with
  -Os, its code and data bytes.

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
from installer_packer.format import bcj2, xz_stream  # noqa: E402
from installer_packer.format.file_kinds import NATIVE_CODE, NATIVE_X86, dictionary_size  # noqa: E402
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
# The call and jump streams are big-endian 32-bit targets: no literal
# context, the position modulo 4.
OPERAND_OPTIONS = {"lc": 0, "lp": 2, "pb": 2, "nice_len": 96}
# The container around the streams: per stream its compressed and raw
# size as .xz varints (at most 5 bytes each at these sizes), a filter id
# and flags in the block header: about what the measured form needs.
CONTAINER = 4 * 2 * 4 + 16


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
        operands = [pool.submit(lzma2, s, OPERAND_OPTIONS) for s in streams[1:3]]
        start = time.perf_counter()
        main_sizes = {name: len(f.result()) for name, f in mains.items()}
        packed_operands = [f.result() for f in operands]
        all_time = time.perf_counter() - start
    for name, size in main_sizes.items():
        print(f"  main stream, LZMA2 preset 9 {name}: {size:,}")
    best_name = min(main_sizes, key=main_sizes.get)
    packed_main = lzma2(streams[0], MAIN_OPTIONS[best_name])
    print("  call, jump streams, LZMA2 lc=0 lp=2 pb=2: " + ", ".join(f"{len(p):,}" for p in packed_operands))
    rc = streams[3]
    total = len(packed_main) + sum(len(p) for p in packed_operands) + len(rc) + CONTAINER + 8
    gain = 1 - total / block.unpadded
    print(f"BCJ2 form: main {len(packed_main):,} + call {len(packed_operands[0]):,} + jump "
          f"{len(packed_operands[1]):,} + range coder stored {len(rc):,} + container and check "
          f"{CONTAINER + 8} = {total:,} bytes: {gain * 100:.2f} % smaller than the block "
          f"(compressing all streams side by side: {all_time:.1f} s)")

    def read_back():
        raw = [lzma.decompress(p, format=lzma.FORMAT_RAW, filters=[{"id": lzma.FILTER_LZMA2,
                                                                   "dict_size": dictionary_size(length)}])
               for p in (packed_main, *packed_operands)]
        return bcj2.decode(*raw, rc)
    back, read_time = timed(read_back)
    assert back == data, "the split does not read back"
    _, decode_only = timed(bcj2.decode, *streams)
    print(f"reading back in Python: {read_time:.2f} s (the split alone {decode_only:.2f} s); "
          f"aim 2 x xz -dc + 0.3 s = {2 * xz_dc + 0.3:.2f} s")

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
    obj = work / "Bcj2.o"
    subprocess.run(["x86_64-w64-mingw32-gcc", "-Os", "-fno-asynchronous-unwind-tables", "-c", f"-I{SDK}",
                    str(SDK / "Bcj2.c"), "-o", str(obj)], check=True)
    sizes = subprocess.run(["x86_64-w64-mingw32-size", "-A", str(obj)], capture_output=True, text=True).stdout
    code = sum(int(line.split()[1]) for line in sizes.splitlines()
               if line.startswith((".text", ".data", ".rdata", ".bss")))
    print(f"Bcj2.c for the launcher (x86-64, -Os): {code:,} bytes of code and data")


if __name__ == "__main__":
    main()
