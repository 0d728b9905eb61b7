// Off-design conversion of a manufacturer's curve, and the conversion of field test points.
#include <gtest/gtest.h>

#include "calc/Performance.h"
#include "calc/TestConvert.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace testkit;

constexpr double kMarker = -777.25;

// Design column of the worked example, the actual column equal to it, three curve points
// (10000, 40), (12000, 38), (14000, 35) and a marker in every other cell.
CaseRecord CurveCase() {
  CaseRecord rec = SameColumnsCase();
  for (auto& point : rec.designCurve) point.fill(kMarker);
  for (int i = 4; i <= 10; ++i) rec.designCurve[i][1] = rec.designCurve[i][2] = 0;
  const double points[3][2] = {{10000, 40}, {12000, 38}, {14000, 35}};
  for (int i = 1; i <= 3; ++i) {
    rec.designCurve[i][1] = points[i - 1][0];
    rec.designCurve[i][2] = points[i - 1][1];
  }
  return rec;
}

struct PointFigures {
  int point;
  double pressure;  // column 3, psia, 3 decimals
  double headFrom;  // column 4, ft, 1 decimal; 0 = not written
  double headTo;    // column 5
};

struct ConversionCase {
  const char* name;
  void (*setUp)(CaseRecord&);
  std::vector<PointFigures> points;
};

// Parameters print as their values in the test list (not as bytes with addresses).
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class PerformanceCalcTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PerformanceCalcTest, MatchesWorkedFigures) {
  CaseRecord rec = CurveCase();
  GetParam().setUp(rec);
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  EXPECT_EQ(rec.curvePointCount, 3);
  for (const PointFigures& f : GetParam().points) {
    const auto& row = rec.designCurve[f.point];
    EXPECT_NEAR(row[3], f.pressure, 5e-4) << f.point;
    if (f.headFrom == 0) {
      EXPECT_EQ(row[4], kMarker) << f.point;
      EXPECT_EQ(row[5], kMarker) << f.point;
    } else {
      EXPECT_NEAR(row[4], f.headFrom, 0.05) << f.point;
      EXPECT_NEAR(row[5], f.headTo, 0.05) << f.point;
    }
  }
  // Flows and the from-side pressures are read only; points above the count are untouched.
  EXPECT_EQ(rec.designCurve[2][1], 12000);
  EXPECT_EQ(rec.designCurve[2][2], 38);
  EXPECT_EQ(rec.designCurve[4][3], kMarker);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PerformanceCalcTest,
    ::testing::Values(ConversionCase{"EqualColumns",
                                     [](CaseRecord&) {},
                                     {{1, 40, 0, 0}, {2, 38, 0, 0}, {3, 35, 0, 0}}},
                      ConversionCase{"NewConditionsEqualSpeed",
                                     [](CaseRecord& r) {
                                       r.actualInletP = 12;
                                       r.actualInletTF = 90;
                                       r.actualMolWeight = 19;
                                       r.actualK = 1.28;
                                       r.actualAvgZ = 0.98;
                                     },
                                     {{1, 34.716, 0, 0}, {2, 32.873, 0, 0}, {3, 30.121, 0, 0}}},
                      ConversionCase{"SpeedChange",
                                     [](CaseRecord& r) { r.actualSpeed = 6600; },
                                     {{1, 47.707, 54348.7, 65761.9},
                                      {2, 44.980, 51140.7, 61880.3},
                                      {3, 40.918, 46101.9, 55783.3}}}),
    [](const ::testing::TestParamInfo<ConversionCase>& p) { return p.param.name; });

TEST(PerformanceCalcTest, EqualColumnsReproduceThePressures) {
  CaseRecord rec = CurveCase();
  rec.designInletP = rec.actualInletP = 12;
  rec.designK = rec.actualK = 1.28;
  PerformanceCalc(rec, Column::kActual, Column::kActual);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(rec.designCurve[i][3], rec.designCurve[i][2], 1e-12);
}

