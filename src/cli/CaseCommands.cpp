// velox design, performance and test: each case file taken through its routine, the
// results written as a table, CSV or JSON, and the case saved back with --save.
#include <memory>
#include <string>

#include "cli/CaseRun.h"
#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Options.h"
#include "cli/TestSimilarityOutput.h"
#include "engine/RoutineRun.h"

namespace velox::cli {

// The commands that recompute case files: design, performance and test.
CLI::App* AddCaseCommand(CLI::App& app, Request& r, const char* name, const char* what) {
  CLI::App* cmd = app.add_subcommand(name, what);
  AddFormatOptions(cmd, r);
  AddUnits(cmd, r);
  AddSave(cmd, r);
  AddSet(cmd, r);
  AddGasDatabase(cmd, r);
  AddRealGas(cmd, r);
  AddCaseFiles(cmd, r);
  return cmd;
}

int DesignCommand(const Request& r, std::ostream& out, Messages& msg) {
  GasDatabase db(r.gasDatabase, &msg.stream());
  // The table starts with the first case done: a run without one shows no empty header.
  std::unique_ptr<DesignWriter> writer;
  auto writerNow = [&]() -> DesignWriter& {
    if (!writer) writer = MakeDesignWriter(FormatOf(r), out, UnitsOf(r), r.realGas.active());
    return *writer;
  };
  if (FormatOf(r) != Format::kTable) writerNow();
  ForEachCaseFile(r, msg, [&](const std::string& file) {
    const RoutineRun run =
        RunRoutine(Routine::kCompressorDesign, ReadCase(file, db), db, r.settings, r.realGas);
    msg.Notices(file, NoticeLines(run.notices));
    if (r.save) SaveCaseTo(file, run, db);
    const DesignResult& result = *run.design;
    writerNow().Add(file, result);
    if (FormatOf(r) == Format::kTable) {
      msg.Notices(file, WarningLines(result.warnings, UnitsOf(r)));
    }
  });
  if (writer) writer->Finish();
  return msg.Status();
}

int CurvesCommand(const Request& r, CurveKind kind, std::ostream& out, Messages& msg) {
  const Routine routine =
      kind == CurveKind::kTest ? Routine::kTestingPerformance : Routine::kPerformanceAnalysis;
  // Refused once, before any case: no case of these routines can take it.
  if (r.realGas.active()) throw InputError("method", NoRealGasText(routine));
  if (kind == CurveKind::kTest && r.similarity.Given()) return TestSimilarityCommand(r, out, msg);
  GasDatabase db(r.gasDatabase, &msg.stream());
  std::unique_ptr<CurveWriter> writer;
  auto writerNow = [&]() -> CurveWriter& {
    if (!writer) writer = MakeCurveWriter(FormatOf(r), kind, out, UnitsOf(r));
    return *writer;
  };
  if (FormatOf(r) != Format::kTable) writerNow();
  ForEachCaseFile(r, msg, [&](const std::string& file) {
    const RoutineRun run = RunRoutine(routine, ReadCase(file, db), db, r.settings);
    if (r.save) SaveCaseTo(file, run, db);
    const CurveResult& result = *run.curve;
    writerNow().Add(file, result);
    if (FormatOf(r) == Format::kTable) {
      msg.Notices(file, WarningLines(result.warnings, UnitsOf(r)));
    }
  });
  if (writer) writer->Finish();
  return msg.Status();
}

}  // namespace velox::cli
