#pragma once
// The results of one case as the command line prints them, read from the case record after
// the routine's calculation. Every number is held in the units the program computes in (US)
// with the quantity it measures, which names its unit in every key and column and converts
// it for --units si. One table of named fields per routine drives the CSV columns, the JSON
// keys and the text table, so the three always agree.
//
// Values typed on a screen read back as typed: the Fahrenheit inputs, which the case file
// holds as R = F + 459.69, are rounded again to the two decimals of their fields, and a
// stage's suction temperature is the inlet (stage 1) or interstage (stages 2 and up)
// temperature as typed. Temperatures the calculation gives (the discharge temperatures) are
// R - 459.67, as the screens show them; the critical temperature is given in R, as the
// calculation takes it.
#include <optional>
#include <string>
#include <vector>

#include "engine/UnitSystem.h"
#include "engine/Checks.h"
#include "model/CaseRecord.h"

namespace velox {

// The version of the keys and meanings of the CSV and JSON outputs.
inline constexpr int kSchemaVersion = 2;

// The identifying texts of the case, as UTF-8. caseDate is the date as typed; isoDate the
// same date as YYYY-MM-DD, or empty when the text is no date MM-DD-YYYY.
struct ProjectTexts {
  std::string company, engineer, projectTitle, compressorTitle, gasMixtureTitle, caseDate;
  std::string isoDate;
};
ProjectTexts ProjectTextsOf(const CaseRecord& rec);
// "03-15-1990" (or 3/15/1990) as "1990-03-15"; empty for a text that is no valid date.
std::string IsoDate(const std::string& mmddyyyy);

// A number field of a result: its name without the unit ("head"), the quantity that names
// the unit ("head_ft", "head_kJ_kg") and its value in US units. A field without a value (a
// head when the speeds are equal) is empty in CSV, null in JSON and blank in the table.
struct NumberField {
  const char* name;
  Quantity quantity;
  std::optional<double> value;
};

// One stage of a design, in US units.
struct StageResult {
  int stage = 0;
  double suctionPressure_psia = 0, suctionTemp_F = 0, suctionZ = 0, suctionFlow_ACFM = 0;
  double dischargePressure_psia = 0, dischargeTemp_F = 0, dischargeZ = 0, dischargeFlow_ACFM = 0;
  double averageZ = 0, head_ft = 0, gasHP_hp = 0;
  // The Standing-Katz Z (Dranchuk-Abou-Kassem) of the same states; empty without a value.
  std::optional<double> suctionZStandingKatz, dischargeZStandingKatz;
};

// The design of one case: the inputs it was computed from and its results.
struct DesignResult {
  ProjectTexts project;
  Quantity inletFlowQuantity = Quantity::kInletFlow;  // the flow units of the case
  double inletFlow = 0;                               // in those units
  int stageChoice = 0;                                // 1 to 4 stages; 0 automatic
  std::string gasDataMode;                            // "properties", "composition" or ""
  std::vector<NumberField> inputs;                    // inlet and outlet conditions, efficiency
  std::vector<NumberField> gas;                       // the mixture's properties
  int stageCount = 0;
  std::vector<StageResult> stages;  // stages 1 to stageCount
  double actualFlow_ICFM = 0, stdFlow_SCFM = 0, massFlow_lb_min = 0;
  double totalHead_ft = 0, totalGasHP_hp = 0;
  std::vector<CheckWarning> warnings;  // DesignChecks, and RealGasChecks with a real-gas method
  // The stages along the real-gas path, with a real-gas method (RunRoutine).
  std::optional<RealGasDesign> realGas;
};
DesignResult DesignResultOf(const CaseRecord& rec);

// The real-gas values of a stage in US units, in column order: suctionZ, dischargeZ,
// suctionDensity, dischargeDensity, dischargeTemp, enthalpyRise (h2 - h1, as a head),
// head, headDifference (the program's own head over the real-gas head, less 1, in
// percent), gasHP, n, suctionKv, suctionKT, dischargeKv, dischargeKT,
// suctionSpeedOfSound, dischargeSpeedOfSound; every value empty for a stage whose path
// failed. `programHead_ft` is the program's own head of the stage. The phases are texts of
// their own (thermo::PhaseName of the result's states).
std::vector<NumberField> RealGasStageFields(const RealGasStage& s, double programHead_ft);
// The real-gas totals: totalHead, totalGasHP (empty when a stage failed).
std::vector<NumberField> RealGasTotals(const RealGasDesign& d);

// The number fields of a stage, in column order ("suctionPressure", ...).
std::vector<NumberField> StageFields(const StageResult& s);
// The results of the whole case after its inputs, in column order.
std::vector<NumberField> DesignTotals(const DesignResult& r);

// The name of a flow unit: "ICFM", "lb/min" or "SCFM" (US), "m3/h", "kg/s" or "Sm3/h" (SI).
std::string FlowUnitsName(Quantity flow, UnitSystem u);
// The flow quantity of a flowUnits code: "1" ICFM, "2" lb/min, "3" SCFM (anything else
// counts as ICFM, as the design takes it).
Quantity FlowQuantityOf(const std::string& code);

// One point of a converted curve.
struct CurvePoint {
  int point = 0;
  double flow_ICFM = 0;
  // The flow scaled by the speed ratio, Q x (speed converted to) / (speed converted from);
  // empty when the speed converted from is 0.
  std::optional<double> fanLawFlow_ICFM;
  // Performance: the manufacturer's pressure and the pressure at the actual conditions, and
  // the heads when the speeds differ. Test: the test flow, gauge and absolute pressure, the
  // design-case pressure, and the heads when the speeds differ.
  std::vector<NumberField> values;
};

// The operating conditions, design and actual (or test) column.
struct ConditionPair {
  const char* name;  // "inletPressure"
  Quantity quantity;
  double design, actual;
};

// A performance analysis or a test conversion of one case.
struct CurveResult {
  ProjectTexts project;
  std::vector<ConditionPair> conditions;
  int pointCount = 0;
  std::vector<CurvePoint> points;
  std::vector<CheckWarning> warnings;  // CurveChecks
};
// After PerformanceCalc from the design to the actual column.
CurveResult PerformanceResultOf(const CaseRecord& rec);
// After the test conversion and its data move (designCurve column 2 holds the design-case
// pressure of each test point).
CurveResult TestResultOf(const CaseRecord& rec);

// A warning in words, its figures in the units `u`: "stage 2 discharges at 392.1 F, above
// ...". One line.
std::string WarningText(const CheckWarning& w, UnitSystem u);
// "suction", "discharge" or "" for a warning about no stage.
const char* PlaceName(StagePlace place);

// A value typed into a field of two decimals, as typed: `value` rounded to 2 decimals.
double AsTyped(double value);

}  // namespace velox
