// Timing of a design with a real-gas method, against the program's own design of the same
// case: a three-stage natural gas (methane 90 %, ethane 10 %, 200 to 1200 psia) as the
// engine computes it, the design alone, the design with each stage along the Schultz or the
// multistep path on a Peng-Robinson or GERG-2008 model built once, the model build itself and
// the phase test of the program's own method (a model build and a state a stage). The goal:
// a Schultz design point at most 10 times the program's own design. And a sweep of 10^5
// points on every core with Peng-Robinson and the Schultz path, against the same sweep
// without it (counter "points_per_s").
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "calc/Design.h"
#include "engine/Checks.h"
#include "engine/GasFile.h"
#include "engine/InputRules.h"
#include "engine/RealGas.h"
#include "engine/Steps.h"
#include "engine/SweepPoints.h"
#include "engine/SweepRun.h"
#include "model/Units.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

const GasTable& Delivered() {
  static const GasTable table = [] {
    GasTable t;
    ReadGasDatabase(t, testkit::ReadFile(testkit::DeliveredDatabase()));
    return t;
  }();
  return table;
}

// The case with its gas mixed, as a design starts from it.
CaseRecord NaturalGas() {
  CaseRecord r;
  r.volPercent[1] = 90;
  r.volPercent[2] = 10;
  r.gasDataMode = "2";
  r.inletPressure = 200;
  r.inletTempF = r.interstageTempF = 80;
  r.inletFlow = 400;
  r.flowUnits = "2";
  r.outletPressure = 1200;
  r.polytropicEff = 78;
  r.stageChoice = "3";
  InputsAsTheyStand steps([]() -> const GasTable& { return Delivered(); }, 21);
  DesignInputSteps(r, steps);
  return r;
}

RealGasModel ModelOf(const CaseRecord& base, thermo::PropertyMethod m, PathMethod p) {
  return RealGasModelOf(base, Delivered(), m, p);
}

void BM_DesignOwnMethod(benchmark::State& state) {
  const CaseRecord base = NaturalGas();
  CaseRecord rec;
  for (auto _ : state) {
    rec = base;
    DesignCalc(rec);
    benchmark::DoNotOptimize(rec);
  }
}
BENCHMARK(BM_DesignOwnMethod);

// range(0): 0 Peng-Robinson, 1 GERG-2008; range(1): 0 Schultz, 1 multistep.
void BM_DesignRealGas(benchmark::State& state) {
  const CaseRecord base = NaturalGas();
  const auto method =
      state.range(0) == 0 ? thermo::PropertyMethod::kPengRobinson : thermo::PropertyMethod::kGerg2008;
  const PathMethod path = state.range(1) == 0 ? PathMethod::kSchultz : PathMethod::kMultistep;
  const RealGasModel m = ModelOf(base, method, path);
  CaseRecord rec;
  RealGasDesign d;
  for (auto _ : state) {
    rec = base;
    DesignCalc(rec);
    ComputeRealGasStages(rec, m, d);
    benchmark::DoNotOptimize(d);
  }
  state.SetLabel(std::string(m.model->Name()) + ", " + PathMethodName(path) + ", 3 stages");
}
BENCHMARK(BM_DesignRealGas)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The model of one run, built once per run.
void BM_RealGasModelBuild(benchmark::State& state) {
  const CaseRecord base = NaturalGas();
  const auto method =
      state.range(0) == 0 ? thermo::PropertyMethod::kPengRobinson : thermo::PropertyMethod::kGerg2008;
  for (auto _ : state) benchmark::DoNotOptimize(ModelOf(base, method, PathMethod::kSchultz));
}
BENCHMARK(BM_RealGasModelBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the program's own method adds to a design of a composition: its suction phase test,
// on a model built for it (the build, and the model's cricondentherm, which its first phase
// test computes once).
void BM_SuctionPhaseChecks(benchmark::State& state) {
  CaseRecord rec = NaturalGas();
  DesignCalc(rec);
  for (auto _ : state) benchmark::DoNotOptimize(SuctionPhaseChecks(rec, Delivered()));
}
BENCHMARK(BM_SuctionPhaseChecks)->Unit(benchmark::kMicrosecond);

// The checks of a design's real-gas results, each state's dew point among them (this gas is
// above its cricondentherm: no dew point to find).
void BM_RealGasChecks(benchmark::State& state) {
  CaseRecord rec = NaturalGas();
  DesignCalc(rec);
  const RealGasModel m = ModelOf(rec, thermo::PropertyMethod::kPengRobinson, PathMethod::kSchultz);
  const RealGasDesign d = RealGasDesignOf(rec, m);
  for (auto _ : state) benchmark::DoNotOptimize(RealGasChecks(rec, d, *m.model));
}
BENCHMARK(BM_RealGasChecks)->Unit(benchmark::kMicrosecond);

class CountingSink : public SweepSink {
 public:
  void Point(int, const SweepPoint& p) override {
    benchmark::DoNotOptimize(p.realGas);
  }
  bool Chunk(int, std::int64_t, std::int64_t) override { return true; }
};

// 10^5 points (outlet pressure x inlet temperature) on every core; range(0): 1 with
// Peng-Robinson and the Schultz path, 0 without.
void BM_SweepOnEveryCore(benchmark::State& state) {
  const bool realGas = state.range(0) != 0;
  const SweepPlan plan({{"outletPressure", 600, 1599, 1, -1}, {"inletTempF", 40, 139, 1, -1}}, {},
                       UnitSystem::kUs,
                       realGas ? RealGasOptionsNamed("peng-robinson", "") : RealGasOptions{});
  CaseRecord base = NaturalGas();
  const std::optional<RealGasModel> m = plan.RealGasModelFor(base, Delivered());
  const SweepPoints points(base, plan.axes(), ApplyProcessDefaults, UnitSystem::kUs,
                           m ? &*m : nullptr);
  SweepRunOptions options;
  options.jobs = UsableCores();
  for (auto _ : state) {
    CountingSink sink;
    benchmark::DoNotOptimize(RunSweepPoints(points, sink, options));
  }
  state.counters["points_per_s"] = benchmark::Counter(
      static_cast<double>(points.count()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(points.count()) + " points on " + std::to_string(options.jobs) +
                 " threads");
}
BENCHMARK(BM_SweepOnEveryCore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velox
