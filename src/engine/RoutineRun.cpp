#include "engine/RoutineRun.h"

#include <algorithm>

#include "model/Units.h"

namespace velox {

LoadedCase HeldCase(const CaseRecord& rec, std::optional<int> fileGasCount, RunDatabase& db,
                    const std::string& caseName) {
  LoadedCase c{rec, 0};
  CaseRecord& r = c.rec;
  r.caseFileName = caseName;
  // As the file would be written (its counts within their tables) and read back: the
  // percentages of the records both the file and the database have, the table rows of the
  // counts, the process temperatures in F of the R held.
  const int databaseCount = db.CountForCases();
  c.fileGasCount = std::clamp(fileGasCount.value_or(databaseCount), 0, CaseRecord::kGasSlots);
  const int both = std::min(c.fileGasCount, databaseCount);
  for (int i = both + 1; i <= CaseRecord::kGasSlots; ++i) r.volPercent[static_cast<std::size_t>(i)] = 0;
  r.stageCount = static_cast<std::int16_t>(std::clamp<int>(r.stageCount, 0, CaseRecord::kStages));
  for (CaseRecord::StageTable* t : {&r.stageSuctP, &r.stageSuctTR, &r.stageDischP, &r.stageDischTR,
                                    &r.stageSuctZ, &r.stageDischZ, &r.stageAvgZ, &r.stageHead,
                                    &r.stageGasHP}) {
    std::fill(t->begin() + r.stageCount + 1, t->end(), 0);
  }
  for (CaseRecord::FlowTable* t : {&r.stageSuctACFM, &r.stageDischACFM}) {
    std::fill(t->begin() + r.stageCount + 1, t->end(), 0);
  }
  r.curvePointCount = static_cast<std::int16_t>(PointsInUse(r));
  for (int i = r.curvePointCount + 1; i <= CaseRecord::kCurvePoints; ++i) {
    r.designCurve[static_cast<std::size_t>(i)] = {};
    r.testCurve[static_cast<std::size_t>(i)] = {};
  }
  r.inletTempF = r.inletTempR == 0 ? 0 : r.inletTempR - kRankineOffsetTyped;
  r.interstageTempF = r.interstageTempR == 0 ? 0 : r.interstageTempR - kRankineOffsetTyped;
  return c;
}

const std::vector<CheckWarning>& RoutineRun::warnings() const {
  static const std::vector<CheckWarning> none;
  if (design) return design->warnings;
  if (curve) return curve->warnings;
  return none;
}

std::string NoRealGasText(Routine routine) {
  if (routine == Routine::kGasMixture) {
    return "the gas mixture's properties are the program's own mixing rules; a "
           "real-gas method applies to design and sweep";
  }
  return "performance and test convert curves with the Z, k and MW typed for the "
         "design and actual conditions, and know no gas composition to put into an equation "
         "of state; a real-gas method applies to design and sweep";
}

void AddRealGas(const CaseRecord& rec, const GasTable& gas, const RealGasOptions& opt,
                DesignResult& result) {
  const RealGasModel m = RealGasModelOf(rec, gas, *opt.method, opt.path);
  result.realGas = RealGasDesignOf(rec, m);
  const std::vector<CheckWarning> w = RealGasChecks(rec, *result.realGas, *m.model);
  result.warnings.insert(result.warnings.end(), w.begin(), w.end());
}

RoutineRun RunRoutine(Routine routine, LoadedCase c, RunDatabase& db,
                      const std::vector<CaseSetting>& settings, const RealGasOptions& realGas) {
  if (realGas.active() && routine != Routine::kCompressorDesign && routine != Routine::kNone) {
    throw InputError("method", NoRealGasText(routine));
  }
  RoutineRun run;
  run.routine = routine;
  run.fileGasCount = c.fileGasCount;
  run.rec = std::move(c.rec);
  CaseRecord& rec = run.rec;
  ApplyCaseSettings(settings, rec);
  switch (routine) {
    case Routine::kCompressorDesign: {
      InputsAsTheyStand steps([&db]() -> const GasTable& { return db.Require(); },
                              c.fileGasCount);
      DesignSteps(rec, steps);
      run.notices = steps.notices();
      run.design = DesignResultOf(rec);
      if (realGas.active()) {
        AddRealGas(rec, db.TableOrEmpty(), realGas, *run.design);
      } else {
        const std::vector<CheckWarning> w = SuctionPhaseChecks(rec, db.TableOrEmpty());
        run.design->warnings.insert(run.design->warnings.end(), w.begin(), w.end());
      }
      break;
    }
    case Routine::kPerformanceAnalysis: {
      InputsAsTheyStand steps;  // the curve routines take no gas from the database
      PerformanceSteps(rec, steps);
      run.curve = PerformanceResultOf(rec);
      break;
    }
    case Routine::kTestingPerformance: {
      InputsAsTheyStand steps;
      TestSteps(rec, steps);
      run.curve = TestResultOf(rec);
      break;
    }
    case Routine::kGasMixture: {
      InputsAsTheyStand steps([&db]() -> const GasTable& { return db.Require(); },
                              c.fileGasCount);
      GasSteps(rec, steps);
      run.notices = steps.notices();
      break;
    }
    case Routine::kNone:
      break;
  }
  return run;
}

}  // namespace velox
