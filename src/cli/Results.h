#pragma once
// The results of one case as the command line prints them, read from the case record after
// the routine's calculation: every value with its unit, temperatures in F as the screens
// show them (R - 459.67). One table of named fields per routine drives the CSV columns, the
// JSON keys and the text table, so the three always agree.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/CaseRecord.h"

namespace velox::cli {

// The identifying texts of the case, as UTF-8.
struct ProjectTexts {
  std::string company, engineer, projectTitle, compressorTitle, gasMixtureTitle, caseDate;
};
ProjectTexts ProjectTextsOf(const CaseRecord& rec);

// A number field of a result: its name with the unit in it ("head_ft") and its value. A
// field without a value (the inlet flow in the units that were not typed, a stage beyond the
// stage count) is empty in CSV, absent in JSON and blank in the table.
struct NumberField {
  const char* name;
  std::optional<double> value;
};

// One stage of a design.
struct StageResult {
  int stage = 0;
  double suctionPressure_psia = 0, suctionTemp_F = 0, suctionZ = 0, suctionFlow_ACFM = 0;
  double dischargePressure_psia = 0, dischargeTemp_F = 0, dischargeZ = 0, dischargeFlow_ACFM = 0;
  double averageZ = 0, head_ft = 0, gasHP_hp = 0;
};

// The design of one case: the inputs it was computed from and its results.
struct DesignResult {
  ProjectTexts project;
  std::string flowUnits;            // "ICFM", "LBS/MIN" or "SCFM"
  std::string stageChoice;          // "1" to "4" or "A"
  std::vector<NumberField> inputs;  // inlet and outlet conditions, efficiency, gas
  int stageCount = 0;
  std::vector<StageResult> stages;  // stages 1 to stageCount
  double massFlow_lb_min = 0, stdFlow_SCFM = 0, totalHead_ft = 0, totalGasHP_hp = 0;
};
DesignResult DesignResultOf(const CaseRecord& rec);

// The number fields of a stage, in column order ("suctionPressure_psia", ...).
std::vector<NumberField> StageFields(const StageResult& s);

// One point of a converted curve.
struct CurvePoint {
  int point = 0;
  double flow_ICFM = 0;
  // Performance: the manufacturer's pressure and the pressure at the actual conditions, and
  // the heads when the speeds differ. Test: the test flow and gauge pressure, the
  // design-case pressure, and the heads when the speeds differ.
  std::vector<NumberField> values;
};

// The operating conditions, design and actual (or test) column.
struct ConditionPair {
  const char* name;  // "inletPressure_psia"
  double design, actual;
};

// A performance analysis or a test conversion of one case.
struct CurveResult {
  ProjectTexts project;
  std::vector<ConditionPair> conditions;
  int pointCount = 0;
  std::vector<CurvePoint> points;
};
// After PerformanceCalc from the design to the actual column.
CurveResult PerformanceResultOf(const CaseRecord& rec);
// After the test conversion and its data move (designCurve column 2 holds the design-case
// pressure of each test point).
CurveResult TestResultOf(const CaseRecord& rec);

// The text of a flow unit code: "1" ICFM, "2" LBS/MIN, "3" SCFM (anything else counts as
// ICFM, as the design takes it).
std::string FlowUnitsText(const std::string& code);

}  // namespace velox::cli
