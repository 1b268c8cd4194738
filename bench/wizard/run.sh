#!/usr/bin/env bash
# Extraction benchmark of the wizard: Extract-Payload against unzip on the same
# archives in the same run, each into a fresh folder, medians of several runs.
# Cold is what an installation pays: one extraction in a fresh PowerShell
# (extract-once.ps1), in rounds with unzip and with the bare loop
# (extract-bare.ps1, the least a PowerShell extraction does, also cold), the
# order turned every round. Warm is the median of repeated extractions in one
# process after a warm-up (extract.ps1). PowerShell's start-up is measured
# apart and not included.
# Then the check before writing against the extraction (check.ps1).
# WIZARD_SCRIPT times another copy of the wizard, for a comparison.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=${RUNS:-5}
cd "$root"

bash tools/pwsh-tools.sh build/tools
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

secs() { awk "BEGIN{print $2 - $1}"; }

# Cold rounds for one archive: "unzip-seconds cold-seconds bare-seconds" per
# line, the order of the three turned every round so that none always goes
# first.
cold_rounds() {
  local zip=$1 r k side dir t0 t1 uz ps bare
  local -a sides=(uz ps bare)
  unzip -q -o "$zip" -d "$work/out/warm-cache" </dev/null && rm -rf "$work/out/warm-cache"
  for ((r = 0; r < runs; r++)); do
    for ((k = 0; k < 3; k++)); do
      side=${sides[(r + k) % 3]}
      dir="$work/out/$side-$r-$RANDOM"
      case $side in
        uz)
          t0=$(now); unzip -q -o "$zip" -d "$dir" </dev/null; t1=$(now)
          uz=$(secs "$t0" "$t1") ;;
        ps) ps=$("$pwsh" -NoProfile -NonInteractive -File "$here/extract-once.ps1" -Zip "$zip" -Dir "$dir") ;;
        bare) bare=$("$pwsh" -NoProfile -NonInteractive -File "$here/extract-bare.ps1" -Zip "$zip" -Dir "$dir") ;;
      esac
      rm -rf "$dir"
    done
    echo "$uz $ps $bare"
  done
}

startup=()
for r in 1 2 3; do
  t0=$(now); "$pwsh" -NoProfile -NonInteractive -Command 'exit 0'; t1=$(now)
  startup+=("$(awk "BEGIN{print $t1 - $t0}")")
done
startup_median=$(printf '%s\n' "${startup[@]}" | median)

ps_lines=$("$pwsh" -NoProfile -NonInteractive -File "$here/extract.ps1" -Work "$work/out" -Runs "$runs" "${archives[@]}")

printf '%-16s %8s %6s %9s %9s %7s %9s %7s %9s %7s %9s\n' archive entries size unzip cold ratio bare ratio warm ratio 'us/entry'
while read -r name entries warm; do
  zip="$work/$name"
  rounds=$(cold_rounds "$zip")
  uz=$(cut -d' ' -f1 <<<"$rounds" | median)
  cold=$(cut -d' ' -f2 <<<"$rounds" | median)
  bare=$(cut -d' ' -f3 <<<"$rounds" | median)
  size=$(du -m --apparent-size "$zip" | cut -f1)
  awk -v n="$name" -v e="$entries" -v s="$size" -v c="$cold" -v b="$bare" -v w="$warm" -v u="$uz" 'BEGIN {
    printf "%-16s %8d %3d MB %7.3f s %7.3f s %6.2fx %7.3f s %6.2fx %7.3f s %6.2fx %9.1f\n", n, e, s, u, c, c / u, b, b / u, w, w / u, c / e * 1e6 }'
done <<<"$ps_lines"
echo "PowerShell start-up (pwsh -NoProfile, not in the figures above): ${startup_median} s"
echo "cold and bare: median of $runs fresh processes each, in rounds with unzip; warm: median of $runs runs after one warm-up; $(nproc) cores; $("$pwsh" -NoProfile -Command '$PSVersionTable.PSVersion.ToString()') on $(uname -sr)"

# The checks before writing (check.ps1), beside the extraction they guard:
# on the .NET runtime folder that bench/apps builds (473 files, 179.7 MB),
# zipped stored as the lzma form stages its archive, and on the
# delivered-size archive. Fresh: the in-use check over an empty folder
# against an extraction into a new one (which skips it). Upgrade: the
# in-use check over the installed folder against an extraction over it, both
# checks included; "adds" is the in-use check against the rest of that
# extraction, aim at most 5 % for the runtime. Room: the room check for a
# fresh folder and over the installed one; its "adds" is the upgrade's room
# check against the extraction without either check, aim at most 5 % too.
runtime=$(/usr/bin/python3 "$root/bench/apps/make_apps.py" | awk '$1 == "runtime" {print $2}')
(cd "$runtime" && zip -q -0 -r -X "$work/runtime.zip" .)
echo
printf '%-16s %8s %10s %12s %7s %10s %10s %7s %5s %11s %11s %7s %5s\n' archive entries fresh 'check empty' share upgrade check adds aim \
  'room fresh' 'room upgr.' adds aim
"$pwsh" -NoProfile -NonInteractive -File "$here/check.ps1" -Work "$work/out" -Runs "$runs" "$work/runtime.zip" "$work/delivered.zip" |
  while read -r name entries fresh empty upgrade check roomf roomu; do
    awk -v n="$name" -v e="$entries" -v f="$fresh" -v m="$empty" -v u="$upgrade" -v c="$check" -v rf="$roomf" -v ru="$roomu" 'BEGIN {
      adds = c / (u - c - ru) * 100
      radds = ru / (u - c - ru) * 100
      printf "%-16s %8d %8.3f s %10.4f s %6.2f%% %8.3f s %8.4f s %6.2f%% %5s %9.4f s %9.4f s %6.2f%% %5s\n", n, e, f, m, m / f * 100, u, c, adds, n != "runtime.zip" ? "-" : adds <= 5 ? "met" : "not met", rf, ru, radds, n != "runtime.zip" ? "-" : radds <= 5 ? "met" : "not met" }'
  done
echo "check and extractions: medians of $runs runs after one warm-up, in one process"
rm -rf "$work/out"
