#include "engine/Results.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "format/Cp437.h"
#include "model/Units.h"

namespace velox {
namespace {

double ShownF(double tempR) {
  return tempR - kRankineOffsetShown;
}

std::size_t Slot(int i) {
  return static_cast<std::size_t>(i);
}

// The digits of text[at, at + n), or -1.
int Digits(const std::string& text, std::size_t at, std::size_t n) {
  if (at + n > text.size()) return -1;
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// The shortest text of a typed value: "105", "45.5".
std::string NumberTextOf(double value) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

double AsTyped(double value) {
  // The quotient of two integers is the double nearest the two-decimal value, whose
  // shortest text is the text typed.
  return std::round(value * 100) / 100;
}

std::string IsoDate(const std::string& text) {
  if (text.size() != 10 || text[2] != text[5] || (text[2] != '-' && text[2] != '/')) return {};
  const int month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
  if (month < 1 || month > 12 || day < 1 || year < 0) return {};
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = month == 2 && !leap ? 28 : kDays[month - 1];
  if (day > days) return {};
  return text.substr(6, 4) + "-" + text.substr(0, 2) + "-" + text.substr(3, 2);
}

ProjectTexts ProjectTextsOf(const CaseRecord& rec) {
  ProjectTexts p{Cp437StringToUtf8(rec.company),         Cp437StringToUtf8(rec.engineer),
                 Cp437StringToUtf8(rec.projectTitle),    Cp437StringToUtf8(rec.compressorTitle),
                 Cp437StringToUtf8(rec.gasMixtureTitle), Cp437StringToUtf8(rec.caseDate),
                 {}};
  p.isoDate = IsoDate(p.caseDate);
  return p;
}

Quantity FlowQuantityOf(const std::string& code) {
  if (code == "2") return Quantity::kMassFlow;
  if (code == "3") return Quantity::kStdFlow;
  return Quantity::kInletFlow;
}

std::string FlowUnitsName(Quantity flow, UnitSystem u) {
  return UnitText(flow, u);
}

DesignResult DesignResultOf(const CaseRecord& rec) {
  DesignResult r;
  r.project = ProjectTextsOf(rec);
  r.inletFlowQuantity = FlowQuantityOf(rec.flowUnits);
  r.inletFlow = rec.inletFlow;
  r.stageChoice = rec.stageChoice.size() == 1 && rec.stageChoice[0] >= '1' &&
                          rec.stageChoice[0] <= '9'
                      ? rec.stageChoice[0] - '0'
                      : 0;
  r.gasDataMode = rec.gasDataMode == "1"   ? "properties"
                  : rec.gasDataMode == "2" ? "composition"
                                           : "";
  const double inletF = AsTyped(rec.inletTempF);
  const double interstageF = AsTyped(rec.interstageTempF);
  r.inputs = {
      {"inletPressure", Quantity::kPressure, rec.inletPressure},
      {"inletTemp", Quantity::kTemperature, inletF},
      {"outletPressure", Quantity::kPressure, rec.outletPressure},
      {"polytropicEff", Quantity::kPercent, rec.polytropicEff},
      {"interstageTemp", Quantity::kTemperature, interstageF},
  };
  r.gas = {
      {"molWeight", Quantity::kNone, rec.mixMolWeight},
      {"critTemp", Quantity::kAbsTemp, rec.mixCritTempR},
      {"critPressure", Quantity::kPressure, rec.mixCritPressure},
      {"k", Quantity::kNone, rec.mixK},
      {"gasConstant", Quantity::kGasConstant, rec.mixGasConstant},
  };
  r.stageCount = std::clamp<int>(rec.stageCount, 0, CaseRecord::kStages);
  const std::vector<StageStandingKatz> standingKatz = StandingKatzOfStages(rec);
  for (int s = 1; s <= r.stageCount; ++s) {
    const std::size_t i = Slot(s);
    r.stages.push_back({.stage = s,
                        .suctionPressure_psia = rec.stageSuctP[i],
                        .suctionTemp_F = s == 1 ? inletF : interstageF,
                        .suctionZ = rec.stageSuctZ[i],
                        .suctionFlow_ACFM = rec.stageSuctACFM[i],
                        .dischargePressure_psia = rec.stageDischP[i],
                        .dischargeTemp_F = ShownF(rec.stageDischTR[i]),
                        .dischargeZ = rec.stageDischZ[i],
                        .dischargeFlow_ACFM = rec.stageDischACFM[i],
                        .averageZ = rec.stageAvgZ[i],
                        .head_ft = rec.stageHead[i],
                        .gasHP_hp = rec.stageGasHP[i],
                        .suctionZStandingKatz = standingKatz[i - 1].suction,
                        .dischargeZStandingKatz = standingKatz[i - 1].discharge});
  }
  r.warnings = DesignChecks(rec);
  r.actualFlow_ICFM = rec.stageSuctACFM[1];
  r.stdFlow_SCFM = rec.flowSCFM;
  r.massFlow_lb_min = rec.flowLbMin;
  r.totalHead_ft = rec.totalHead;
  r.totalGasHP_hp = rec.totalGasHP;
  return r;
}

std::vector<NumberField> StageFields(const StageResult& s) {
  return {
      {"suctionPressure", Quantity::kPressure, s.suctionPressure_psia},
      {"suctionTemp", Quantity::kTemperature, s.suctionTemp_F},
      {"suctionZ", Quantity::kNone, s.suctionZ},
      {"suctionZStandingKatz", Quantity::kNone, s.suctionZStandingKatz},
      {"suctionFlow", Quantity::kActualFlow, s.suctionFlow_ACFM},
      {"dischargePressure", Quantity::kPressure, s.dischargePressure_psia},
      {"dischargeTemp", Quantity::kTemperature, s.dischargeTemp_F},
      {"dischargeZ", Quantity::kNone, s.dischargeZ},
      {"dischargeZStandingKatz", Quantity::kNone, s.dischargeZStandingKatz},
      {"dischargeFlow", Quantity::kActualFlow, s.dischargeFlow_ACFM},
      {"averageZ", Quantity::kNone, s.averageZ},
      {"head", Quantity::kHead, s.head_ft},
      {"gasHP", Quantity::kPower, s.gasHP_hp},
  };
}

std::vector<NumberField> DesignTotals(const DesignResult& r) {
  return {
      {"actualFlow", Quantity::kInletFlow, r.actualFlow_ICFM},
      {"stdFlow", Quantity::kStdFlow, r.stdFlow_SCFM},
      {"massFlow", Quantity::kMassFlow, r.massFlow_lb_min},
      {"totalHead", Quantity::kHead, r.totalHead_ft},
      {"totalGasHP", Quantity::kPower, r.totalGasHP_hp},
  };
}

namespace {

constexpr double kHpPerW = 1 / (1000 * kKwPerHp);
// kg/m3 in lb/ft3, m/s in ft/s.
constexpr double kLbFt3PerKgM3 = kCubicMetresPerCubicFoot / kKgPerLb;
constexpr double kFtSPerMS = 1 / kMetresPerFoot;

// A molar density [mol/dm3] of a gas of molar mass [g/mol] in lb/ft3.
double LbFt3Of(const thermo::State& st) {
  return st.density * st.molarMass * kLbFt3PerKgM3;
}

}  // namespace

std::vector<NumberField> RealGasStageFields(const RealGasStage& s, double programHead_ft) {
  const thermo::State& a = s.result.suction;
  const thermo::State& b = s.result.discharge;
  const double head = s.result.head * kFeetPerJKg;
  std::vector<NumberField> f = {
      {"suctionZ", Quantity::kNone, a.Z},
      {"dischargeZ", Quantity::kNone, b.Z},
      {"suctionDensity", Quantity::kDensity, LbFt3Of(a)},
      {"dischargeDensity", Quantity::kDensity, LbFt3Of(b)},
      {"dischargeTemp", Quantity::kTemperature, b.T * 1.8 - kRankineOffsetShown},
      {"enthalpyRise", Quantity::kHead, s.result.enthalpyRise * kFeetPerJKg},
      {"head", Quantity::kHead, head},
      {"headDifference", Quantity::kPercent,
       head != 0 ? std::optional<double>((programHead_ft / head - 1) * 100) : std::nullopt},
      {"gasHP", Quantity::kPower, s.result.gasPower * kHpPerW},
      {"n", Quantity::kNone, s.result.n},
      {"suctionKv", Quantity::kNone, a.kv},
      {"suctionKT", Quantity::kNone, a.kT},
      {"dischargeKv", Quantity::kNone, b.kv},
      {"dischargeKT", Quantity::kNone, b.kT},
      {"suctionSpeedOfSound", Quantity::kVelocity, a.w * kFtSPerMS},
      {"dischargeSpeedOfSound", Quantity::kVelocity, b.w * kFtSPerMS},
  };
  if (!s.ok()) {
    for (NumberField& x : f) x.value.reset();
  }
  return f;
}

std::vector<NumberField> RealGasTotals(const RealGasDesign& d) {
  std::optional<double> head, power;
  if (d.totalHead_J_kg) head = *d.totalHead_J_kg * kFeetPerJKg;
  if (d.totalGasPower_W) power = *d.totalGasPower_W * kHpPerW;
  return {{"totalHead", Quantity::kHead, head}, {"totalGasHP", Quantity::kPower, power}};
}

namespace {

std::vector<ConditionPair> ConditionsOf(const CaseRecord& rec) {
  return {
      {"inletPressure", Quantity::kPressure, rec.designInletP, rec.actualInletP},
      {"inletTemp", Quantity::kTemperature, rec.designInletTF, rec.actualInletTF},
      {"molWeight", Quantity::kNone, rec.designMolWeight, rec.actualMolWeight},
      {"k", Quantity::kNone, rec.designK, rec.actualK},
      {"avgZ", Quantity::kNone, rec.designAvgZ, rec.actualAvgZ},
      {"speed", Quantity::kSpeed, rec.designSpeed, rec.actualSpeed},
  };
}

// The parts both curve results share: the texts, the conditions and one point per curve
// point, its flow from the design curve, its flow scaled from speed `from` to speed `to`,
// and its value fields from `values(i, head)`, where `head` gives a head only when the
// speeds differ.
template <class Values>
CurveResult CurveResultOf(const CaseRecord& rec, double from, double to, Values values) {
  CurveResult r;
  r.project = ProjectTextsOf(rec);
  r.conditions = ConditionsOf(rec);
  r.pointCount = PointsInUse(rec);
  const bool heads = rec.designSpeed != rec.actualSpeed;
  auto head = [heads](double v) -> std::optional<double> {
    if (heads) return v;
    return std::nullopt;
  };
  for (int p = 1; p <= r.pointCount; ++p) {
    const std::size_t i = Slot(p);
    const double q = rec.designCurve[i][CaseRecord::kCurveFlow];
    std::optional<double> scaled;
    if (from != 0) scaled = q * to / from;
    r.points.push_back(
        {.point = p, .flow_ICFM = q, .fanLawFlow_ICFM = scaled, .values = values(i, head)});
  }
  return r;
}

}  // namespace

CurveResult PerformanceResultOf(const CaseRecord& rec) {
  // The heads are written only when the speeds differ; otherwise the table holds whatever an
  // earlier run left there.
  CurveResult r = CurveResultOf(rec, rec.designSpeed, rec.actualSpeed,
                       [&](std::size_t i, auto head) -> std::vector<NumberField> {
                         const auto& row = rec.designCurve[i];
                         return {{"designPressure", Quantity::kPressure, row[2]},
                                 {"actualPressure", Quantity::kPressure, row[3]},
                                 {"designHead", Quantity::kHead, head(row[4])},
                                 {"actualHead", Quantity::kHead, head(row[5])}};
                       });
  r.warnings = CurveChecks(rec, false);
  return r;
}

CurveResult TestResultOf(const CaseRecord& rec) {
  // The conversion runs from the test to the design column: when the speeds differ it
  // writes the head at the test conditions and the head at the design speed.
  CurveResult r = CurveResultOf(
      rec, rec.actualSpeed, rec.designSpeed,
      [&](std::size_t i, auto head) -> std::vector<NumberField> {
        const double gauge = rec.testCurve[i][CaseRecord::kTestPressure];
        return {{"testFlow", Quantity::kStdFlow, rec.testCurve[i][CaseRecord::kTestFlow]},
                {"testPressure", Quantity::kGauge, gauge},
                // The sum of two values of two decimals, without the rounding of the sum.
                {"testPressure", Quantity::kPressure, AsTyped(gauge + kGaugeBasePsia)},
                {"designPressure", Quantity::kPressure, rec.designCurve[i][2]},
                {"testHead", Quantity::kHead, head(rec.designCurve[i][4])},
                {"designHead", Quantity::kHead, head(rec.designCurve[i][5])}};
      });
  r.warnings = CurveChecks(rec, true);
  return r;
}

const char* PlaceName(StagePlace place) {
  switch (place) {
    case StagePlace::kSuction:
      return "suction";
    case StagePlace::kDischarge:
      return "discharge";
    case StagePlace::kNone:
      break;
  }
  return "";
}

namespace {

// `value` with `decimals` decimals.
std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// A figure in the units `u` with its unit: "392.1 F", "2703.42 kPa".
std::string Figure(double us, Quantity q, UnitSystem u, int decimals) {
  return Fixed(ToUnits(q, u, us), decimals) + " " + UnitText(q, u);
}

// A typed figure: as typed in US units, converted to two decimals in SI.
std::string TypedFigure(double us, Quantity q, UnitSystem u) {
  if (u == UnitSystem::kUs) return NumberTextOf(us) + " " + UnitText(q, u);
  return Figure(us, q, u, 2);
}

}  // namespace

std::string WarningText(const CheckWarning& w, UnitSystem u) {
  const std::string stage = "stage " + std::to_string(w.stage);
  const std::string state = stage + " " + PlaceName(w.place);
  switch (w.code) {
    case CheckCode::kDischargeAboveLimit:
      return stage + " discharges at " + Figure(w.value, Quantity::kTemperature, u, 1) +
             ", above the " + Figure(w.reference, Quantity::kTemperature, u, 1) +
             " limit of the automatic stage choice (which checks only stage 1, from the inlet "
             "temperature)";
    case CheckCode::kOutletNotAboveInlet:
      return "the outlet pressure " + TypedFigure(w.value, Quantity::kPressure, u) +
             " is not above the inlet pressure " + TypedFigure(w.reference, Quantity::kPressure, u);
    case CheckCode::kEfficiencyAbove100:
      return "the polytropic efficiency " + NumberTextOf(w.value) + " % is above 100 %";
    case CheckCode::kEfficiencyLow:
      return "the polytropic efficiency " + NumberTextOf(w.value) + " % is below " +
             NumberTextOf(w.reference) + " %, implausibly low";
    case CheckCode::kNearCritical:
      return state + " is near the critical point (reduced temperature " + Fixed(w.value, 3) +
             ", reduced pressure " + Fixed(w.reference, 3) +
             "), where the Redlich-Kwong Z is least reliable";
    case CheckCode::kCompressibilityDiffers:
      return state + ": the Redlich-Kwong Z " + Fixed(w.value, 4) + " and the Standing-Katz Z " +
             Fixed(w.reference, 4) + " differ by " +
             Fixed(std::abs(w.value - w.reference) / w.reference * 100, 1) + " %";
    case CheckCode::kBelowInletPressure:
      return "point " + std::to_string(w.point) + " is converted to " +
             Figure(w.value, Quantity::kPressure, u, 2) + ", below the inlet pressure " +
             TypedFigure(w.reference, Quantity::kPressure, u);
    case CheckCode::kPhase:
      return state + " is " + w.subject + " at " + Figure(w.value, Quantity::kTemperature, u, 1) +
             " and " + Figure(w.reference, Quantity::kPressure, u, 1) + " (" + w.model +
             " phase test)";
    case CheckCode::kNearDewPoint:
      return state + " at " + Figure(w.value, Quantity::kTemperature, u, 1) + " and " +
             Figure(w.reference, Quantity::kPressure, u, 1) + " is within " +
             NumberTextOf(kDewPointMargin) + " K of its dew point (" + w.model + ")";
    case CheckCode::kHeadDiffers:
      return stage + ": the program's own head " + Figure(w.value, Quantity::kHead, u, 1) +
             " and the " + w.subject + " head on " + w.model + " " +
             Figure(w.reference, Quantity::kHead, u, 1) + " differ by " +
             Fixed((w.value / w.reference - 1) * 100, 1) + " %";
    case CheckCode::kDischargeTempDiffers:
      return stage + ": the program's own discharge temperature " +
             Figure(w.value, Quantity::kTemperature, u, 1) + " and the " + w.subject +
             " one on " + w.model + " " + Figure(w.reference, Quantity::kTemperature, u, 1) +
             " differ by " + Fixed(std::abs(w.value - w.reference) * 5 / 9, 1) + " K";
    case CheckCode::kOutsideNormalRange:
      return state + " at " + Figure(w.value, Quantity::kTemperature, u, 1) + " and " +
             Figure(w.reference, Quantity::kPressure, u, 1) +
             " is outside the normal range of the equation (" + w.model +
             "), in its extended range";
    case CheckCode::kOutsideEquationRange:
      return state + " at " + Figure(w.value, Quantity::kTemperature, u, 1) + " and " +
             Figure(w.reference, Quantity::kPressure, u, 1) +
             " is outside the range of the equation (" + w.model + ")";
    case CheckCode::kEstimatedComponent:
      return w.subject + " is estimated for " + w.model +
             " from its MW, Tc, Pc and k: acentric factor 0 and a constant Cp from k";
    case CheckCode::kRealGasFailed:
      return stage + ": the real-gas path (" + w.model + ") could not be computed: " + w.subject;
  }
  return "";
}

}  // namespace velox
