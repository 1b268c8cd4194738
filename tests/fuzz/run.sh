#!/usr/bin/env bash
# Runs the fuzz targets one after another, never two at once, and prints one
# row per target: executions, coverage (edges and features, as libFuzzer
# counts them) and findings.
#
#   run.sh BUILD_DIR SECONDS [RUNS] [TARGET...]
#
# Each target first replays its seed corpus (tests/fuzz/corpus/<target>), so
# every input kept there, the past findings included, is checked on every
# run, with the seeds the build made (BUILD_DIR/seeds/<target>, if any); then it fuzzes for SECONDS, or until RUNS executions when RUNS is given
# and not 0. New inputs go to BUILD_DIR/corpus/<target>, which later runs
# start from; the repository's corpus is only read. A crash, a failed
# property, a leak, a hang (10 s for one input) or running out of memory is a
# finding: libFuzzer stops that target and keeps the input in
# BUILD_DIR/findings/<target>/. The script exits 1 when there was any.
set -uo pipefail

build=$1
seconds=$2
runs=${3:-0}
shift $(( $# >= 3 ? 3 : $# ))
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(utf_fuzz command_line_fuzz config_fuzz program_search_fuzz asset_staging_fuzz x86_split_fuzz)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

rows=()
failed=0
for target in "${targets[@]}"; do
  binary=$build/tests/fuzz/$target
  seeds=$here/corpus/$target
  made=$build/seeds/$target
  work=$build/corpus/$target
  findings=$build/findings/$target
  log=$build/logs/$target.log
  rm -rf "$findings"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  options=(-artifact_prefix="$findings/" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  limits=(-max_total_time="$seconds")
  [ "$runs" -gt 0 ] && limits+=(-runs="$runs")
  # A configuration is about a hundred bytes, a search's choices fit in a few
  # hundred, the conversions and the quoting work a few bytes at a time, and
  # a stream of three small blocks with their index takes under 700: longer
  # inputs only repeat the same shapes, more slowly.
  options+=(-max_len=1024)
  dict=$here/$target.dict
  [ -f "$dict" ] && options+=(-dict="$dict")

  inputs=()
  [ -d "$seeds" ] && inputs+=("$seeds")
  [ -d "$made" ] && inputs+=("$made")

  count=0
  [ ${#inputs[@]} -gt 0 ] && count=$(find "${inputs[@]}" -type f | wc -l)
  echo "$target: replaying $count seed inputs, then fuzzing ${seconds} s" >&2
  "$binary" "${options[@]}" -runs=0 "${inputs[@]}" >"$log.replay" 2>&1
  replay=$?
  if [ $replay -eq 0 ]; then
    "$binary" "${options[@]}" "${limits[@]}" "$work" "${inputs[@]}" >"$log" 2>&1
    status=$?
  else
    cp "$log.replay" "$log"
    status=$replay
  fi

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 | sed 's/cov: \([0-9]*\) ft: \([0-9]*\)/\1 edges, \2 features/')
  found=$(find "$findings" -type f | wc -l)
  if [ $status -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  rows+=("| $target | ${executions:-?} | ${coverage:-?} | $found |")
  if [ "$found" -ne 0 ]; then
    failed=1
    echo "$target: FINDING, see $log; inputs kept in $findings:" >&2
    grep -E 'property failed|ERROR: |SUMMARY: ' "$log" | head -5 >&2
    ls "$findings" >&2
  fi
done

echo "| target | executions | coverage | findings |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit $failed
