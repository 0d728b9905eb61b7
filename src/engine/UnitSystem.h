#pragma once
// The units the command line prints its results in: US (the units the program computes in)
// or SI. Each number field names its quantity; the quantity gives the unit in the field's
// key and the conversion of its value. The conversions use exact constants.
#include <optional>
#include <string>

namespace velox {

enum class UnitSystem { kUs, kSi };

// "us" or "si" (any letter case); nullopt for anything else.
std::optional<UnitSystem> UnitSystemNamed(const std::string& name);
// "US" or "SI", as the outputs name it.
const char* UnitSystemName(UnitSystem u);

// What a number measures. US units first, then SI.
enum class Quantity {
  kNone,         // counts, ratios, compressibilities, molecular weights
  kPercent,      // percent / percent
  kPressure,     // psia / kPa absolute
  kGauge,        // psig / kPa gauge
  kTemperature,  // F / C
  kAbsTemp,      // R / K
  kInletFlow,    // ICFM / m3/h, an actual volume flow at the inlet
  kActualFlow,   // ACFM / m3/h
  kStdFlow,      // SCFM / Sm3/h, both at the design's standard: 14.7 psia, 520 R (101.353 kPa,
                 // 288.89 K), which is not the ISO 13443 standard (StdFlowUnit)
  kMassFlow,     // lb/min / kg/s
  kHead,         // ft (ft.lbf/lb) / kJ/kg
  kPower,        // hp / kW
  kSpeed,        // rpm / rpm
  kGasConstant,  // ft.lbf/(lb.R) / J/(kg.K)
  kDensity,      // lb/ft3 / kg/m3
  kVelocity,     // ft/s / m/s
};

// The suffix of a key ("psia", "kPa", "lb_min", "kg_s"); empty for kNone.
const char* KeySuffix(Quantity q, UnitSystem u);
// The unit as a person reads it ("psia", "kPa", "lb/min", "m3/h", "Sm3/h").
const char* UnitText(Quantity q, UnitSystem u);
// `name` with "_" and the suffix, or `name` alone for kNone.
std::string KeyOf(const char* name, Quantity q, UnitSystem u);

// A value in US units in the units `u`, and back.
double ToUnits(Quantity q, UnitSystem u, double us);
double FromUnits(Quantity q, UnitSystem u, double value);

// The standard flows a front end may give the inlet flow in, beside the case's flow units.
// Each is converted to SCFM at the design's standard (14.7 psia, 520 R), the standard of the
// program's SCFM:
//   kMmscfd       millions of standard cubic feet a day at that standard: 1 MMSCFD is
//                 10^6 / 1440 = 694.44 SCFM;
//   kSm3PerDay    standard cubic metres a day at that standard: 1 Sm3/d is
//                 1 / (1440 x 0.028316846592) = 0.024524 SCFM;
//   kSm3PerDayIso standard cubic metres a day at the ISO 13443 standard, 15 C and 101.325
//                 kPa, brought to the design's standard as an ideal gas: 1 Sm3/d (ISO) is
//                 1.002287 Sm3/d at the design's standard (0.23 % more).
enum class StdFlowUnit { kMmscfd, kSm3PerDay, kSm3PerDayIso };
// "MMSCFD", "Sm3/d", "Sm3/d-ISO": the names the front ends take (in any letter case).
std::optional<StdFlowUnit> StdFlowUnitNamed(const std::string& name);
const char* StdFlowUnitText(StdFlowUnit unit);
// A flow in `unit` in SCFM at the design's standard, and back.
double ScfmOf(StdFlowUnit unit, double value);
double FromScfm(StdFlowUnit unit, double scfm);

// The exact constants.
inline constexpr double kKpaPerPsi = 6.894757293168361;
inline constexpr double kKgPerLb = 0.45359237;
inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kKwPerHp = 0.74569987158227;
inline constexpr double kCubicMetresPerCubicFoot = 0.028316846592;
inline constexpr double kStandardGravity = 9.80665;  // m/s2: 1 lbf = 1 lb x g
// A head or a specific energy in J/kg as ft (ft.lbf/lb).
inline constexpr double kFeetPerJKg = 1 / (kMetresPerFoot * kStandardGravity);
// The ISO 13443 standard: 15 C (288.15 K, 518.67 R) and 101.325 kPa.
inline constexpr double kIsoStdTempR = 518.67;
inline constexpr double kIsoStdPressureKpa = 101.325;
// The standard atmosphere in psia, for gauge pressures.
inline constexpr double kGaugeBasePsia = 14.69;

}  // namespace velox
