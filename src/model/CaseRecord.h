#pragma once
// The case record: everything that makes up one compressor case. There is one record for the
// whole run; screens, calculations, results, plot, report and case file read and write its
// fields in place. Every number starts at 0 and every text empty; a numeric input of 0 or an
// empty choice code means "not entered". Tables are indexed from 1 and slot 0 is never used.
// The number of gases (gasCount) belongs to the gas table, not to the case.
#include <array>
#include <cstdint>
#include <string>

namespace velox {

struct CaseRecord {
  static constexpr int kStages = 5;        // stage tables hold stages 1 to 5
  static constexpr int kFlowSlots = 10;    // the two stage volume-flow tables hold 1 to 10
  static constexpr int kCurvePoints = 10;  // curve points 1 to 10
  static constexpr int kGasSlots = 30;     // one volume percentage per gas record 1 to 30

  using StageTable = std::array<double, kStages + 1>;
  using FlowTable = std::array<double, kFlowSlots + 1>;

  // Project information.
  std::string company{};
  std::string engineer{};
  std::string projectTitle{};
  std::string compressorTitle{};
  std::string gasMixtureTitle{};
  std::string caseDate{};      // mm-dd-yyyy, free format
  std::string caseFileName{};  // without extension; "COMPR" when empty at save time

  // Design process inputs. Temperatures typed in F are held in R (F + 459.69) once the
  // process screen is left; the design works with the R values.
  double inletPressure = 0;    // psia
  double inletTempF = 0;       // F, not saved
  double inletTempR = 0;       // R
  double inletFlow = 0;        // per flowUnits
  std::string flowUnits{};     // "1" ICFM, "2" LBS/MIN, "3" SCFM
  double outletPressure = 0;   // psia
  std::string gasDataMode{};   // "1" properties typed, "2" composition typed
  double polytropicEff = 0;    // percent
  std::string stageChoice{};   // "1" to "4" stages, "A" automatic
  double interstageTempF = 0;  // F, not saved
  double interstageTempR = 0;  // R, suction temperature of stages 2 and up

  // Gas mixture data.
  std::array<double, kGasSlots + 1> volPercent{};  // volume percent of gas record i
  double mixMolWeight = 0;
  double mixCritTempR = 0;     // R
  double mixCritPressure = 0;  // psia
  double mixK = 0;
  double mixGasConstant = 0;  // ft.lbf/(lb.R)

  // Design results, stages 1 to stageCount.
  std::int16_t stageCount = 0;
  StageTable stageSuctP{};    // psia
  StageTable stageSuctTR{};   // R
  StageTable stageDischP{};   // psia
  StageTable stageDischTR{};  // R
  StageTable stageSuctZ{};
  StageTable stageDischZ{};
  StageTable stageAvgZ{};
  StageTable stageHead{};   // ft
  StageTable stageGasHP{};  // HP
  FlowTable stageSuctACFM{};
  FlowTable stageDischACFM{};
  double flowLbMin = 0;
  double flowSCFM = 0;
  double totalHead = 0;   // ft
  double totalGasHP = 0;  // HP

  // Operating conditions: the design column and the actual (or test) column.
  double designInletP = 0;  // psia
  double actualInletP = 0;
  double designInletTF = 0;  // F
  double actualInletTF = 0;
  double designMolWeight = 0;
  double actualMolWeight = 0;
  double designK = 0;
  double actualK = 0;
  double designAvgZ = 0;
  double actualAvgZ = 0;
  double designSpeed = 0;  // rpm
  double actualSpeed = 0;

  // Performance curves, point i = 1 to 10: designCurve[i][c] and testCurve[i][c] with the
  // columns c below (column 0 is never used).
  static constexpr int kCurveFlow = 1;               // flow [ICFM]
  static constexpr int kCurvePressure = 2;           // discharge pressure [psia]
  static constexpr int kCurveConvertedPressure = 3;  // discharge pressure, converted conditions
  static constexpr int kCurveHead = 4;               // head [ft] at the conditions converted from
  static constexpr int kCurveConvertedHead = 5;      // head [ft] at the converted conditions
  static constexpr int kTestFlow = 1;                // test flow [SCFM]
  static constexpr int kTestPressure = 2;            // test discharge pressure [psig]
  std::array<std::array<double, kCurveConvertedHead + 1>, kCurvePoints + 1> designCurve{};
  std::array<std::array<double, kTestPressure + 1>, kCurvePoints + 1> testCurve{};
  std::int16_t curvePointCount = 0;

  // Field by field, every number by its value.
  bool operator==(const CaseRecord&) const = default;
};

// The curve points the result screens, the plot, the report and the data moves take:
// curvePointCount, within the table.
inline int PointsInUse(const CaseRecord& rec) {
  return rec.curvePointCount < 0                        ? 0
         : rec.curvePointCount > CaseRecord::kCurvePoints ? CaseRecord::kCurvePoints
                                                          : rec.curvePointCount;
}

}  // namespace velox