// Converting to the actual column and the result back from it gives the curve again, so the
// two directions read the columns they name.
TEST(PerformanceCalcTest, ConversionBackFromTheActualColumn) {
  CaseRecord rec = CurveCase();
  rec.actualInletP = 12;
  rec.actualInletTF = 90;
  rec.actualMolWeight = 19;
  rec.actualK = 1.28;
  rec.actualAvgZ = 0.98;
  rec.actualSpeed = 6600;
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  CaseRecord back = rec;
  for (int i = 1; i <= 3; ++i) back.designCurve[i][2] = rec.designCurve[i][3];
  PerformanceCalc(back, Column::kActual, Column::kDesign);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(back.designCurve[i][3], rec.designCurve[i][2], 1e-9);
  EXPECT_NEAR(back.designCurve[1][5], rec.designCurve[1][4], 1e-6);
}

// The count is 10 minus the empty points wherever they are: an empty point between filled
// ones is converted (to 0), a filled point beyond the count is not.
TEST(PerformanceCalcTest, CountsEmptyPointsAnywhere) {
  CaseRecord rec = CurveCase();
  rec.designCurve[2][1] = rec.designCurve[2][2] = 0;  // gap at point 2
  rec.designCurve[4][1] = 16000;                      // flow only, so not empty
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  EXPECT_EQ(rec.curvePointCount, 3);
  EXPECT_EQ(rec.designCurve[2][3], 0);
  EXPECT_NEAR(rec.designCurve[3][3], 35, 1e-12);
  EXPECT_EQ(rec.designCurve[4][3], kMarker);
}

TEST(PerformanceCalcTest, ZeroDischargePressureGivesZeroAtEqualSpeed) {
  CaseRecord rec = CurveCase();
  rec.designCurve[3][2] = 0;
  rec.actualInletP = 12;
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  EXPECT_EQ(rec.designCurve[3][3], 0);
  EXPECT_GT(rec.designCurve[2][3], 0);
}

