#pragma once
// The names of the four routines and of the help topics. The numbers are the ones the
// program stores and compares (the report and the case file go by the routine number).
#include <cstdint>

namespace velox {

// The routine that runs (activeRoutine); kNone before the first one starts.
enum class Routine : std::int16_t {
  kNone = 0,
  kCompressorDesign = 1,
  kPerformanceAnalysis = 2,
  kGasMixture = 3,
  kTestingPerformance = 4,
};

// The help text that F1 shows (helpTopic); every screen sets it when it opens. A number
// without a text of its own shows "no further help".
enum class HelpTopic : std::int16_t {
  kNone = 0,
  kOverview = 1,              // main menu, add-gas and delete-gas screens
  kCaseFile = 18,             // project screen, case file name field
  kEntryFields = 21,          // project and process screens
  kEntryFieldsToo = 22,       // the same text, set by no screen
  kGasProperties = 23,        // gas properties screen
  kGasComposition = 24,       // gas composition screen
  kDesignResults = 25,        // design result screens
  kOperatingConditions = 31,  // operating conditions screen
  kDesignCurve = 32,          // design performance curve screen
  kPerformanceResults = 35,   // performance result screens
  kTestCurve = 42,            // test curve screen
  kTestResults = 45,          // test result screens
};

}  // namespace velox
