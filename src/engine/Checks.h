#pragma once
// Engineering checks of a computed case, as values for any front end to word: what in the
// results is outside the range the calculation was made for or where it is least reliable.
// They change nothing; the calculations take every input as it was typed.
#include <optional>
#include <vector>

#include <string>

#include "engine/RealGas.h"
#include "model/CaseRecord.h"
#include "model/GasTable.h"

namespace velox {

enum class CheckCode {
  // A stage discharges at or above the automatic stage rule's limit (840 R, 380 F shown).
  // The rule looks only at stage 1 compressing from the inlet temperature; stages that
  // start from the interstage temperature, and stage counts that were typed, can exceed it.
  // value: the discharge temperature [F shown, R - 459.67]; reference: the limit [F].
  kDischargeAboveLimit,
  // The outlet pressure is at or below the inlet pressure. value: outlet, reference: inlet
  // [psia].
  kOutletNotAboveInlet,
  // The polytropic efficiency is above 100 %. value: efficiency, reference: 100 [%].
  kEfficiencyAbove100,
  // The polytropic efficiency is below 50 %, implausibly low for a centrifugal stage.
  // value: efficiency, reference: 50 [%].
  kEfficiencyLow,
  // A state near the critical point (reduced temperature below 1.2 with a reduced pressure
  // above 0.5), where the Redlich-Kwong Z is least reliable. value: Tr, reference: Pr.
  kNearCritical,
  // The Redlich-Kwong Z and the Standing-Katz Z (Dranchuk-Abou-Kassem) of a state differ by
  // more than 2 % inside the fit's range of validity. value: Redlich-Kwong Z, reference:
  // Standing-Katz Z.
  kCompressibilityDiffers,
  // A curve point converted to a discharge pressure below the inlet pressure of the
  // conditions it was converted to. value: the converted pressure, reference: the inlet
  // pressure [psia].
  kBelowInletPressure,
  // A stage's suction or discharge state is liquid or two-phase on the equation of state
  // (its phase test). value: the temperature [F], reference: the pressure [psia]; subject:
  // the phase ("liquid", "two-phase"), model: the equation's name. With the program's own
  // method the suction states are tested on Peng-Robinson where the case's gas composition
  // lets the gas be known.
  kPhase,
  // A vapour state within kDewPointMargin of its dew point: its pressure is at or above the
  // dew point pressure kDewPointMargin below its temperature. value: the temperature [F],
  // reference: the pressure [psia]; model: the equation's name.
  kNearDewPoint,
  // The program's own head of a stage and the real-gas path's differ by more than
  // kHeadDifference. value: the program's head, reference: the real-gas head [ft];
  // subject: the path's name, model: the equation's.
  kHeadDiffers,
  // The program's own discharge temperature of a stage and the real-gas path's differ by
  // more than kDischargeTempDifference. value: the program's, reference: the real-gas
  // temperature [F]; subject and model as kHeadDiffers.
  kDischargeTempDiffers,
  // A state outside GERG-2008's normal range of validity (90-450 K, up to 35 MPa) but
  // inside its extended range (60-700 K, up to 70 MPa). value: the temperature [F],
  // reference: the pressure [psia].
  kOutsideNormalRange,
  // A state outside GERG-2008's extended range: "outside the range of the equation".
  // value and reference as kOutsideNormalRange.
  kOutsideEquationRange,
  // A gas the model estimated from what the gas database holds of it (MW, Tc, Pc and k):
  // acentric factor 0 and a constant Cp from k. subject: the gas (or kTypedGas), model:
  // the equation's name.
  kEstimatedComponent,
  // A stage the real-gas path could not compute. subject: why.
  kRealGasFailed,
};

// "dischargeAboveLimit", "outletNotAboveInlet", "efficiencyAbove100", "efficiencyLow",
// "nearCritical", "compressibilityDiffers", "belowInletPressure".
const char* CheckCodeName(CheckCode code);

// Which state of a stage a check is about.
enum class StagePlace { kNone, kSuction, kDischarge };

struct CheckWarning {
  CheckCode code;
  int stage = 0;  // 1 to 5; 0 when the check is about the whole case or a curve point
  StagePlace place = StagePlace::kNone;
  int point = 0;                    // curve point 1 to 10; 0 otherwise
  double value = 0, reference = 0;  // as each code says
  std::string subject = {};         // as each code says
  std::string model = {};
};

// The limits of the checks.
inline constexpr double kNearCriticalTr = 1.2;
inline constexpr double kNearCriticalPr = 0.5;
inline constexpr double kCompressibilityTolerance = 0.02;  // relative
inline constexpr double kLowEfficiencyPercent = 50;
inline constexpr double kDewPointMargin = 5;             // K
inline constexpr double kHeadDifference = 0.02;          // relative to the real-gas head
inline constexpr double kDischargeTempDifference = 5;    // K

// The Standing-Katz Z at a stage's suction and discharge (stages 1 to stageCount, index 0
// is stage 1), from the stage's temperature and pressure over the mixture's critical
// constants; nullopt where it has no value.
struct StageStandingKatz {
  std::optional<double> suction, discharge;
};
std::vector<StageStandingKatz> StandingKatzOfStages(const CaseRecord& rec);

// The checks of a design computed by DesignCalc, in the order of the stages.
std::vector<CheckWarning> DesignChecks(const CaseRecord& rec);

// The checks of a design's real-gas results on the model they were computed with: the
// phase of each stage's suction and discharge state and its dew point, the program's own
// head and discharge temperature against the path's, GERG-2008's range, the estimated
// components and the stages that failed. Asks the model for each state's dew point.
std::vector<CheckWarning> RealGasChecks(const CaseRecord& rec, const RealGasDesign& d,
                                        const thermo::Model& model);
// The same for a point of a sweep, without what would cost a sweep most or say the same at
// every point: no dew point test and no estimated gases (the sweep's front end says those
// once).
std::vector<CheckWarning> RealGasPointChecks(const CaseRecord& rec, const RealGasDesign& d);

// The phase test of the program's own method: each stage's suction state on Peng-Robinson,
// where the case gives its gas as a composition of the gases of `gas`; liquid and two-phase
// states are warned of (kPhase). Nothing where the gas is typed as properties or the model
// cannot be built. One model build and one state a stage.
std::vector<CheckWarning> SuctionPhaseChecks(const CaseRecord& rec, const GasTable& gas);

// The checks of a converted curve: after the performance analysis (converted from the design
// to the actual conditions: the converted pressure of designCurve column 3 against the
// actual inlet pressure) or, with `test`, after the test conversion and its data move (the
// design-case pressure of column 2 against the design inlet pressure).
std::vector<CheckWarning> CurveChecks(const CaseRecord& rec, bool test);

}  // namespace velox