struct FaultCase {
  const char* name;
  void (*setUp)(CaseRecord&);
  int error;
  FaultPlace place;   // the address the error window shows
  int pointsWritten;  // points whose column 3 was written before the fault
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PerformanceFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PerformanceFaultTest, RaisesWhereItHappens) {
  CaseRecord rec = CurveCase();
  GetParam().setUp(rec);
  if (auto e = ExpectRunTimeError(
          GetParam().error, [&] { PerformanceCalc(rec, Column::kDesign, Column::kActual); })) {
    EXPECT_EQ(e->place(), GetParam().place);
  }
  for (int i = GetParam().pointsWritten + 1; i <= 3; ++i) {
    EXPECT_EQ(rec.designCurve[i][3], kMarker) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PerformanceFaultTest,
    ::testing::Values(
        FaultCase{"AbsoluteZeroTemperature", [](CaseRecord& r) { r.actualInletTF = -460; },
                  kErrDivisionByZero, 6302, 0},
        FaultCase{"ZeroDesignSpeed", [](CaseRecord& r) { r.designSpeed = 0; }, kErrDivisionByZero,
                  6308, 3},
        // Point 3 with no discharge pressure at a speed change: its head is negative, the
        // base of the discharge pressure below zero.
        FaultCase{"NegativeBaseAtSpeedChange",
                  [](CaseRecord& r) {
                    r.designCurve[3][2] = 0;
                    r.actualSpeed = 6600;
                  },
                  kErrIllegalFunctionCall, kPlaceInputCurvePoint, 3},
        // A discharge pressure far below the inlet pressure with the to-side needing more head.
        FaultCase{"NegativeBaseAtEqualSpeed",
                  [](CaseRecord& r) {
                    r.designCurve[2][2] = 0.01;
                    r.actualMolWeight = 30;
                  },
                  kErrIllegalFunctionCall, 6305, 1}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return p.param.name; });

// A point with a flow but no discharge pressure at another speed: the fault of step 3's power
// (type 5 at its place), its detail naming the point, whichever point it is.
TEST(PerformanceCalcTest, APointWithAFlowButNoPressureAtAnotherSpeedIsNamed) {
  for (int point = 1; point <= 3; ++point) {
    SCOPED_TRACE(point);
    CaseRecord rec = CurveCase();
    rec.actualSpeed = 6600;
    rec.designCurve[point][2] = 0;
    if (auto e = ExpectRunTimeError(kErrIllegalFunctionCall,
                                    [&] { PerformanceCalc(rec, Column::kDesign, Column::kActual); })) {
      EXPECT_EQ(e->place(), kPlaceInputCurvePoint);
      EXPECT_EQ(e->detail(),
                "point " + std::to_string(point) + " has a flow but no discharge pressure");
    }
  }
}

// Test conversion.
CaseRecord TestCase() {
  CaseRecord rec = CurveCase();
  rec.actualInletP = 10;
  rec.actualInletTF = 100;
  rec.actualAvgZ = 0.98;
  return rec;
}

TEST(TestConvertTest, ConvertsToInletFlowAndAbsolutePressure) {
  CaseRecord rec = TestCase();
  rec.testCurve[1] = {0, 1000, 25};
  rec.testCurve[2] = {0, 1200, 0};
  TestConvert(rec);
  EXPECT_EQ(rec.curvePointCount, 2);
  EXPECT_NEAR(rec.designCurve[1][1], 1550.36, 5e-3);
  EXPECT_NEAR(rec.designCurve[1][2], 39.69, 1e-12);
  EXPECT_NEAR(rec.designCurve[2][1], 1.2 * 1550.36, 6e-3);
  EXPECT_NEAR(rec.designCurve[2][2], 14.69, 1e-12);  // 0 psig
}

TEST(TestConvertTest, ConvertVolumeFlowWorkedValue) {
  EXPECT_NEAR(ConvertVolumeFlow(1000, 60, 100, 14.69, 10, 0.98), 1550.36, 5e-3);
  EXPECT_NEAR(ConvertVolumeFlow(1550.36, 100, 60, 10, 14.69, 1 / 0.98), 1000, 5e-3);
}

// At the standard conditions with equal columns the test flow is kept and the design-case
// pressure is the gauge pressure + 14.69.
TEST(TestConvertTest, StandardConditionsKeepTheFlow) {
  CaseRecord rec = CurveCase();
  const double flows[] = {800, 1000, 1300};
  const double gauges[] = {30, 26.5, 20};
  for (int i = 1; i <= 3; ++i) rec.testCurve[i] = {0, flows[i - 1], gauges[i - 1]};
  TestConvert(rec);
  PerformanceCalc(rec, Column::kActual, Column::kDesign);
  ASSERT_EQ(rec.curvePointCount, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(rec.designCurve[i][1], flows[i - 1], 1e-9);
    EXPECT_NEAR(rec.designCurve[i][3], gauges[i - 1] + 14.69, 1e-9);
  }
}

TEST(TestConvertTest, RowsAboveTheCountAndOtherColumnsUntouched) {
  CaseRecord rec = TestCase();
  for (int i = 1; i <= 4; ++i) rec.testCurve[i] = {0, 1000.0 * i, 10.0 * i};
  TestConvert(rec);
  EXPECT_EQ(rec.curvePointCount, 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(rec.designCurve[i][2], 10.0 * i + 14.69, 1e-12) << i;
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(rec.designCurve[i][c], kMarker) << i << "," << c;
  }
  for (int i = 5; i <= 10; ++i) {
    EXPECT_EQ(rec.designCurve[i][3], kMarker) << i;
    EXPECT_EQ(rec.designCurve[i][1], 0) << i;  // as CurveCase left them
  }
}

TEST(TestConvertTest, ZeroTestPressureIsADivisionByZero) {
  CaseRecord rec = TestCase();
  rec.actualInletP = 0;
  rec.testCurve[1] = {0, 1000, 25};
  if (auto e = ExpectRunTimeError(kErrDivisionByZero, [&] { TestConvert(rec); })) {
    EXPECT_EQ(e->place(), 6401u);
  }
  EXPECT_EQ(rec.designCurve[1][1], 10000);
}

}  // namespace
}  // namespace velox
