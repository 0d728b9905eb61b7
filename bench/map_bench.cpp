// Timing of the operating point on a map with the ideal-gas polytropic path: from an inlet
// flow, from a discharge pressure (a root find along the line), and the speed for a duty (a
// root find in speed), on a five-line map of six points a line, at a speed between lines.
#include <benchmark/benchmark.h>

#include "calc/Map.h"
#include "calc/OperatingPoint.h"

namespace velox {
namespace {

MapData FiveLineMap() {
  const MapPoint base[] = {{2.0, 62000, 0.74}, {2.5, 60500, 0.79}, {3.0, 58000, 0.815},
                           {3.5, 54000, 0.81}, {4.0, 47000, 0.78}, {4.5, 36000, 0.70}};
  MapData m;
  int i = 0;
  for (double n : {7000.0, 8000.0, 9000.0, 10000.0, 10500.0}) {
    // Not quite similar lines: the head coefficient grows a little with speed.
    const double r = n / 10000;
    SpeedLine line{n, {}};
    for (const MapPoint& p : base) {
      line.points.push_back({p.flow * r, p.head * r * r * (1 + 0.01 * i), p.eff});
    }
    m.lines.push_back(line);
    ++i;
  }
  return m;
}

const SuctionState kAir{100, 300, 28.96, 1, 1.4};

// False (and the benchmark skipped) when the timed call would refuse or leave the map.
template <class F>
bool OnMap(benchmark::State& state, F&& f) {
  try {
    if (f().onMap) return true;
    state.SkipWithError("the point is off the map");
  } catch (const MapError& e) {
    state.SkipWithError(e.what.c_str());
  }
  return false;
}

void BM_MapOperatingPointFromFlow(benchmark::State& state) {
  const CompressorMap map(FiveLineMap());
  const IdealGasPolytropicPath path;
  OperatingRequest q;
  q.suction = kAir;
  q.speed = 8600;
  q.given = OperatingInput::kInletFlow;
  q.value = 2.6;
  if (!OnMap(state, [&] { return OperatingPointOn(map, path, q); })) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(OperatingPointOn(map, path, q));
  }
}
BENCHMARK(BM_MapOperatingPointFromFlow);

void BM_MapOperatingPointFromDischargePressure(benchmark::State& state) {
  const CompressorMap map(FiveLineMap());
  const IdealGasPolytropicPath path;
  OperatingRequest q;
  q.suction = kAir;
  q.speed = 8600;
  q.given = OperatingInput::kDischargePressure;
  q.value = 160;
  if (!OnMap(state, [&] { return OperatingPointOn(map, path, q); })) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(OperatingPointOn(map, path, q));
  }
}
BENCHMARK(BM_MapOperatingPointFromDischargePressure);

void BM_MapSpeedForFlowAndPressure(benchmark::State& state) {
  const CompressorMap map(FiveLineMap());
  const IdealGasPolytropicPath path;
  double flow = 2.6;
  if (!OnMap(state, [&] { return SpeedForFlowAndPressure(map, path, kAir, flow, 160); })) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(flow);
    benchmark::DoNotOptimize(SpeedForFlowAndPressure(map, path, kAir, flow, 160));
  }
}
BENCHMARK(BM_MapSpeedForFlowAndPressure);

}  // namespace
}  // namespace velox
