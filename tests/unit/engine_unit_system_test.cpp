// The SI units of the outputs and inputs: each quantity converted by the factor its units'
// definitions give (a foot is 0.3048 m, a pound 0.45359237 kg, a pound-force a pound under
// 9.80665 m/s2, an inch 0.0254 m, a horsepower 550 ft.lbf/s, a rankine 5/9 kelvin, a
// Fahrenheit degree 5/9 Celsius degree from 32 F = 0 C), and every value back to what it
// was.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/UnitSystem.h"
#include "support/UnitDefinitions.h"

namespace velox {
namespace {

using namespace testkit;

const Quantity kQuantities[] = {Quantity::kNone,      Quantity::kPercent,     Quantity::kPressure,
                                Quantity::kGauge,     Quantity::kTemperature, Quantity::kAbsTemp,
                                Quantity::kInletFlow, Quantity::kActualFlow,  Quantity::kStdFlow,
                                Quantity::kMassFlow,  Quantity::kHead,        Quantity::kPower,
                                Quantity::kSpeed,     Quantity::kGasConstant};

std::string Named(Quantity q) {
  return std::string(UnitText(q, UnitSystem::kUs)) + " -> " + UnitText(q, UnitSystem::kSi);
}

// The spacing of doubles at `x`.
double Ulp(double x) {
  x = std::abs(x);
  return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
}

// Values from the fields of the screens and well beyond them, both signs.
std::vector<double> SpreadOfValues() {
  std::vector<double> v = {0, 1, 14.69, 14.7, 60, 519.69, 100, 9999.99, 999999.99, 1e-300, 1e300};
  std::uint64_t s = 0x9e3779b97f4a7c15u;
  for (int i = 0; i < 20000; ++i) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    const double mantissa = static_cast<double>(s >> 11) / 9007199254740992.0;
    const int exponent = static_cast<int>((s >> 3) % 41) - 20;
    v.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
  }
  return v;
}

// Every factor is the one the definitions give: the converted value is the US value times
// the defined factor, rounded, within the one rounding of the stored factor. The stored
// horsepower factor, 0.74569987158227, is the defined 0.7456998715822702 cut at 14 digits,
// 2 ulp under the double nearest it.
TEST(UnitConversion, EveryQuantityByTheFactorOfItsDefinitions) {
  for (const Quantity q : kQuantities) {
    if (q == Quantity::kTemperature) continue;
    const std::uint64_t ulps = q == Quantity::kPower ? 2 : 1;
    for (const double us : {1.0, 14.69, 519.69, 10000.0, 0.001, 99999.99, 0.0}) {
      const double want = static_cast<double>(us * DefinedFactor(q));
      EXPECT_LE(UlpsApart(ToUnits(q, UnitSystem::kSi, us), want), ulps)
          << Named(q) << " of " << us << ": " << ToUnits(q, UnitSystem::kSi, us) << " not " << want;
    }
  }
}

// Fahrenheit to Celsius from the fixed points: 32 F is 0 C, 212 F is 100 C, -40 is -40 in
// both; a rankine is 5/9 kelvin from absolute zero, so 491.67 R is 273.15 K.
TEST(UnitConversion, TemperaturesFromTheirFixedPoints) {
  struct Point {
    Quantity q;
    double us, si;
  };
  for (const Point& p :
       {Point{Quantity::kTemperature, 32, 0}, Point{Quantity::kTemperature, 212, 100},
        Point{Quantity::kTemperature, -40, -40}, Point{Quantity::kTemperature, 59, 15},
        Point{Quantity::kTemperature, -459.67, -273.15}, Point{Quantity::kAbsTemp, 491.67, 273.15},
        Point{Quantity::kAbsTemp, 518.67, 288.15}, Point{Quantity::kAbsTemp, 0, 0}}) {
    EXPECT_LE(UlpsApart(ToUnits(p.q, UnitSystem::kSi, p.us), p.si), 2u)
        << Named(p.q) << " of " << p.us << ": " << ToUnits(p.q, UnitSystem::kSi, p.us);
    EXPECT_LE(UlpsApart(FromUnits(p.q, UnitSystem::kSi, p.si), p.us), 2u)
        << Named(p.q) << " back from " << p.si << ": " << FromUnits(p.q, UnitSystem::kSi, p.si);
  }
  for (const double f : {1.0, 60.0, 100.0, 519.69, 1e6}) {
    const double want = static_cast<double>(DefinedCelsius(f));
    EXPECT_LE(UlpsApart(ToUnits(Quantity::kTemperature, UnitSystem::kSi, f), want), 2u) << f;
  }
}

// There and back: US values are never touched; an SI value converted by a factor comes back
// within 1 ulp (two roundings); a temperature, whose offset of 32 F is added and taken away
// beside five roundings, within 3 ulp of |F| + 32.
TEST(UnitConversion, EveryQuantityComesBackFromSi) {
  const std::vector<double> values = SpreadOfValues();
  for (const Quantity q : kQuantities) {
    for (const double v : values) {
      ASSERT_EQ(UlpsApart(ToUnits(q, UnitSystem::kUs, v), v), 0u) << Named(q) << " " << v;
      ASSERT_EQ(UlpsApart(FromUnits(q, UnitSystem::kUs, v), v), 0u) << Named(q) << " " << v;
      const double back = FromUnits(q, UnitSystem::kSi, ToUnits(q, UnitSystem::kSi, v));
      if (q == Quantity::kTemperature) {
        ASSERT_LE(std::abs(back - v), 3 * Ulp(std::abs(v) + 32)) << Named(q) << " " << v;
      } else {
        ASSERT_LE(UlpsApart(back, v), 1u) << Named(q) << " " << v << " came back as " << back;
      }
    }
  }
}

}  // namespace
}  // namespace velox
