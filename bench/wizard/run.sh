#!/usr/bin/env bash
# Extraction benchmark of the wizard: Extract-Payload against unzip on the same
# archives in the same run, each into a fresh folder, medians of several runs.
# PowerShell's start-up is measured apart and not included in the ratios.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=${RUNS:-5}
cd "$root"

bash cmake/pwsh-tools.sh build/tools
pwsh=build/tools/pwsh
command -v unzip >/dev/null || { echo "unzip is missing (make deps installs it)" >&2; exit 1; }

work="$root/build/bench-wizard"
rm -rf "$work"
mkdir -p "$work/out"
python3 "$root/bench/make_archive.py" "$work/delivered.zip" --size 12169473 --entries 184 --folders 5
python3 "$here/make-archives.py" "$work"
archives=("$work/delivered.zip" "$work/small-x10.zip" "$work/small-x100.zip")

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

unzip_time() {
  local zip=$1 times=() r dir t0 t1
  for ((r = 0; r <= runs; r++)); do
    dir="$work/out/uz-$r-$RANDOM"
    t0=$(now); unzip -q -o "$zip" -d "$dir" </dev/null; t1=$(now)
    rm -rf "$dir"
    ((r > 0)) && times+=("$(awk "BEGIN{print $t1 - $t0}")")
  done
  printf '%s\n' "${times[@]}" | median
}

startup=()
for r in 1 2 3; do
  t0=$(now); "$pwsh" -NoProfile -NonInteractive -Command 'exit 0'; t1=$(now)
  startup+=("$(awk "BEGIN{print $t1 - $t0}")")
done
startup_median=$(printf '%s\n' "${startup[@]}" | median)

ps_lines=$("$pwsh" -NoProfile -NonInteractive -File "$here/extract.ps1" -Work "$work/out" -Runs "$runs" "${archives[@]}")

printf '%-16s %8s %9s %12s %9s %7s %14s\n' archive entries size Extract-Payload unzip ratio 'us/entry (PS)'
first_ps=""
while read -r name entries ps; do
  zip="$work/$name"
  uz=$(unzip_time "$zip")
  size=$(du -m --apparent-size "$zip" | cut -f1)
  awk -v n="$name" -v e="$entries" -v s="$size" -v p="$ps" -v u="$uz" 'BEGIN {
    printf "%-16s %8d %7d MB %10.3f s %7.3f s %6.2fx %14.1f\n", n, e, s, p, u, p / u, p / e * 1e6 }'
done <<<"$ps_lines"
echo "PowerShell start-up (pwsh -NoProfile, not in the figures above): ${startup_median} s"
echo "median of $runs runs after one warm-up; $(nproc) cores; $("$pwsh" -NoProfile -Command '$PSVersionTable.PSVersion.ToString()') on $(uname -sr)"
rm -rf "$work/out"
