// The four routines of the main menu.
#include "gas/GasScreens.h"
#include "shell/Shell.h"

namespace velox {

void CompressorDesignRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = Routine::kCompressorDesign;
  // The design screens come with the case screens; until then the routine returns.
  EnableGasKeys(p);
  p.helpTopic = HelpTopic::kOverview;
}

void PerformanceAnalysisRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = Routine::kPerformanceAnalysis;
  // The operating conditions and curve screens come later; until then the routine
  // returns to the menu.
  EnableGasKeys(p);
  p.helpTopic = HelpTopic::kOverview;
}

void GasMixtureRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = Routine::kGasMixture;
  GasCompositionScreen(p, p.gas, p.rec);
  EnableGasKeys(p);
  p.helpTopic = HelpTopic::kOverview;
}

void TestingPerformanceRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = Routine::kTestingPerformance;
  EnableGasKeys(p);
  p.helpTopic = HelpTopic::kOverview;
}

}  // namespace velox
