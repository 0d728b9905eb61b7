// The four routines of the main menu.
#include "gas/GasScreens.h"
#include "shell/RoutineFrame.h"
#include "shell/Shell.h"

namespace velox {

void CompressorDesignRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kCompressorDesign);
  // The design screens come with the case screens; until then the routine returns.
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
