// A specific heat ratio k at or below 1 is the user's input out of range, refused before a
// calculation writes anything, whichever routine and column it is in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "calc/Design.h"
#include "calc/Performance.h"
#include "calc/TestPoints.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace testkit;

// Three curve points on the worked conditions; the test curve holds two test points.
CaseRecord CurvesCase() {
  CaseRecord rec = SameColumnsCase();
  const double points[3][2] = {{10000, 40}, {12000, 38}, {14000, 35}};
  for (int i = 1; i <= 3; ++i) {
    rec.designCurve[i][CaseRecord::kCurveFlow] = points[i - 1][0];
    rec.designCurve[i][CaseRecord::kCurvePressure] = points[i - 1][1];
  }
  rec.testCurve[1][CaseRecord::kTestFlow] = 1000;
  rec.testCurve[1][CaseRecord::kTestPressure] = 20;
  rec.testCurve[2][CaseRecord::kTestFlow] = 1200;
  rec.testCurve[2][CaseRecord::kTestPressure] = 18;
  return rec;
}

struct Routine {
  const char* name;
  double CaseRecord::*k;
  FaultPlace place;
  const char* named;  // how the detail names the input
  CaseRecord (*start)();
  void (*run)(CaseRecord&);
};

const Routine kRoutines[] = {
    {"design", &CaseRecord::mixK, kPlaceInputMixK, "the gas's specific heat ratio k",
     WorkedDesignCase, DesignCalc},
    {"performance, design k", &CaseRecord::designK, kPlaceInputDesignK,
     "the design conditions' k", CurvesCase,
     [](CaseRecord& r) { PerformanceCalc(r, Column::kDesign, Column::kActual); }},
    {"performance, actual k", &CaseRecord::actualK, kPlaceInputActualK,
     "the actual (test) conditions' k", CurvesCase,
     [](CaseRecord& r) { PerformanceCalc(r, Column::kDesign, Column::kActual); }},
    {"test points, test k", &CaseRecord::actualK, kPlaceInputActualK,
     "the actual (test) conditions' k", CurvesCase, ConvertTestPoints},
};

TEST(SpecificHeatRatioTest, AtOrBelowOneIsAnInputOutOfRangeAndNothingIsWritten) {
  const struct {
    double k;
    const char* shown;
  } values[] = {
      {1, "1"},
      {0.9, "0.9"},
      {0, "0"},
      {-1.4, "-1.4"},
      {std::nan(""), "nan"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const Routine& r : kRoutines) {
    for (const auto& v : values) {
      SCOPED_TRACE(std::string(r.name) + ", k = " + v.shown);
      CaseRecord rec = r.start();
      rec.*r.k = v.k;
      const CaseRecord before = rec;
      if (auto e = ExpectRunTimeError(kErrInputOutOfRange, [&] { r.run(rec); })) {
        EXPECT_EQ(e->place(), r.place);
        EXPECT_EQ(e->detail(), std::string(r.named) + " is " + v.shown + "; k must be above 1");
        EXPECT_TRUE(IsInputError(*e));
        EXPECT_FALSE(IsProgramFault(*e));
      }
      EXPECT_EQ(rec.stageCount, before.stageCount);
      EXPECT_EQ(rec.flowLbMin, before.flowLbMin);
      EXPECT_EQ(rec.curvePointCount, before.curvePointCount);
      EXPECT_EQ(rec.designCurve, before.designCurve);
    }
  }
}

// Just above 1 the calculations go on: a discharge warmer than the suction, a curve converted.
TEST(SpecificHeatRatioTest, JustAboveOneIsTaken) {
  CaseRecord design = WorkedDesignCase();
  design.mixK = 1.01;
  DesignCalc(design);
  EXPECT_GT(design.stageDischTR[1], design.stageSuctTR[1]);
  for (const Routine& r : kRoutines) {
    SCOPED_TRACE(r.name);
    CaseRecord rec = r.start();
    rec.*r.k = 1.01;
    EXPECT_NO_THROW(r.run(rec));
  }
}

}  // namespace
}  // namespace velox
