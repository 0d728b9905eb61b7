// The design's formulas one at a time: each example of the header gives its figure, each fault
// is raised at the step the caller names, and the design as a whole raises at the addresses
// the error window shows.
#include <gtest/gtest.h>

#include <functional>

#include "calc/Design.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace design;
using testkit::ExpectRunTimeError;

// A place no step of the program uses, so that a formula raising at a place of its own (and
// not at the one it is given) shows.
constexpr FaultPlace kCaller = 4321;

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

class DesignFormulaExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(DesignFormulaExampleTest, GivesTheFigureOfTheHeader) {
  EXPECT_NEAR(GetParam().value(), GetParam().figure, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedDesign, DesignFormulaExampleTest,
    ::testing::Values(
        Example{"InletSpecificVolume",
                [] { return SpecificVolume(53.3494, 0.999437, 519.69, 14.69, kCaller); }, 13.0992,
                5e-5},
        Example{"MassFlowOfInletFlow", [] { return MassFlowOfInletFlow(10000, 13.0992, kCaller); },
                763.405, 5e-4},
        Example{"StandardFlowOfInletFlow",
                [] { return StandardFlowOfInletFlow(10000, 14.69, 519.69, 0.999437, kCaller); },
                10004.79, 5e-3},
        Example{"StandardFlowOfMassFlow",
                [] {
                  return StandardFlowOfMassFlow(763.404, 13.0992, 14.69, 519.69, 0.999437, kCaller);
                },
                10004.77, 5e-3},
        Example{"MassFlowOfStandardFlow",
                [] {
                  return MassFlowOfStandardFlow(10004.79, 14.69, 519.69, 0.999437, 13.0992,
                                                kCaller);
                },
                763.405, 5e-4},
        Example{"PolytropicExponentRatio", [] { return PolytropicExponentRatio(1.4, 74, kCaller); },
                0.386100, 5e-7},
        Example{"OverallPressureRatio", [] { return PressureRatio(100, 14.69, kCaller); }, 6.80735,
                5e-6},
        Example{"StageRatio", [] { return StageRatio(6.80735, 2, kCaller); }, 2.60909, 5e-6},
        Example{"DischargePressureWithAllowance",
                [] { return DischargePressure(14.69, 2.60909, 1.03, kCaller); }, 39.4774, 5e-5},
        Example{"DischargePressureOfTheLastStage",
                [] { return DischargePressure(38.3276, 2.60909, 1, kCaller); }, 100.000, 5e-4},
        Example{"NextSuctionPressure", [] { return NextSuctionPressure(39.4774); }, 38.3276, 5e-5},
        Example{"TemperatureRatio", [] { return TemperatureRatio(2.687366, 0.3861, kCaller); },
                1.464749, 5e-7},
        Example{"DischargeTemperature",
                [] { return DischargeTemperature(519.69, 1.464748, kCaller); }, 761.215, 5e-4},
        Example{"AverageCompressibility", [] { return AverageCompressibility(0.999437, 1.000276); },
                0.9998565, 5e-8},
        Example{"PolytropicHead",
                [] { return PolytropicHead(53.3494, 0.999857, 519.69, 0.3861, 1.464748, kCaller); },
                33367.9, 0.05},
        Example{"DischargeActualFlow", [] { return ActualFlow(7.14573, 763.404, kCaller); },
                5455.08, 5e-3},
        Example{"GasHorsepower", [] { return GasHorsepower(33368.0, 763.404, 74, kCaller); },
                1043.13, 5e-3},
        Example{"TwoStagesForTheWorkedRatio",
                [] { return double(AutomaticStageCount(14.69, 519.69, 6.80735, 0.3861)); }, 2, 0},
        Example{"OneStageBelowTheLimit",
                [] { return double(AutomaticStageCount(14.69, 519.69, 2.72, 0.3861)); }, 1, 0},
        Example{"TypedThree", [] { return double(TypedStageCount("3")); }, 3, 0},
        Example{"TypedNothingIsOne", [] { return double(TypedStageCount("")); }, 1, 0}),
    [](const ::testing::TestParamInfo<Example>& p) { return p.param.name; });

// The formulas chained as the design chains them give the design's own figures for the
// worked case, to the last bit: the design is these formulas and nothing else.
TEST(DesignFormulaTest, ChainedTheyGiveTheDesign) {
  CaseRecord rec = testkit::WorkedDesignCase();
  DesignCalc(rec);
  const double r = rec.mixGasConstant;
  const double m = PolytropicExponentRatio(rec.mixK, rec.polytropicEff, kCaller);
  const double vi =
      SpecificVolume(r, rec.stageSuctZ[1], rec.inletTempR, rec.inletPressure, kCaller);
  EXPECT_EQ(MassFlowOfInletFlow(rec.inletFlow, vi, kCaller), rec.flowLbMin);
  const double stageRatio =
      StageRatio(PressureRatio(rec.outletPressure, rec.inletPressure, kCaller), 2, kCaller);
  const double pd1 = DischargePressure(rec.inletPressure, stageRatio, 1.03, kCaller);
  EXPECT_EQ(pd1, rec.stageDischP[1]);
  EXPECT_EQ(NextSuctionPressure(pd1), rec.stageSuctP[2]);
  const double tau = TemperatureRatio(PressureRatio(pd1, rec.inletPressure, kCaller), m, kCaller);
  EXPECT_EQ(DischargeTemperature(rec.inletTempR, tau, kCaller), rec.stageDischTR[1]);
  const double head = PolytropicHead(r, rec.stageAvgZ[1], rec.inletTempR, m, tau, kCaller);
  EXPECT_EQ(head, rec.stageHead[1]);
  EXPECT_EQ(GasHorsepower(head, rec.flowLbMin, rec.polytropicEff, kCaller), rec.stageGasHP[1]);
}

// Faults are raised at the place the caller gives.
struct FormulaFault {
  const char* name;
  std::function<void()> call;
  int error;
};

void PrintTo(const FormulaFault& f, std::ostream* os) {
  *os << f.name;
}

class DesignFormulaFaultTest : public ::testing::TestWithParam<FormulaFault> {};

TEST_P(DesignFormulaFaultTest, RaisesAtTheCallersStep) {
  if (auto e = ExpectRunTimeError(GetParam().error, GetParam().call)) {
    EXPECT_EQ(e->place(), kCaller);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DesignFormulaFaultTest,
    ::testing::Values(
        FormulaFault{"HeadOfKOne", [] { PolytropicHead(53.3, 1, 519.69, 0, 1, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"ExponentRatioOfNoEfficiency",
                     [] { PolytropicExponentRatio(1.4, 0, kCaller); }, kErrDivisionByZero},
        FormulaFault{"SpecificVolumeAtNoPressure",
                     [] { SpecificVolume(53.3, 1, 519.69, 0, kCaller); }, kErrDivisionByZero},
        FormulaFault{"SpecificVolumeOverflows",
                     [] { SpecificVolume(1e308, 1, 519.69, 14.69, kCaller); }, kErrOverflow},
        FormulaFault{"MassFlowOfNoVolume", [] { MassFlowOfInletFlow(10000, 0, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"StandardFlowAtNoTemperature",
                     [] { StandardFlowOfInletFlow(10000, 14.69, 0, 1, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"StandardFlowOfMassFlowOverflows",
                     [] { StandardFlowOfMassFlow(1e308, 13.1, 14.69, 519.69, 1, kCaller); },
                     kErrOverflow},
        FormulaFault{"MassFlowOfStandardFlowAtNoPressure",
                     [] { MassFlowOfStandardFlow(10000, 0, 519.69, 1, 13.1, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"RatioOfNoSuctionPressure", [] { PressureRatio(100, 0, kCaller); },
                     kErrDivisionByZero},
        FormulaFault{"StageRatioOfANegativeRatio", [] { StageRatio(-2, 2, kCaller); },
                     kErrIllegalFunctionCall},
        FormulaFault{"DischargePressureOverflows",
                     [] { DischargePressure(1e308, 10, 1.03, kCaller); }, kErrOverflow},
        FormulaFault{"TemperatureRatioOverflows", [] { TemperatureRatio(1e308, 5, kCaller); },
                     kErrOverflow},
        FormulaFault{"DischargeTemperatureOverflows",
                     [] { DischargeTemperature(1e308, 10, kCaller); }, kErrOverflow},
        FormulaFault{"ActualFlowOverflows", [] { ActualFlow(1e200, 1e200, kCaller); },
                     kErrOverflow},
        FormulaFault{"PowerOfNoEfficiency", [] { GasHorsepower(33368, 763.4, 0, kCaller); },
                     kErrDivisionByZero}),
    [](const ::testing::TestParamInfo<FormulaFault>& p) { return p.param.name; });

// The design raises at the addresses the error window shows and users report ("error 6 at
// 6219"): they must not move when the code around them does.
struct DesignAddress {
  const char* name;
  void (*setUp)(CaseRecord&);
  int error;
  FaultPlace place;
};

void PrintTo(const DesignAddress& a, std::ostream* os) {
  *os << a.name;
}

class DesignFaultAddressTest : public ::testing::TestWithParam<DesignAddress> {};

TEST_P(DesignFaultAddressTest, RaisesAtItsAddress) {
  CaseRecord rec = testkit::WorkedDesignCase();
  GetParam().setUp(rec);
  if (auto e = ExpectRunTimeError(GetParam().error, [&] { DesignCalc(rec); })) {
    EXPECT_EQ(e->place(), GetParam().place);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DesignFaultAddressTest,
    ::testing::Values(DesignAddress{"GasConstantOverflowsTheInletVolume",
                                    [](CaseRecord& r) { r.mixGasConstant = 1e308; }, kErrOverflow,
                                    6201},
                      DesignAddress{"MassFlowOverflowsTheStandardFlow",
                                    [](CaseRecord& r) {
                                      r.flowUnits = "2";
                                      r.inletFlow = 1e308;
                                    },
                                    kErrOverflow, 6203},
                      DesignAddress{"StandardFlowOverflowsTheMassFlow",
                                    [](CaseRecord& r) {
                                      r.flowUnits = "3";
                                      r.mixGasConstant = 1e-300;
                                      r.inletFlow = 1e300;
                                    },
                                    kErrOverflow, 6204},
                      DesignAddress{"TinyGasConstantOverflowsTheMassFlow",
                                    [](CaseRecord& r) {
                                      r.mixGasConstant = 1e-300;
                                      r.inletFlow = 1e300;
                                    },
                                    kErrOverflow, 6206},
                      DesignAddress{"NoEfficiency", [](CaseRecord& r) { r.polytropicEff = 0; },
                                    kErrDivisionByZero, 6208},
                      DesignAddress{"OutletBelowZeroForTheStageRule",
                                    [](CaseRecord& r) { r.outletPressure = -100; },
                                    kErrIllegalFunctionCall, 6210},
                      DesignAddress{"SevenStagesNeeded",
                                    [](CaseRecord& r) {
                                      r.inletPressure = 14.7;
                                      r.outletPressure = 3000;
                                      r.mixK = 1.67;
                                    },
                                    kErrTooManyStages, 6211},
                      DesignAddress{"TypedSixStages", [](CaseRecord& r) { r.stageChoice = "6"; },
                                    kErrTooManyStages, 6214},
                      DesignAddress{"OutletBelowZeroForTwoTypedStages",
                                    [](CaseRecord& r) {
                                      r.outletPressure = -100;
                                      r.stageChoice = "2";
                                    },
                                    kErrIllegalFunctionCall, 6215},
                      DesignAddress{"DischargeTemperatureOverflows",
                                    [](CaseRecord& r) {
                                      r.outletPressure =
                                          1e6;  // m near 100 takes the ratio to the 100th
                                      r.polytropicEff = 1;
                                      r.mixK = 1e10;
                                      r.stageChoice = "1";
                                    },
                                    kErrOverflow, 6217},
                      // The least k above 1 and an efficiency no one types: an exponent ratio
                      // of almost nothing, a head past any number.
                      DesignAddress{"TinyExponentRatioOverflowsTheHead",
                                    [](CaseRecord& r) {
                                      r.mixK = 1 + 0x1p-52;
                                      r.polytropicEff = 1e300;
                                    },
                                    kErrOverflow, 6219},
                      DesignAddress{"KOfOneIsTheUsersInput", [](CaseRecord& r) { r.mixK = 1; },
                                    kErrInputOutOfRange, 6901}),
    [](const ::testing::TestParamInfo<DesignAddress>& p) { return p.param.name; });

}  // namespace
}  // namespace velox
