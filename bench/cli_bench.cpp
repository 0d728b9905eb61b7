// The batch path of the command line: a sweep of the worked design over a grid, with the
// work of one point taken apart (the process screen's rule and the design; the CSV row),
// and the whole 1000 x 1000 sweep on one core. Output goes to a stream that drops it.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>

#include "calc/Design.h"
#include "engine/InputRules.h"
#include "cli/Output.h"
#include "cli/InputText.h"
#include "cli/Sweep.h"
#include "support/WorkedCases.h"

namespace velox::cli {
namespace {

// A stream that takes everything and keeps nothing, so that the figures leave out the
// terminal or the disk.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

CaseRecord SweepCase() {
  CaseRecord rec = testkit::WorkedDesignCase();
  rec.inletTempF = 60;
  rec.interstageTempF = 60;
  rec.gasDataMode = "1";
  return rec;
}

// 1000 outlet pressures (100 to 1099 psia) by `flows` inlet flows (5000 ICFM up, steps of 10):
// one to four stages.
std::vector<SweepAxis> Grid(int flows) {
  return {ParseSweepAxis("outletPressure=100:1099:1"),
          ParseSweepAxis("inletFlow=5000:" + std::to_string(5000 + 10 * (flows - 1)) + ":10")};
}

// The whole sweep, in the given form; items are designs.
void BM_Sweep(benchmark::State& state, Format format, int flows) {
  const CaseRecord base = SweepCase();
  const std::vector<SweepAxis> axes = Grid(flows);
  NullBuffer nothing;
  std::ostream out(&nothing);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunSweep(base, axes, ApplyProcessDefaults, format, out));
  }
  state.SetItemsProcessed(state.iterations() * 1000 * flows);
}
BENCHMARK_CAPTURE(BM_Sweep, csv_1000x1000, Format::kCsv, 1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Sweep, csv_1000x10, Format::kCsv, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sweep, table_1000x10, Format::kTable, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sweep, json_1000x10, Format::kJson, 10)->Unit(benchmark::kMillisecond);

// The 1000 x 100 sweep in CSV on 1, 2, 4 and 8 threads; items are designs.
void BM_SweepJobs(benchmark::State& state) {
  const CaseRecord base = SweepCase();
  const std::vector<SweepAxis> axes = Grid(100);
  NullBuffer nothing;
  std::ostream out(&nothing);
  SweepOptions options;
  options.run.jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        RunSweep(base, axes, ApplyProcessDefaults, Format::kCsv, out, options).failed);
  }
  state.SetItemsProcessed(state.iterations() * 1000 * 100);
}
BENCHMARK(BM_SweepJobs)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One point without its output: the inputs set, the process screen's rule, the design.
void BM_SweepPointDesignOnly(benchmark::State& state) {
  CaseRecord rec = SweepCase();
  double pd = 100;
  for (auto _ : state) {
    rec.outletPressure = pd;
    pd = pd < 1099 ? pd + 1 : 100;
    ApplyProcessDefaults(rec);
    DesignCalc(rec);
    benchmark::DoNotOptimize(rec);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SweepPointDesignOnly);

// The numbers of one CSV row on their own: the shortest text of eleven doubles.
void BM_SweepRowNumbers(benchmark::State& state) {
  CaseRecord rec = SweepCase();
  DesignCalc(rec);
  std::string row;
  for (auto _ : state) {
    row.clear();
    for (double v : {rec.outletPressure, rec.inletFlow, rec.flowLbMin, rec.flowSCFM, rec.totalHead,
                     rec.totalGasHP, rec.stageDischTR[1], rec.stageDischTR[2], rec.stageSuctP[2],
                     rec.stageHead[1], rec.stageGasHP[2]}) {
      AppendNumber(row, v);
      row += ',';
    }
    benchmark::DoNotOptimize(row.data());
  }
}
BENCHMARK(BM_SweepRowNumbers);

}  // namespace
}  // namespace velox::cli
