#pragma once
// One routine run for every front end that has no screens (the command line, the Python
// module, any other): a case as its file gives it, the inputs the front end sets for the run,
// every input screen left as it stands (its zeros become defaults, as on leaving it with
// Escape), the routine's calculation, and its result as values: the computed record, the
// routine's typed result, what the screens would have told the user on the way (notices) and
// the engineering warnings of the result. A front end only parses its inputs and formats
// and prints what comes back.
//
//   RunDatabase db(source);
//   LoadedCase c;
//   c.fileGasCount = ReadCaseFile(bytes, path, db.CountForCases(), c.rec);
//   const RoutineRun run = RunRoutine(Routine::kCompressorDesign, c, db, settings);
//   for (const Notice& n : run.notices) Show(NoticeText(n));
//   Print(*run.design);  // DesignResultJson(path, *run.design, units), ...
//   for (const CheckWarning& w : run.warnings()) Show(WarningText(w, units));
#include <optional>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/Checks.h"
#include "engine/GasSource.h"
#include "engine/RealGas.h"
#include "engine/Results.h"
#include "engine/Steps.h"
#include "model/CaseRecord.h"
#include "model/Routine.h"

namespace velox {

// A case as a routine starts from it: the record as its file was read and the number of gas
// percentages the file holds (a number unlike the database's is worth a notice).
struct LoadedCase {
  CaseRecord rec;
  int fileGasCount = 0;
};

// A case a front end holds in memory (built, changed, or loaded from its file and kept) as
// the loader would give it back from the file it would be saved to, for a run on `db`: with
// `fileGasCount` percentages (without one, a case that was never saved: the database's count,
// so nothing is said of the count), of which those of gases the database does not hold are
// 0, and nothing of the stage and curve tables beyond their counts. The record must hold what
// a case file can hold, its numbers as a file writes them: every case CaseFromJson or
// ReadCaseFile gives does. caseFileName becomes `caseName`. Reads the database for its count
// (none: every percentage of the case is kept).
LoadedCase HeldCase(const CaseRecord& rec, std::optional<int> fileGasCount, RunDatabase& db,
                    const std::string& caseName);

// What a run gives.
struct RoutineRun {
  Routine routine = Routine::kNone;
  // The record after the routine (what --save writes) and its file's gas count.
  CaseRecord rec;
  int fileGasCount = 0;
  // The typed result of the routine: a design, or a converted curve (performance, test);
  // neither for Gas Mixture Properties, whose result is the record's mixture.
  std::optional<DesignResult> design;
  std::optional<CurveResult> curve;
  // What the input screens would have said, in their order (GasCountNotice first).
  std::vector<Notice> notices;
  // The engineering warnings of the result (DesignChecks, CurveChecks); none for a gas mixture.
  const std::vector<CheckWarning>& warnings() const;
};

// Runs `routine` on the case: `settings` applied to it (ApplyCaseSettings), then the routine's
// steps with every screen as it stands (engine/Steps.h): Compressor Design with its gas step
// (a composition is mixed with the table of `db`, which is read only then), Performance
// Analysis and Testing Performance without the database, Gas Mixture Properties the
// composition (Routine::kNone runs no step: the settings alone). Throws InputError for a setting the case's flow units cannot hold, before
// anything is computed, and the RunTimeError of a failed step (the database missing, a design
// that needs more than five stages).
//
// With a real-gas method (`realGas`), a design also computes each stage along the real-gas
// path (DesignResult::realGas) on one model of the case's gas, and its warnings add
// RealGasChecks; the program's own results stay as they are. Without one, the suction states
// of a design whose gas is a composition are tested for liquid on Peng-Robinson
// (SuctionPhaseChecks). Performance Analysis, Testing Performance and Gas Mixture Properties
// take no real-gas method: their curve conversions and mixture are the program's own
// formulas over the typed Z, k and MW (InputError "method", before anything is computed). A
// gas the method cannot take is an InputError "method" (RealGasModelOf).
RoutineRun RunRoutine(Routine routine, LoadedCase c, RunDatabase& db,
                      const std::vector<CaseSetting>& settings,
                      const RealGasOptions& realGas = {});

// The real-gas part of a computed design: the model of the case's gas for `opt` (a real-gas
// method), each stage along its path, and the checks added to `result`'s warnings.
void AddRealGas(const CaseRecord& rec, const GasTable& gas, const RealGasOptions& opt,
                DesignResult& result);

// Why a routine takes no real-gas method, for its InputError.
std::string NoRealGasText(Routine routine);

}  // namespace velox
