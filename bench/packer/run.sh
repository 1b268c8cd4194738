#!/usr/bin/env bash
# Size, speed and memory of the packer. First with --compression lzma on five
# real applications, beside 7-Zip and the classic installer (apps.py: sizes,
# what surrounds the stream, times, memory, xz -dc of the stream); then with --compression zip against a plain copy of the
# packed installer: packing cannot do less than write that many bytes, so
# the copy is its floor on this disk at this moment.
#
# The wheel from dist/ is installed into a fresh virtual environment as a
# packager installs it (offline, pefile from the system's packages), and
# pack-installer runs with nothing on PATH but that environment's programs.
# For two synthetic archives, one of the delivered size and shape and one of
# 200 MB, packings and copies alternate round by round, the order turned
# every round, so both see the same machine (median of BENCH_ROUNDS, default
# 7, for each archive). Each run is timed whole, the interpreter's start
# included, and its peak memory is its own max RSS. Every packing's summary
# line and exit status are checked, and once per archive that the installer
# carries the archive unchanged, so a broken packer cannot give a fast figure.
# Aims with zip: the delivered size packs within 0.5 s, 200 MB within three
# copies and 0.5 s, and packing stays under 100 MB of memory. With lzma:
# NuGet.exe's installer no larger than the classic one, PowerShell's no
# larger than `7zz a -mx9` of the same files, the runtime's within 1.01 x;
# libvips-arm64's installer no larger than the classic one and its stream no
# larger than 7zz's archive, libvips-x64's stream within 1.01 x; the
# launcher at most 64 KB; packing PowerShell, the runtime and both libvips
# builds within 2.5 x 7zz's time; under 2 GB of memory and flat in the
# payload's size.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
out=$repo/build/bench-packer
rounds=${BENCH_ROUNDS:-7}
wheel=$repo/dist/installer_packer-1.0.0-py3-none-any.whl
cd "$repo"

[ -f "$wheel" ] || { echo "missing: $wheel (make installer writes it)" >&2; exit 1; }
mkdir -p "$out"

echo "== environment"
rm -rf "$out/venv"
/usr/bin/python3 -m venv --system-site-packages "$out/venv"
"$out/venv/bin/pip" install --quiet --no-index --no-deps "$wheel"

echo "== lzma: five applications beside 7-Zip"
/usr/bin/python3 bench/packer/apps.py "$out/venv" "$out"

echo
echo "== zip: archives"
python3 bench/make_archive.py "$out/delivered.zip" --size 12169473 --entries 184 --folders 5
python3 bench/make_archive.py "$out/200MB.zip" --size 209715200 --entries 2000 --folders 20

echo "== rounds (load: $(uptime | sed 's/.*load average: //'), $(nproc) cores)"
python3 bench/packer/measure.py "$out/venv" "$out" "$rounds" "$out/delivered.zip" "$out/200MB.zip"
echo "load at the end: $(uptime | sed 's/.*load average: //')"
