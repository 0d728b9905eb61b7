// Timing of the front ends' gas states (engine/GasState.h): an array of states of the
// 6-component natural gas of thermo_bench.cpp at 300 K around 4137 kPa, on one thread, beside
// the thermo layer's single state, to show what the engine adds to each state.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GasState.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"

namespace velox {
namespace {

const GasTable& NoDatabase() { throw RunTimeError(kErrFileNotFound, kPlaceGasLoad, "none"); }

void RunArray(benchmark::State& state, thermo::PropertyMethod method, bool dewPoint) {
  const GasStateModel m({{{"METHANE", 90}, {"ETHANE", 5}, {"PROPANE", 2}, {"NITROGEN", 1.5},
                          {"CARBON DIOXIDE", 1}, {"N-BUTANE", 0.5}},
                         method,
                         UnitSystem::kSi},
                        NoDatabase);
  const std::int64_t n = 4096;
  std::vector<double> T(n, 26.85), P(n);
  for (std::int64_t i = 0; i < n; ++i) P[static_cast<std::size_t>(i)] = 4137 + 0.001 * static_cast<double>(i);
  std::vector<std::vector<double>> cols(kStateFields, std::vector<double>(n));
  std::vector<std::uint8_t> phase(n), range(n);
  StateArrays a;
  a.n = n;
  a.T = T.data();
  a.P = P.data();
  for (int f = 0; f < kStateFields; ++f) {
    const bool dew = static_cast<StateField>(f) == StateField::kDewPointPressure;
    a.out[static_cast<std::size_t>(f)] = dew && !dewPoint ? nullptr : cols[static_cast<std::size_t>(f)].data();
  }
  a.phase = phase.data();
  a.range = range.data();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeStates(m, a, 1));
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_GasStateArrayPengRobinson(benchmark::State& state) {
  RunArray(state, thermo::PropertyMethod::kPengRobinson, false);
}
BENCHMARK(BM_GasStateArrayPengRobinson);

void BM_GasStateArrayPengRobinsonDewPoint(benchmark::State& state) {
  RunArray(state, thermo::PropertyMethod::kPengRobinson, true);
}
BENCHMARK(BM_GasStateArrayPengRobinsonDewPoint);

void BM_GasStateArrayGerg(benchmark::State& state) {
  RunArray(state, thermo::PropertyMethod::kGerg2008, false);
}
BENCHMARK(BM_GasStateArrayGerg);

}  // namespace
}  // namespace velox
