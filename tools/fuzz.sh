#!/usr/bin/env bash
# Runs the libFuzzer targets side by side, each for RUNS inputs, and prints per target the
# executions and the result. Each starts from the tree's corpus fuzz/corpus/<target> (read,
# never written) and keeps what it finds in BUILD/corpus/<target>; a failing input is saved
# in BUILD/crashes/<target>/, the whole output in BUILD/logs/<target>.log.
# Usage: tools/fuzz.sh BUILD RUNS TARGET...
set -uo pipefail
build=$1
runs=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)

pids=()
for t in "$@"; do
  rm -rf "$build/crashes/$t"
  mkdir -p "$build/corpus/$t" "$build/crashes/$t" "$build/logs"
  "$build/fuzz_$t" -runs="$runs" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" "$root/fuzz/corpus/$t" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
i=0
for t in "$@"; do
  wait "${pids[$i]}"
  rc=$?
  i=$((i + 1))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$build/logs/$t.log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "fuzz_$t: ${execs:-?} executions, ${cov:-cov: ?}, no failure"
  else
    failed=1
    echo "fuzz_$t: FAILED after ${execs:-?} executions (exit $rc); see $build/logs/$t.log"
    grep -E '^(==[0-9]+==|SUMMARY|fuzz check failed)' "$build/logs/$t.log" | head -5 | sed 's/^/    /'
    ls "$build/crashes/$t" | head -3 | sed "s|^|    $build/crashes/$t/|"
  fi
done
exit "$failed"
