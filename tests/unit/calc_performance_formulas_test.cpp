// The off-design conversion's formulas one at a time: each example of the header gives its
// figure and each fault is raised at the step the caller names.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "calc/Performance.h"
#include "calc/TestConvert.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace performance;
using testkit::ExpectRunTimeError;

// A place no step of the program uses, so that a formula raising at a place of its own (and
// not at the one it is given) shows.
constexpr FaultPlace kCaller = 4321;

const Conditions kDesign{14.69, 60, 17.34, 1.31, 1, 6000};
const Conditions kActual{12, 90, 19, 1.28, 0.98, 6000};

// The examples of the header, figures to the digits given there (the tolerance is half a unit
// of the last one).
struct Example {
  const char* name;
  std::function<double()> value;
  double figure, tolerance;
};

void PrintTo(const Example& e, std::ostream* os) {
  *os << e.name;
}

class PerformanceFormulaExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(PerformanceFormulaExampleTest, GivesTheFigureOfTheHeader) {
  EXPECT_NEAR(GetParam().value(), GetParam().figure, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedConversion, PerformanceFormulaExampleTest,
    ::testing::Values(
        Example{"DesignExponentRatio", [] { return ExponentRatio(1.31, kCaller); }, 0.307326, 5e-7},
        Example{"ActualExponentRatio", [] { return ExponentRatio(1.28, kCaller); }, 0.284091, 5e-7},
        Example{"RatioRise", [] { return RatioRise(40, 14.69, 0.307326, kCaller); }, 0.360500,
                5e-7},
        Example{"HeadFactor", [] { return HeadFactor(kDesign, kActual, kCaller); }, 0.977185, 5e-7},
        Example{"HeadFactorOfEqualColumns", [] { return HeadFactor(kDesign, kDesign, kCaller); }, 1,
                1e-15},
        Example{"PressureExponent", [] { return PressureExponent(1.28, kCaller); }, 3.52000, 5e-6},
        Example{"EqualHeadPressure",
                [] { return EqualHeadPressure(12, 0.977185, 0.360500, 3.52, kCaller); }, 34.716,
                5e-4},
        Example{"PointHead", [] { return PointHead(kDesign, 0.307326, 40, kCaller); }, 54348.6,
                0.05},
        Example{"FanLawHead", [] { return FanLawHead(6600, 6000, 54348.65, kCaller); }, 65761.87,
                5e-3},
        Example{"RatioPowerOfHead",
                [] { return RatioPowerOfHead(kDesign, 65761.87, 0.307326, kCaller); }, 1.436205,
                5e-7},
        Example{"PressureOfRatioPower",
                [] { return PressureOfRatioPower(14.69, 1.436205, 0.307326, kCaller); }, 47.707,
                5e-4},
        Example{"TestFlowAtTheTestInlet",
                [] { return ConvertVolumeFlow(1000, 60, 100, 14.69, 10, 0.98); }, 1550.36, 5e-3},
        Example{"TestPressureMadeAbsolute", [] { return AbsolutePressure(0); }, 14.69, 0}),
    [](const ::testing::TestParamInfo<Example>& p) { return p.param.name; });

// Faults are raised at the place the caller gives.
struct FormulaFault {
  const char* name;
  std::function<void()> call;
  int error;
};

void PrintTo(const FormulaFault& f, std::ostream* os) {
  *os << f.name;
}

class PerformanceFormulaFaultTest : public ::testing::TestWithParam<FormulaFault> {};

TEST_P(PerformanceFormulaFaultTest, RaisesAtTheCallersStep) {
  if (auto e = ExpectRunTimeError(GetParam().error, GetParam().call)) {
    EXPECT_EQ(e->place(), kCaller);
  }
}

Conditions With(Conditions c, double Conditions::*field, double value) {
  c.*field = value;
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PerformanceFormulaFaultTest,
    ::testing::Values(
        FormulaFault{"ExponentRatioOfNoK", [] { ExponentRatio(0, kCaller); }, kErrDivisionByZero},
        FormulaFault{"RiseBelowAZeroInletPressure", [] { RatioRise(40, 0, 0.3, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"RiseOfANegativeRatio", [] { RatioRise(-40, 14.69, 0.3, kCaller); },
                     kErrIllegalFunctionCall},
        FormulaFault{"HeadFactorOfKOne",
                     [] { HeadFactor(With(kDesign, &Conditions::k, 1), kActual, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"HeadFactorAtAbsoluteZero",
                     [] { HeadFactor(kDesign, With(kActual, &Conditions::t, -460), kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"PressureExponentOfKOne", [] { PressureExponent(1, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"EqualHeadPressureBelowZero",
                     [] { EqualHeadPressure(12, 2, -0.9, 3.52, kCaller); },
                     kErrIllegalFunctionCall},
        FormulaFault{"HeadOfNoMolecularWeight",
                     [] { PointHead(With(kDesign, &Conditions::mw, 0), 0.3, 40, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"FanLawOfNoSpeed", [] { FanLawHead(6600, 0, 54348.65, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{
            "RatioPowerOfNoCompressibility",
            [] { RatioPowerOfHead(With(kDesign, &Conditions::z, 0), 65761.87, 0.3, kCaller); },
            kErrDivisionByZero},
        FormulaFault{"PressureOfNoExponentRatio",
                     [] { PressureOfRatioPower(14.69, 1.4, 0, kCaller); }, kErrDivisionByZero},
        FormulaFault{"PressureOfANegativeRatioPower",
                     [] { PressureOfRatioPower(14.69, -0.5, 0.3, kCaller); },
                     kErrIllegalFunctionCall}),
    [](const ::testing::TestParamInfo<FormulaFault>& p) { return p.param.name; });

// The test conversion's own steps: the addresses the error window shows.
TEST(TestConvertFormulaTest, RaisesAtItsSteps) {
  if (auto e = ExpectRunTimeError(kErrDivisionByZero,
                                  [] { ConvertVolumeFlow(1000, -460, 100, 14.69, 10, 0.98); })) {
    EXPECT_EQ(e->place(), 6402u);
  }
  if (auto e = ExpectRunTimeError(
          kErrOverflow, [] { AbsolutePressure(std::numeric_limits<double>::infinity()); })) {
    EXPECT_EQ(e->place(), 6403u);
  }
}

}  // namespace
}  // namespace velox
