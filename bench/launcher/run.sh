#!/usr/bin/env bash
# Speed and memory of the installer under Wine, against a baseline program
# that does only the physical minimum of the same job.
#
# Builds two installers with synthetic archives (one of the delivered size
# and shape, one tiny) and the baseline carrying the large archive, then in
# one Wine session: the installer's whole run against the baseline's, in
# alternating rounds, the order swapped every round (median of BENCH_ROUNDS,
# default 41: one run of either program varies by about 15 % under Wine, and
# the two differ by a few percent, so fewer rounds leave the ratio to
# chance); the installer's peak memory with each archive; and its size
# without the carried files.
#
# Both installers are packed with --compression zip: the baseline writes the
# archive as it carries it, and the zip form does the same job. What the
# .xz form costs is staging.py's measure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
out=$repo/build/bench-win
rounds=${BENCH_ROUNDS:-41}
mkdir -p "$out"

winpath() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }

echo "== archives"
python3 "$repo/bench/make_archive.py" "$out/large.zip" --size 12169473 --entries 184 --folders 5
python3 "$repo/bench/make_archive.py" "$out/tiny.zip" --size 4096 --entries 3 --folders 1

echo "== builds"
for kind in large tiny; do
  cmake --preset windows -B "$out/$kind" -DPAYLOAD="$out/$kind.zip" -DAPP_JSON= \
    -DCOMPRESSION=zip -DDIST_DIR="$out/$kind/dist" -DBENCH_PAYLOAD="$out/$kind.zip" >/dev/null
  cmake --build "$out/$kind" >/dev/null
done
large=$out/large/dist/Tilo-setup.exe
tiny=$out/tiny/dist/Tilo-setup.exe
baseline=$out/large/bench/launcher/baseline.exe
tools=$out/large/tests/launcher-wine
for f in "$large" "$tiny" "$baseline" "$tools/runner.exe" "$tools/powershell.exe"; do
  [ -f "$f" ] || { echo "missing after the build: $f" >&2; exit 1; }
done

echo "== wine"
export WINEPREFIX=$repo/build/wine-bench/prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY INSTALLER_SILENT FAKEHOST_RECORD FAKEHOST_COPY FAKEHOST_WRITES FAKEHOST_EXIT || true
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
[ -f "$WINEPREFIX/system.reg" ] || wine cmd /c exit >/dev/null 2>&1 </dev/null
hostbin=$repo/build/wine-bench/host
mkdir -p "$hostbin"
cp "$tools/powershell.exe" "$hostbin/powershell.exe"
export WINEPATH=$(winpath "$hostbin")
cd "$repo/build/wine-bench"
run() { wine "$(winpath "$tools/runner.exe")" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# One warm-up round so that the first start's loading is not counted.
run --bench 1 "$(winpath "$large")" "$(winpath "$baseline")" >/dev/null
run --bench "$rounds" "$(winpath "$large")" "$(winpath "$baseline")" >"$out/times.txt"

# While the host sleeps the installer waits with everything staged, which
# is when its memory is at its peak.
export FAKEHOST_SLEEP_MS=400
for kind in large tiny; do
  for i in 1 2 3; do run "$(winpath "$out/$kind/dist/Tilo-setup.exe")"; done >"$out/memory-$kind.txt"
done
for i in 1 2 3; do run "$(winpath "$baseline")"; done >"$out/memory-baseline.txt"
unset FAKEHOST_SLEEP_MS

python3 - "$out" "$large" "$repo/tests/launcher-wine" <<'EOF'
import os, re, statistics, sys

out, exe, readers = sys.argv[1:]
sys.path.insert(0, readers)
import pe
times = {"A": [], "B": []}
for line in open(f"{out}/times.txt"):
    m = re.match(r"([AB]) exit=(\d+) ms=([\d.]+)", line)
    if m:
        if m.group(2) != "0":
            sys.exit(f"a run failed: {line.strip()}")
        times[m.group(1)].append(float(m.group(3)))
inst, base = statistics.median(times["A"]), statistics.median(times["B"])

def peaks(kind):
    rows = [tuple(map(int, re.search(r"peak_ws=(\d+) peak_pagefile=(\d+)", l).groups()))
            for l in open(f"{out}/memory-{kind}.txt") if "peak_ws" in l]
    return max(r[0] for r in rows), max(r[1] for r in rows)

(ws_l, pf_l), (ws_t, pf_t), (ws_b, pf_b) = peaks("large"), peaks("tiny"), peaks("baseline")
archive = os.path.getsize(f"{out}/large.zip") - os.path.getsize(f"{out}/tiny.zip")
with open(exe, "rb") as f:
    files = pe.carried(f.read())
with open(f"{out}/large.zip", "rb") as f:
    if files["payload.zip"] != f.read():
        sys.exit(f"{exe} does not carry large.zip as it is: packed in another form than zip")
own = os.path.getsize(exe) - sum(len(data) for data in files.values())
MB = 1024 * 1024
print(f"== results ({len(times['A'])} rounds, medians, under Wine)")
print(f"installer run:   {inst:8.1f} ms")
print(f"baseline run:    {base:8.1f} ms")
# The two runs of a round share the machine's load of that moment, so the
# median of the rounds' own ratios is steadier than the ratio of medians when
# other work comes and goes.
paired = statistics.median(a / b for a, b in zip(times["A"], times["B"]))
print(f"ratio:           {inst / base:8.3f}   (aim: within 1.05)")
print(f"paired ratio:    {paired:8.3f}   (median of the rounds' own ratios)")
print(f"peak working set: large archive {ws_l / MB:.1f} MiB, tiny {ws_t / MB:.1f} MiB, "
      f"difference {(ws_l - ws_t) / MB:.1f} MiB for an archive {archive / MB:.1f} MiB larger")
print(f"peak private:     large archive {pf_l / MB:.1f} MiB, tiny {pf_t / MB:.1f} MiB, "
      f"difference {(pf_l - pf_t) / MB:.1f} MiB")
print(f"baseline, large archive: peak working set {ws_b / MB:.1f} MiB, peak private {pf_b / MB:.1f} MiB")
print(f"executable: {os.path.getsize(exe)} bytes, of which the installer's own {own} bytes "
      f"({own / 1000:.1f} KB; aim: under 150 KB)")
EOF
