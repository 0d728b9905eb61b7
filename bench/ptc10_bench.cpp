// Timing of the judgement of one test point by ASME PTC 10-1997: both operations' groups,
// the four similarity checks and the conversion to the specified conditions with the
// Reynolds correction.
#include <benchmark/benchmark.h>

#include "calc/Ptc10.h"

namespace velox::ptc10 {
namespace {

void BM_Ptc10JudgeTestPoint(benchmark::State& state) {
  const Machine m{.tipDiameter = 0.40, .impellers = 4, .tipWidth = 0.020};
  Conditions specified{.suctionPressure = 3000, .suctionTemperature = 308.15,
                       .molarMass = 18.5, .suctionZ = 0.96, .k = 1.28,
                       .dischargePressure = 7200, .dischargeTemperature = 395,
                       .dischargeZ = 0.955, .speed = 11000, .volumeFlow = 0.9,
                       .viscosity = 1.15e-5};
  Conditions test{.suctionPressure = 600, .suctionTemperature = 300, .molarMass = 44.01,
                  .suctionZ = 0.97, .k = 1.29, .dischargePressure = 1455,
                  .dischargeTemperature = 391.5, .dischargeZ = 0.96, .speed = 7200,
                  .volumeFlow = 0.595, .viscosity = 1.5e-5};
  for (auto _ : state) {
    benchmark::DoNotOptimize(test);
    benchmark::DoNotOptimize(specified);
    const Judgement j = JudgeTest(test, specified, m, true);
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_Ptc10JudgeTestPoint);

}  // namespace
}  // namespace velox::ptc10
