#include "engine/UnitSystem.h"

#include "calc/Design.h"
#include "format/Letters.h"

namespace velox {

std::optional<UnitSystem> UnitSystemNamed(const std::string& name) {
  const std::string upper = UpperAscii(name);
  if (upper == "US") return UnitSystem::kUs;
  if (upper == "SI") return UnitSystem::kSi;
  return std::nullopt;
}

const char* UnitSystemName(UnitSystem u) {
  return u == UnitSystem::kSi ? "SI" : "US";
}

namespace {

struct UnitPair {
  const char* usKey;
  const char* usText;
  const char* siKey;
  const char* siText;
};

UnitPair UnitsOf(Quantity q) {
  switch (q) {
    case Quantity::kNone:
      return {"", "", "", ""};
    case Quantity::kPercent:
      return {"percent", "%", "percent", "%"};
    case Quantity::kPressure:
      return {"psia", "psia", "kPa", "kPa"};
    case Quantity::kGauge:
      return {"psig", "psig", "kPag", "kPag"};
    case Quantity::kTemperature:
      return {"F", "F", "C", "C"};
    case Quantity::kAbsTemp:
      return {"R", "R", "K", "K"};
    case Quantity::kInletFlow:
      return {"ICFM", "ICFM", "m3_h", "m3/h"};
    case Quantity::kActualFlow:
      return {"ACFM", "ACFM", "m3_h", "m3/h"};
    case Quantity::kStdFlow:
      return {"SCFM", "SCFM", "Sm3_h", "Sm3/h"};
    case Quantity::kMassFlow:
      return {"lb_min", "lb/min", "kg_s", "kg/s"};
    case Quantity::kHead:
      return {"ft", "ft", "kJ_kg", "kJ/kg"};
    case Quantity::kPower:
      return {"hp", "HP", "kW", "kW"};
    case Quantity::kSpeed:
      return {"rpm", "rpm", "rpm", "rpm"};
    case Quantity::kGasConstant:
      return {"ftlbf_lbR", "ft.lbf/(lb.R)", "J_kgK", "J/(kg.K)"};
    case Quantity::kDensity:
      return {"lb_ft3", "lb/ft3", "kg_m3", "kg/m3"};
    case Quantity::kVelocity:
      return {"ft_s", "ft/s", "m_s", "m/s"};
  }
  return {"", "", "", ""};
}

// Cubic feet per minute in cubic metres per hour.
constexpr double kM3hPerCfm = kCubicMetresPerCubicFoot * 60;
// ft.lbf/lb in kJ/kg: one foot of head lifts a pound by a foot against standard gravity.
constexpr double kKjKgPerFoot = kMetresPerFoot * kStandardGravity / 1000;

// The factor of a quantity whose conversion is a product.
double Factor(Quantity q) {
  switch (q) {
    case Quantity::kPressure:
    case Quantity::kGauge:
      return kKpaPerPsi;
    case Quantity::kInletFlow:
    case Quantity::kActualFlow:
    case Quantity::kStdFlow:
      return kM3hPerCfm;
    case Quantity::kMassFlow:
      return kKgPerLb / 60;
    case Quantity::kHead:
      return kKjKgPerFoot;
    case Quantity::kPower:
      return kKwPerHp;
    case Quantity::kAbsTemp:
      return 5.0 / 9.0;
    case Quantity::kGasConstant:
      // ft.lbf/(lb.R) = 0.3048 x 9.80665 J/kg per 5/9 K.
      return kMetresPerFoot * kStandardGravity * 9.0 / 5.0;
    case Quantity::kDensity:
      return kKgPerLb / kCubicMetresPerCubicFoot;
    case Quantity::kVelocity:
      return kMetresPerFoot;
    default:
      return 1;
  }
}

}  // namespace

const char* KeySuffix(Quantity q, UnitSystem u) {
  const UnitPair p = UnitsOf(q);
  return u == UnitSystem::kSi ? p.siKey : p.usKey;
}

const char* UnitText(Quantity q, UnitSystem u) {
  const UnitPair p = UnitsOf(q);
  return u == UnitSystem::kSi ? p.siText : p.usText;
}

std::string KeyOf(const char* name, Quantity q, UnitSystem u) {
  const std::string suffix = KeySuffix(q, u);
  return suffix.empty() ? std::string(name) : std::string(name) + "_" + suffix;
}

double ToUnits(Quantity q, UnitSystem u, double us) {
  if (u == UnitSystem::kUs) return us;
  if (q == Quantity::kTemperature) return (us - 32) * 5 / 9;
  return us * Factor(q);
}

double FromUnits(Quantity q, UnitSystem u, double value) {
  if (u == UnitSystem::kUs) return value;
  if (q == Quantity::kTemperature) return value * 9 / 5 + 32;
  return value / Factor(q);
}

std::optional<StdFlowUnit> StdFlowUnitNamed(const std::string& name) {
  const std::string upper = UpperAscii(name);
  if (upper == "MMSCFD") return StdFlowUnit::kMmscfd;
  if (upper == "SM3/D") return StdFlowUnit::kSm3PerDay;
  if (upper == "SM3/D-ISO") return StdFlowUnit::kSm3PerDayIso;
  return std::nullopt;
}

const char* StdFlowUnitText(StdFlowUnit unit) {
  switch (unit) {
    case StdFlowUnit::kMmscfd:
      return "MMSCFD";
    case StdFlowUnit::kSm3PerDay:
      return "Sm3/d";
    case StdFlowUnit::kSm3PerDayIso:
      return "Sm3/d-ISO";
  }
  return "";
}

namespace {

constexpr double kMinutesPerDay = 1440;

// SCFM at the design's standard per unit of `unit`.
double ScfmPer(StdFlowUnit unit) {
  switch (unit) {
    case StdFlowUnit::kMmscfd:
      return 1e6 / kMinutesPerDay;
    case StdFlowUnit::kSm3PerDay:
      return 1 / (kMinutesPerDay * kCubicMetresPerCubicFoot);
    case StdFlowUnit::kSm3PerDayIso:
      // V x (p_iso / p_design) x (T_design / T_iso) at the design's standard.
      return (kIsoStdPressureKpa / kKpaPerPsi / kScfmStdPressure) * (kScfmStdTempR / kIsoStdTempR) /
             (kMinutesPerDay * kCubicMetresPerCubicFoot);
  }
  return 1;
}

}  // namespace

double ScfmOf(StdFlowUnit unit, double value) {
  return value * ScfmPer(unit);
}

double FromScfm(StdFlowUnit unit, double scfm) {
  return scfm / ScfmPer(unit);
}

}  // namespace velox
