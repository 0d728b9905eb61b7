// The results of a case as the outputs read them: values typed on a screen read back as
// typed, dates as ISO dates.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Results.h"
#include "support/ResultCases.h"

namespace velox {
namespace {

using testkit::SpeedChange;
using testkit::WorkedDesign;

std::uint64_t Bits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

// A value typed on a screen reads back as typed: the case file holds a typed F as
// R = F + 459.69, which gives the F back only to rounding; the stage's suction temperature
// is that same typed value; a gauge pressure made absolute is the sum as typed.
TEST(CliTypedValues, ReadBackAsTyped) {
  struct Typed {
    double inletF, interstageF;
  };
  for (const Typed t : {Typed{80, 95.5}, Typed{60, 60}, Typed{100.01, 33.33}, Typed{-40, 0.07}}) {
    CaseRecord rec = WorkedDesign();
    // As the case file gives them back.
    rec.inletTempF = (t.inletF + 459.69) - 459.69;
    rec.interstageTempF = (t.interstageF + 459.69) - 459.69;
    rec.stageCount = 2;
    const DesignResult r = DesignResultOf(rec);
    EXPECT_EQ(Bits(*r.inputs[1].value), Bits(t.inletF)) << t.inletF;
    EXPECT_EQ(Bits(*r.inputs[4].value), Bits(t.interstageF)) << t.interstageF;
    EXPECT_EQ(Bits(r.stages[0].suctionTemp_F), Bits(t.inletF));
    EXPECT_EQ(Bits(r.stages[1].suctionTemp_F), Bits(t.interstageF));
  }
  CaseRecord rec = SpeedChange();
  rec.curvePointCount = 2;
  rec.testCurve[1][2] = 980.31;
  rec.testCurve[2][2] = 0.1;
  const CurveResult r = TestResultOf(rec);
  auto absolute = [](const CurvePoint& p) {
    for (const NumberField& f : p.values) {
      if (f.quantity == Quantity::kPressure && std::string_view(f.name) == "testPressure")
        return *f.value;
    }
    ADD_FAILURE() << "no absolute test pressure";
    return 0.0;
  };
  EXPECT_EQ(Bits(absolute(r.points[0])), Bits(995.0));
  EXPECT_EQ(Bits(absolute(r.points[1])), Bits(14.79));
}

TEST(CliDates, IsoFromMonthDayYear) {
  EXPECT_EQ(IsoDate("03-15-1990"), "1990-03-15");
  EXPECT_EQ(IsoDate("12/31/2026"), "2026-12-31");
  EXPECT_EQ(IsoDate("02-29-2000"), "2000-02-29");
  for (const char* no : {"", "02-29-1900", "13-01-1990", "00-10-1990", "03-32-1990", "3-15-1990",
                         "03-15/1990", "1990-03-15", "MARCH 1990"}) {
    EXPECT_EQ(IsoDate(no), "") << no;
  }
}

}  // namespace
}  // namespace velox
