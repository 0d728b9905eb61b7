#pragma once
// The sweep: the design of one case recomputed over a grid of one or two inputs of the
// process screen, one output row per point.
#include <atomic>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Output.h"
#include "engine/SweepPoints.h"
#include "engine/SweepRun.h"
#include "engine/UnitSystem.h"
#include "model/CaseRecord.h"
#include "model/RunTimeError.h"

namespace velox::cli {

// Recomputes the design of `base` (a case whose gas step has been run) at every point of
// the grid, the first axis outermost, and writes one row per point in `format`. At each
// point the inputs of the axes are set in a copy of `base`, `leave` is applied as the
// process screen does when it is left, and DesignCalc runs; the row shows the inputs as the
// design took them (a 0 as its default). A point whose design fails gets its error's name
// in the row. Returns the number of points that failed. When `out` fails (a full disk, a
// closed pipe) the sweep stops after the rows of that write.
// The values of the axes are converted from their units to the record's; the rows show
// each value as the axis gives it, and every result in the units `u`.
std::int64_t RunSweep(const CaseRecord& base, const std::vector<SweepAxis>& axes, ProcessRule leave,
                      Format format, std::ostream& out, UnitSystem u = UnitSystem::kUs);

// How a sweep runs.
struct SweepOptions {
  // The threads that compute points and how they are started (the engine's sweep run). The
  // output is the same byte for byte whatever their number: the points are computed in
  // chunks, on any thread, and written in order.
  SweepRunOptions run;
  // When set (by a signal handler), the sweep ends after the rows written so far, which
  // stay whole, with the end of the JSON array.
  const std::atomic<bool>* stop = nullptr;
  // Where the progress line goes (a terminal), once the sweep has run `progressAfter`
  // seconds: points done, points per second, time left; cleared at the end.
  std::ostream* progress = nullptr;
  double progressAfter = 1.0;
  // The units of the axes' values and of the output.
  UnitSystem units = UnitSystem::kUs;
  // Where the sweep says that it runs on fewer threads than `jobs` (those that could be
  // started); none: it says nothing.
  std::ostream* messages = nullptr;
  // The real-gas model every point is also computed on (SweepPlan::RealGasModelFor), or
  // none: the rows then have the real-gas columns (RealGasResultKeys) and their checks.
  const RealGasModel* realGas = nullptr;
};

struct SweepOutcome {
  std::int64_t failed = 0;   // points whose design failed, among those written
  std::int64_t written = 0;  // points written
  bool stopped = false;      // ended by `stop` before the last point
};

// RunSweep with its options. Memory that cannot be had ends the sweep after the rows
// written, which stay whole, with the end of the JSON array, and throws RunTimeError
// kErrOutOfMemory naming the points written.
SweepOutcome RunSweep(const CaseRecord& base, const std::vector<SweepAxis>& axes,
                      ProcessRule leave, Format format, std::ostream& out,
                      const SweepOptions& options);

// Says on `messages` (none: nothing) that a sweep runs on fewer threads than asked:
// "velox: sweep: 3 of 8 threads could be started; the points are computed on 3".
void SayThreadsStarted(std::ostream* messages, int threads, int asked);
// The error of a sweep that ran out of memory after `written` of `total` points (error 7).
RunTimeError SweepOutOfMemory(std::int64_t written, std::int64_t total);

// "velox: sweep: 1000 of 4000 points, 500 points/s, 0:06 left".
std::string SweepProgressText(std::int64_t done, std::int64_t total, double seconds);

}  // namespace velox::cli
