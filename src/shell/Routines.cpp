// The four routines of the main menu.
#include "calc/Design.h"
#include "case/CaseFile.h"
#include "case/CaseScreens.h"
#include "gas/GasScreens.h"
#include "output/ResultScreens.h"
#include "shell/RoutineFrame.h"
#include "shell/Shell.h"

namespace velox {

void CompressorDesignRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kCompressorDesign);
  ProjectInfoScreen(p, p.rec, p.files, *p.host);
  if (WantsCaseLoad(p.rec)) LoadCase(p, p.rec, p.gas);
  ProcessInfoScreen(p, p.rec);
  if (p.rec.gasDataMode == "1") {
    GasPropertiesScreen(p, p.rec);
  } else if (p.rec.gasDataMode == "2") {
    GasCompositionScreen(p, p.gas, p.rec);
  }
  DesignCalc(p.rec);
  DesignResultsScreen(p, p.rec);
  SaveCase(p.rec, p.gas);
}

void PerformanceAnalysisRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kPerformanceAnalysis);
  // The operating conditions and curve screens come later; until then the routine
  // returns to the menu.
}

void GasMixtureRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kGasMixture);
  GasCompositionScreen(p, p.gas, p.rec);
}

void TestingPerformanceRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kTestingPerformance);
}

}  // namespace velox
