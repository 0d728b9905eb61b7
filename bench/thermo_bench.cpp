// Timing of the Peng-Robinson states: a 6-component natural gas at a compressor's suction
// (every property and the phase, the tangent-plane test skipped above the cricondentherm),
// the same gas inside its phase envelope (the test run), and a pure gas.
#include <benchmark/benchmark.h>

#include "thermo/PengRobinson.h"

namespace velox::thermo {
namespace {

const Mixture kNaturalGas = {{"METHANE", 0.90},   {"ETHANE", 0.05},         {"PROPANE", 0.02},
                             {"NITROGEN", 0.015}, {"CARBON DIOXIDE", 0.01}, {"N-BUTANE", 0.005}};

void RunStates(benchmark::State& state, const Model& m, double T0, double P0) {
  // A small walk in T and P so that no two states in a row are the same.
  int i = 0;
  for (auto _ : state) {
    const double T = T0 + 0.01 * (i & 15);
    const double P = P0 + 1.0 * (i & 7);
    benchmark::DoNotOptimize(m.AtTP(T, P));
    ++i;
  }
}

void BM_PengRobinsonNaturalGasState(benchmark::State& state) {
  const auto m = MakePengRobinson(kNaturalGas);
  m->AtTP(300, 4137);  // the cricondentherm is found once, on the first state
  RunStates(state, *m, 300, 4137);
}
BENCHMARK(BM_PengRobinsonNaturalGasState);

void BM_PengRobinsonNaturalGasTwoPhaseState(benchmark::State& state) {
  const auto m = MakePengRobinson(kNaturalGas);
  m->AtTP(200, 3000);
  RunStates(state, *m, 200, 3000);
}
BENCHMARK(BM_PengRobinsonNaturalGasTwoPhaseState);

void BM_PengRobinsonNaturalGasStableBelowCricondentherm(benchmark::State& state) {
  const auto m = MakePengRobinson(kNaturalGas);
  m->AtTP(230, 600);
  RunStates(state, *m, 230, 600);
}
BENCHMARK(BM_PengRobinsonNaturalGasStableBelowCricondentherm);

void BM_PengRobinsonMethaneState(benchmark::State& state) {
  const auto m = MakePengRobinson({{"METHANE", 1.0}});
  RunStates(state, *m, 300, 6000);
}
BENCHMARK(BM_PengRobinsonMethaneState);

void BM_PengRobinsonBuildNaturalGas(benchmark::State& state) {
  for (auto _ : state) {
    auto m = MakePengRobinson(kNaturalGas);
    benchmark::DoNotOptimize(m->AtTP(300, 4137));
  }
}
BENCHMARK(BM_PengRobinsonBuildNaturalGas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velox::thermo
