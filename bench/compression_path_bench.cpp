// Timing of the real-gas compression paths on the closed-form test gases: one Schultz design
// point and one multistep path of a methane stage from 300 to 900 psia, with the number of
// states each asks of its model (counter "states"), and one state of each test gas for scale:
// on another model a path costs about its states times that model's state.
#include <benchmark/benchmark.h>

#include "calc/CompressionPath.h"
#include "support/ThermoTestModels.h"

namespace velox {
namespace {

constexpr double kPsia = 6.894757293168361;
const PathInputs kStage{288.71, 300 * kPsia, 900 * kPsia, 0.78, 10};

template <class Path>
void RunPath(benchmark::State& state, bool real, Path&& path) {
  const testkit::VirialTestGas gas(testkit::MethaneLike(real));
  int calls = 0;
  for (auto _ : state) {
    auto r = path(gas, kStage);
    calls = r.stateCalls;
    benchmark::DoNotOptimize(r);
  }
  state.counters["states"] = calls;
}

void BM_SchultzPathIdealGas(benchmark::State& state) {
  RunPath(state, false,
          [](const thermo::Model& m, const PathInputs& in) { return SchultzPath(m, in); });
}
BENCHMARK(BM_SchultzPathIdealGas);

void BM_SchultzPathVirialGas(benchmark::State& state) {
  RunPath(state, true,
          [](const thermo::Model& m, const PathInputs& in) { return SchultzPath(m, in); });
}
BENCHMARK(BM_SchultzPathVirialGas);

void BM_MultistepPathIdealGas(benchmark::State& state) {
  RunPath(state, false,
          [](const thermo::Model& m, const PathInputs& in) { return MultistepPath(m, in); });
}
BENCHMARK(BM_MultistepPathIdealGas)->Unit(benchmark::kMicrosecond);

void BM_MultistepPathVirialGas(benchmark::State& state) {
  RunPath(state, true,
          [](const thermo::Model& m, const PathInputs& in) { return MultistepPath(m, in); });
}
BENCHMARK(BM_MultistepPathVirialGas)->Unit(benchmark::kMicrosecond);

void BM_TestGasState(benchmark::State& state) {
  const testkit::VirialTestGas gas(testkit::MethaneLike(state.range(0) != 0));
  double T = 350;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(gas.AtTP(T, 4000));
  }
}
BENCHMARK(BM_TestGasState)->Arg(0)->Arg(1);

}  // namespace
}  // namespace velox
