// The four routines of the main menu: the engine's steps with their screens between them.
#include "case/CaseLoad.h"
#include "case/CaseScreens.h"
#include "case/PerformanceScreens.h"
#include "engine/CaseFile.h"
#include "engine/Steps.h"
#include "gas/GasScreens.h"
#include "output/PerformanceResults.h"
#include "output/PlotView.h"
#include "output/ResultScreens.h"
#include "shell/RoutineFrame.h"
#include "shell/Shell.h"

namespace velox {
namespace {

// Every input step of the engine is its screen, left by the user; each screen applies its
// own leaving rule as it is left.
class ScreenInputs : public CaseInputs {
 public:
  explicit ScreenInputs(Program& p) : p_(p) {}
  void ProcessInputs(CaseRecord& rec) override { ProcessInfoScreen(p_, rec); }
  void GasProperties(CaseRecord& rec) override { GasPropertiesScreen(p_, rec); }
  void Composition(CaseRecord& rec) override {
    GasCompositionScreen(p_, p_.gas, rec, p_.deliveredDatabase);
  }
  void OperatingConditions(CaseRecord& rec) override { OperatingConditionsScreen(p_, rec); }
  void DesignCurve(CaseRecord& rec) override { DesignCurveScreen(p_, rec); }
  void TestCurve(CaseRecord& rec) override { TestCurveScreen(p_, rec); }
  void TestResults(CaseRecord& rec) override { TestResultsScreen(p_, rec); }

 private:
  Program& p_;
};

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
  ScreenInputs screens(p);
  DesignSteps(p.rec, screens);
  DesignResultsScreen(p, p.rec);
  SaveCase(p.rec, p.gas);
  frame.End();
}

void PerformanceAnalysisRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kPerformanceAnalysis);
  OpenCase(p);
  ScreenInputs screens(p);
  PerformanceSteps(p.rec, screens);
  PerformanceResultsScreen(p, p.rec);
  PerformancePlot(p, p.rec);
  EndPlottedCase(p);
}

void GasMixtureRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kGasMixture);
  ScreenInputs screens(p);
  GasSteps(p.rec, screens);
  frame.End();
}

void TestingPerformanceRoutine(Program& p) {
  RoutineFrame frame(p, Routine::kTestingPerformance);
  OpenCase(p);
  ScreenInputs screens(p);
  TestSteps(p.rec, screens);
  TestPlot(p, p.rec);
  EndPlottedCase(p);
}

}  // namespace velox
