#!/usr/bin/env bash
# Seconds of a 10^6-point map sweep, `velox map ngmap.json --vary speed=8000:10000:0.002
# --flow 3000 --csv` (1000001 points, every core; process start included), with --jobs 1 and
# every core this process may use, the program's ideal gas and Peng-Robinson's Schultz path
# (Peng-Robinson over 10^5 points: about ten times the work a point); CSV to /dev/null. Each
# figure is the best of three runs; the rows of every core are checked to be those of one job.
# Usage: tools/bench_cli_map_sweep.sh [path/to/velox]
set -eu
velox=$(realpath "${1:-build/release/velox}")
src=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d /tmp/velox-map-sweep-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$src/tests/cli/cases/ngmap.json" "$work/"
cd "$work"
all=$(nproc)

seconds() {  # seconds ARGS...: the best of three runs of velox ARGS >/dev/null, in seconds
  local best="" start end t
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$velox" "$@" >/dev/null
    end=$(date +%s%N)
    t=$((end - start))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

"$velox" map ngmap.json --vary speed=8000:10000:0.2 --flow 3000 --csv --jobs 1 >one.csv
"$velox" map ngmap.json --vary speed=8000:10000:0.2 --flow 3000 --csv --jobs "$all" >all.csv
cmp -s one.csv all.csv || { echo "--jobs $all: not the rows of one job" >&2; exit 1; }
printf '%-34s %6s %10s\n' sweep jobs seconds
for jobs in 1 "$all"; do
  printf '%-34s %6s %10s\n' "ideal gas, 1000001 points" "$jobs" \
    "$(seconds map ngmap.json --vary speed=8000:10000:0.002 --flow 3000 --csv --jobs "$jobs")"
  printf '%-34s %6s %10s\n' "peng-robinson schultz, 100001 pts" "$jobs" \
    "$(seconds map ngmap.json --vary speed=8000:10000:0.02 --flow 3000 --csv --method peng-robinson --jobs "$jobs")"
done
