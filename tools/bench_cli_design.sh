#!/usr/bin/env bash
# Times `velox design` over 1000 case files, process start included: the worked design
# case (tests/cli/cases/COMPR.VX) with outlet pressures 100 to 1099 psia, one to four
# stages. Two figures: one process over all 1000 files, and one process per file.
# Uses hyperfine when it is installed, else a loop timed with date +%s%N.
# Usage: tools/bench_cli_design.sh [path/to/velox]
set -eu
velox=$(realpath "${1:-build/release/velox}")
src=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d /tmp/velox-design-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$src/data/VELOX4.DTA" "$work/"
cd "$work"
for i in $(seq 0 999); do
  name=$(printf 'C%04d' "$i")
  # Line 1 is the case name; the process line holds the outlet pressure (100 psia).
  sed -e "1s/\"COMPR\"/\"$name\"/" -e "s/^14.69,519.69,10000,\"1\",100,/14.69,519.69,10000,\"1\",$((100 + i)),/" \
    "$src/tests/cli/cases/COMPR.VX" >"$name.VX"
done
"$velox" design C*.VX >/dev/null  # every file reads and computes
echo "1000 case files in $work"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs 20 -N "$velox design $(echo C*.VX)" --export-json one.json >/dev/null
  hyperfine --warmup 1 --runs 5 "for f in C*.VX; do $velox design \$f; done >/dev/null" \
    --export-json each.json >/dev/null
  python3 - <<'PY'
import json
one = json.load(open("one.json"))["results"][0]
each = json.load(open("each.json"))["results"][0]
print(f"velox design over 1000 files, one process: {one['mean']*1e3:.1f} ms "
      f"(+- {one['stddev']*1e3:.1f}, min {one['min']*1e3:.1f}), "
      f"{one['mean']*1e6/1000:.1f} us a case")
print(f"velox design once per file, 1000 processes: {each['mean']*1e3:.0f} ms "
      f"(+- {each['stddev']*1e3:.0f}), {each['mean']*1e6/1000:.0f} us a process")
PY
else
  best=
  for run in 1 2 3 4 5; do
    t0=$(date +%s%N)
    "$velox" design C*.VX >/dev/null
    t1=$(date +%s%N)
    t=$(((t1 - t0) / 1000))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  echo "velox design over 1000 files, one process: best of 5 $((best / 1000)) ms"
  t0=$(date +%s%N)
  for f in C*.VX; do "$velox" design "$f" >/dev/null; done
  t1=$(date +%s%N)
  echo "velox design once per file, 1000 processes: $(((t1 - t0) / 1000000)) ms"
fi
