// velox sweep: the design of one case over a grid of one or two inputs, a row a point, on
// every core; Ctrl-C ends it after the rows written so far.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/CaseRun.h"
#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "cli/Sweep.h"
#include "engine/InputRules.h"
#include "engine/Steps.h"
#include "engine/SweepPoints.h"
#include "engine/SweepRun.h"

namespace velox::cli {

CLI::App* AddSweepCommand(CLI::App& app, Request& r) {
  CLI::App* sweep = app.add_subcommand("sweep", "recompute a design over a grid of inputs");
  sweep->add_option("--vary", r.vary, "An input and its values; given once or twice.")
      ->option_text("NAME=FROM:TO:STEP")
      ->allow_extra_args(false)  // one value each time: the case file follows
      ->required();
  AddFormatOptions(sweep, r, "point");
  sweep
      ->add_option("--jobs", r.jobs,
                   "Compute the points on N threads (default: every core this\n"
                   "process may use). The output is the same whatever N.")
      ->option_text("N")
      ->check(CLI::Range(1, 4096));
  AddSet(sweep, r);
  AddGasDatabase(sweep, r);
  AddRealGas(sweep, r);
  AddUnits(sweep, r);
  sweep->add_option("CASE.VX", r.file, "The case file.")->required();
  return sweep;
}

int SweepCommand(const Request& r, std::ostream& out, Messages& msg) {
  std::vector<SweepRange> ranges;
  for (const std::string& arg : r.vary) ranges.push_back(ParseSweepRange(arg));
  const SweepPlan plan(ranges, r.settings, UnitsOf(r), r.realGas);
  const std::int64_t points = plan.count();
  GasDatabase db(r.gasDatabase, &msg.stream());
  try {
    LoadedCase c = ReadCase(r.file, db);
    InputsAsTheyStand steps([&db]() -> const GasTable& { return db.Require(); }, c.fileGasCount);
    c.rec = plan.Base(c.rec, steps);
    // One model for every point and thread; its estimated gases said once.
    const std::optional<RealGasModel> model = plan.RealGasModelFor(c.rec, db.TableOrEmpty());
    std::string notices;
    for (const Notice& n : steps.notices()) notices += NoticeText(n) + '\n';
    if (model) {
      RealGasDesign none;
      none.modelName = model->model->Name();
      none.estimated = model->estimated;
      for (const CheckWarning& w : RealGasChecks(c.rec, none, *model->model)) {
        notices += "warning: " + WarningText(w, UnitsOf(r)) + '\n';
      }
    }
    msg.Notices(r.file, notices);
    SweepOptions options;
    options.run.jobs = r.jobs > 0 ? r.jobs : UsableCores();
    options.stop = &interrupted;
    options.units = UnitsOf(r);
    options.messages = &msg.stream();
    options.realGas = model ? &*model : nullptr;
    // The progress line only on a terminal, never in what a script reads.
    if (&msg.stream() == &std::cerr && ::isatty(STDERR_FILENO) == 1) options.progress = &std::cerr;
    SweepOutcome outcome;
    {
      const InterruptHandler handler;
      outcome = RunSweep(c.rec, plan.axes(), ApplyProcessDefaults, FormatOf(r), out, options);
    }
    out.flush();
    if (outcome.failed > 0) {
      msg.Failed(r.file + ": the design failed at " + std::to_string(outcome.failed) + " of " +
                 std::to_string(outcome.stopped ? outcome.written : points) +
                 " points (the rows name the errors)");
    }
    if (outcome.stopped) {
      msg.Failed(r.file + ": interrupted after " + std::to_string(outcome.written) + " of " +
                 std::to_string(points) + " points");
      return kExitInterrupted;
    }
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.file, e);
  }
  return msg.Status();
}

}  // namespace velox::cli
