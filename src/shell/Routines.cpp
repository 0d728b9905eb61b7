// The four routines of the main menu.
#include "calc/Design.h"
#include "calc/Performance.h"
#include "calc/TestPoints.h"
#include "case/CaseFile.h"
#include "case/CaseScreens.h"
#include "case/PerformanceScreens.h"
#include "gas/GasScreens.h"
#include "output/PerformanceResults.h"
#include "output/Plot.h"
#include "output/ResultScreens.h"
#include "shell/RoutineFrame.h"
#include "shell/Shell.h"

namespace velox {
namespace {

// The project screen that opens a case routine, and the case it names when one is asked for.
void OpenCase(Program& p) {
  ProjectInfoScreen(p, p.rec, p.files, *p.host);
  if (WantsCaseLoad(p.rec)) LoadCase(p, p.rec, p.gas);
}

// The end of a routine that plotted: the case is saved and the main screen built again.
[[noreturn]] void EndPlottedCase(Program& p) {
  SaveCase(p.rec, p.gas);
  p.win.CloseAllWindows();
  p.helpTopic = HelpTopic::kOverview;
  throw RebuildMainScreen{};
}

}  // namespace

void CompressorDesignRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kCompressorDesign);
  OpenCase(p);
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
  OpenCase(p);
  OperatingConditionsScreen(p, p.rec);
  DesignCurveScreen(p, p.rec);
  PerformanceCalc(p.rec, Column::kDesign, Column::kActual);
  PerformanceResultsScreen(p, p.rec);
  PerformancePlot(p, p.rec);
  EndPlottedCase(p);
}

void GasMixtureRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kGasMixture);
  GasCompositionScreen(p, p.gas, p.rec);
}

void TestingPerformanceRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kTestingPerformance);
  OpenCase(p);
  OperatingConditionsScreen(p, p.rec);
  TestCurveScreen(p, p.rec);
  ConvertTestPoints(p.rec);
  TestResultsScreen(p, p.rec);
  TestPlot(p, p.rec);
  EndPlottedCase(p);
}

}  // namespace velox
