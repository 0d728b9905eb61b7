// The four routines of the main menu.
#include "gas/GasScreens.h"
#include "shell/Shell.h"

namespace velox {

void CompressorDesignRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = 1;
  // The design screens come with the case screens; until then the routine returns.
  EnableGasKeys(p);
  p.helpTopic = 1;
}

void PerformanceAnalysisRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = 2;
  // The operating conditions and curve screens come later; until then the routine
  // returns to the menu.
  EnableGasKeys(p);
  p.helpTopic = 1;
}

void GasMixtureRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = 3;
  GasCompositionScreen(p, p.gas, p.rec);
  EnableGasKeys(p);
  p.helpTopic = 1;
}

void TestingPerformanceRoutine(Program& p) {
  DisableGasKeys(p);
  p.activeRoutine = 4;
  EnableGasKeys(p);
  p.helpTopic = 1;
}

}  // namespace velox
