#pragma once
// The SI factors of the US units from the units' definitions, worked out in a type wider
// than double: what the conversions of the outputs and inputs are checked against.
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/UnitSystem.h"

namespace velox::testkit {

static_assert(std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits,
              "the factors of the definitions are worked out in a wider type than double");

// The definitions, in the wider type.
inline constexpr long double kFoot = 0.3048L;                  // m
inline constexpr long double kPound = 0.45359237L;             // kg
inline constexpr long double kGravity = 9.80665L;              // m/s2
inline constexpr long double kInch = 0.0254L;                  // m
inline constexpr long double kPoundForce = kPound * kGravity;  // N

// The SI value of one US unit of each quantity that converts by a factor.
inline long double DefinedFactor(Quantity q) {
  switch (q) {
    case Quantity::kPressure:
    case Quantity::kGauge:
      return kPoundForce / (kInch * kInch) / 1000;  // psi in kPa
    case Quantity::kInletFlow:
    case Quantity::kActualFlow:
    case Quantity::kStdFlow:
      return kFoot * kFoot * kFoot * 60;  // ft3/min in m3/h
    case Quantity::kMassFlow:
      return kPound / 60;  // lb/min in kg/s
    case Quantity::kHead:
      return kFoot * kPoundForce / kPound / 1000;  // ft.lbf/lb in kJ/kg
    case Quantity::kPower:
      return 550 * kFoot * kPoundForce / 1000;  // hp in kW
    case Quantity::kAbsTemp:
      return 5.0L / 9.0L;  // R in K
    case Quantity::kGasConstant:
      return kFoot * kPoundForce / kPound * 9 / 5;  // ft.lbf/(lb.R) in J/(kg.K)
    default:
      return 1;  // counts, percent, rpm
  }
}

// The Celsius temperature of a Fahrenheit one, from 32 F = 0 C and 180 F = 100 C.
inline long double DefinedCelsius(long double fahrenheit) {
  return (fahrenheit - 32) * 5 / 9;
}

// How many doubles lie between a and b (0: the same double).
inline std::uint64_t UlpsApart(double a, double b) {
  auto ordered = [](double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? static_cast<std::uint64_t>(-d) : static_cast<std::uint64_t>(d);
}

}  // namespace velox::testkit
