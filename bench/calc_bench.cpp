// Timing of the calculations: one design of the worked two-stage case, one off-design
// conversion of a ten-point curve at a speed change, and the pieces they are made of.
#include <benchmark/benchmark.h>

#include <cmath>

#include "calc/Compressibility.h"
#include "calc/Design.h"
#include "calc/Performance.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

CaseRecord SpeedChangeCase() {
  CaseRecord rec = testkit::SameColumnsCase();
  rec.actualSpeed = 6600;
  for (int i = 1; i <= 10; ++i) {
    rec.designCurve[i][1] = 8000 + 1000.0 * i;
    rec.designCurve[i][2] = 42 - 1.2 * i;
  }
  return rec;
}

void BM_DesignCalcWorkedCase(benchmark::State& state) {
  CaseRecord rec = testkit::WorkedDesignCase();
  for (auto _ : state) {
    DesignCalc(rec);
    benchmark::DoNotOptimize(rec);
  }
}
BENCHMARK(BM_DesignCalcWorkedCase);

void BM_PerformanceCalcTenPointsSpeedChange(benchmark::State& state) {
  CaseRecord rec = SpeedChangeCase();
  for (auto _ : state) {
    PerformanceCalc(rec, Column::kDesign, Column::kActual);
    benchmark::DoNotOptimize(rec);
  }
}
BENCHMARK(BM_PerformanceCalcTenPointsSpeedChange);

void BM_Compressibility(benchmark::State& state) {
  double t = 761.2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(Compressibility(t, 39.477, 238.4, 547));
  }
}
BENCHMARK(BM_Compressibility);

// One real power with a non-integer exponent, for scale.
void BM_Pow(benchmark::State& state) {
  double base = 2.6091;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    benchmark::DoNotOptimize(std::pow(base, 0.3861));
  }
}
BENCHMARK(BM_Pow);

}  // namespace
}  // namespace velox
