#!/usr/bin/env bash
# Figures of the Python module against the C++ calls and the command line:
#   1. one velox.design() call from Python (load_case outside the loop) against the C++
#      design of the worked case (BM_DesignCalcWorkedCase of velox_bench, when it is built);
#   2. a sweep of 10^6 points (outlet pressure 100 to 1000 psia by 0.0009) into NumPy on one
#      thread and on every core, against `velox sweep --csv` of the same grid to /dev/null
#      with --jobs 1 and with every core;
#   3. the memory of a sweep of 5 * 10^6 points in a fresh interpreter: its peak resident set
#      over the points, and what stays once the arrays are dropped;
#   4. velox.state over an array of 10^5 states of a 6-component natural gas at 300 K around
#      4137 kPa (the gas and state of BM_PengRobinsonNaturalGasState and
#      BM_GergNaturalGasAtTP of velox_bench, whose C++ figures come first), Peng-Robinson and
#      GERG-2008, without and with the dew point, on one thread and on every core; each the
#      best of five calls, model build and array conversion included.
# Each sweep figure is the best of three runs. Run it with the release build made.
# Usage: tools/bench_python.sh [BUILD_FOLDER]
set -euo pipefail
build=$(realpath "${1:-build/release}")
src=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d /tmp/velox-pybench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$src/data/VELOX4.DTA" "$src/tests/cli/cases/COMPR.VX" "$work/"
cd "$work"
cores=$(nproc)

if [[ -x $build/velox_bench ]]; then
  "$build/velox_bench" --benchmark_filter='^BM_DesignCalcWorkedCase$' --benchmark_min_time=0.5 2>/dev/null |
    grep BM_ || true
fi

PYTHONPATH=$build/python /usr/bin/python3 - "$cores" <<'PY'
import sys, time, timeit
import velox

cores = int(sys.argv[1])
case = velox.load_case("COMPR.VX")
n = 20000
t = min(timeit.repeat(lambda: velox.design(case), number=n, repeat=3)) / n
print(f"python velox.design(case): {t * 1e6:.1f} us per call (load_case outside the loop)")
vary = {"outletPressure": (100, 1000, 0.0009)}
for jobs in (1, cores):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        s = velox.sweep(case, vary=vary, jobs=jobs)
        best = min(best or 1e9, time.perf_counter() - start)
    points = len(s["outletPressure_psia"])
    print(f"python velox.sweep, {points} points, jobs={jobs}: {best:.3f} s, "
          f"{points / best:,.0f} points/s")
PY

for jobs in 1 "$cores"; do
  best=""
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$build/velox" sweep COMPR.VX --vary outletPressure=100:1000:0.0009 --csv --jobs "$jobs" >/dev/null
    end=$(date +%s%N)
    t=$((end - start))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  echo "velox sweep --csv --jobs $jobs >/dev/null, 1000001 points: $(awk "BEGIN{printf \"%.3f s, %.0f points/s\", $best / 1e9, 1000001 / ($best / 1e9)}")"
done

PYTHONPATH=$build/python /usr/bin/python3 - <<'PY'
import os, resource, velox
page = os.sysconf("SC_PAGE_SIZE")
def rss():
    return int(open("/proc/self/statm").read().split()[1]) * page
case = velox.load_case("COMPR.VX")
before = rss()
s = velox.sweep(case, vary={"outletPressure": (100, 1000, 900 / 4999999)})
points = len(s["outletPressure_psia"])
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
del s
print(f"python velox.sweep, {points} points: peak {(peak - before) / points:.0f} bytes a point "
      f"over the interpreter; {(rss() - before) / 1e6:.0f} MB kept once dropped")
PY

if [[ -x $build/velox_bench ]]; then
  "$build/velox_bench" --benchmark_filter='^(BM_PengRobinsonNaturalGasState|BM_GergNaturalGasAtTP)$' \
    --benchmark_min_time=0.5 2>/dev/null | grep BM_ || true
fi
PYTHONPATH=$build/python /usr/bin/python3 - "$cores" <<'PY'
import sys, time
import numpy, velox

cores = int(sys.argv[1])
gas = {"METHANE": 90, "ETHANE": 5, "PROPANE": 2, "NITROGEN": 1.5, "CARBON DIOXIDE": 1,
       "N-BUTANE": 0.5}
n = 100000
P = numpy.linspace(4137, 4144, n)
for method in ("peng-robinson", "gerg-2008"):
    for dew in (False, True):
        for jobs in (1, cores):
            best = None
            for _ in range(5):
                start = time.perf_counter()
                velox.state(gas, 26.85, P, units="si", method=method, dew_point=dew, jobs=jobs)
                best = min(best or 1e9, time.perf_counter() - start)
            print(f"python velox.state, {n} {method} states, dew_point={dew}, jobs={jobs}: "
                  f"{best * 1e3:.1f} ms, {best / n * 1e6:.3f} us a state")
PY
