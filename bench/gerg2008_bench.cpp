// Timing of GERG-2008: one state from a temperature and a pressure (the density root, then
// every property of the State), for the 21-component check mixture and a six-component
// natural gas; and building the model for a mixture.
#include <benchmark/benchmark.h>

#include "thermo/Gerg2008.h"

namespace velox::thermo {
namespace {

using C = GergComponent;

GergMixture CheckMixture() {
  return {{C::kMethane, 0.77824},        {C::kNitrogen, 0.02},        {C::kCarbonDioxide, 0.06},
          {C::kEthane, 0.08},            {C::kPropane, 0.03},         {C::kNButane, 0.003},
          {C::kIsobutane, 0.0015},       {C::kNPentane, 0.00165},     {C::kIsopentane, 0.0005},
          {C::kNHexane, 0.00215},        {C::kNHeptane, 0.00088},     {C::kNOctane, 0.00024},
          {C::kNNonane, 0.00015},        {C::kNDecane, 0.00009},      {C::kHydrogen, 0.004},
          {C::kOxygen, 0.005},           {C::kCarbonMonoxide, 0.002}, {C::kWater, 0.0001},
          {C::kHydrogenSulfide, 0.0025}, {C::kHelium, 0.007},         {C::kArgon, 0.001}};
}

GergMixture NaturalGas() {
  return {{C::kMethane, 0.90},  {C::kEthane, 0.05},   {C::kPropane, 0.02},
          {C::kNitrogen, 0.015}, {C::kCarbonDioxide, 0.01}, {C::kNButane, 0.005}};
}

void BM_GergCheckMixtureAtTP(benchmark::State& state) {
  const auto model = MakeGerg2008(CheckMixture());
  double T = 400, P = 50000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(P);
    benchmark::DoNotOptimize(model->AtTP(T, P));
  }
}
BENCHMARK(BM_GergCheckMixtureAtTP);

void BM_GergNaturalGasAtTP(benchmark::State& state) {
  const auto model = MakeGerg2008(NaturalGas());
  double T = 300, P = 6000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(P);
    benchmark::DoNotOptimize(model->AtTP(T, P));
  }
}
BENCHMARK(BM_GergNaturalGasAtTP);

void BM_GergBuildCheckMixture(benchmark::State& state) {
  const GergMixture x = CheckMixture();
  for (auto _ : state) benchmark::DoNotOptimize(MakeGerg2008(x));
}
BENCHMARK(BM_GergBuildCheckMixture);

void BM_GergNaturalGasDewPoint(benchmark::State& state) {
  const auto model = MakeGerg2008(NaturalGas());
  double T = 220;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(model->DewPointPressure(T));
  }
}
BENCHMARK(BM_GergNaturalGasDewPoint);

}  // namespace
}  // namespace velox::thermo
