// The similarity limits of a Type 2 test (ASME PTC 10-1997 Table 3.2, Figures 3.3 and 3.5)
// and the verdicts drawn from them. The figures' limits are the piecewise curves printed on
// them for centrifugal compressors:
//   Fig. 3.3, Mm,test - Mm,sp:  below 0.214  -Mm,sp .. 0.286 - 0.25 Mm,sp
//                               0.214-0.86   0.266 Mm,sp - 0.271 .. 0.286 - 0.25 Mm,sp
//                               from 0.86    -0.042 .. +0.070
//   Fig. 3.5, Rem,test/Rem,sp:  X = (Rem,sp / 1e7)^0.3; upper 100^X up to 1e7, then 100;
//                               lower 0.01^X up to 1e6, then 0.1; nothing below 9e4.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/Ptc10.h"

namespace velox::ptc10 {
namespace {

struct FigureCase {
  double specified;
  double lower;
  double upper;
};

// Values read off the figures' formulas by hand at their ends and between the breaks.
TEST(Ptc10LimitsTest, MachDepartureFollowsFigure33) {
  const FigureCase cases[] = {
      {0.0, 0.0, 0.286},          // a test at any Mach number up to 0.286 will do
      {0.1, -0.1, 0.261},         // 0.286 - 0.025
      {0.2, -0.2, 0.236},         // still the first piece: not 0.0532 - 0.271
      {0.5, -0.138, 0.161},       // 0.133 - 0.271; 0.286 - 0.125
      {0.86, -0.042, 0.070},      // the level part begins
      {1.3, -0.042, 0.070},
  };
  for (const FigureCase& c : cases) {
    const Limits l = MachDepartureLimits(c.specified);
    EXPECT_NEAR(l.lower, c.lower, 1e-3) << "Mm,sp " << c.specified;
    EXPECT_NEAR(l.upper, c.upper, 1e-3) << "Mm,sp " << c.specified;
    EXPECT_TRUE(l.inFigure);
  }
}

// The figure's curves are unbroken: each piece meets the next at the break (to the
// rounding of the printed coefficients), so a wrong coefficient shows as a step.
TEST(Ptc10LimitsTest, FigureLimitsMeetAtTheirBreaks) {
  for (const double at : {0.214, 0.86}) {
    const Limits below = MachDepartureLimits(at - 1e-9);
    const Limits above = MachDepartureLimits(at);
    EXPECT_NEAR(below.lower, above.lower, 5e-4) << "Mach break " << at;
    EXPECT_NEAR(below.upper, above.upper, 2e-3) << "Mach break " << at;
  }
  for (const double at : {1e6, 1e7}) {
    const Limits below = ReynoldsRatioLimits(at * (1 - 1e-12));
    const Limits above = ReynoldsRatioLimits(at);
    EXPECT_NEAR(below.lower / above.lower, 1, 0.01) << "Reynolds break " << at;
    EXPECT_NEAR(below.upper / above.upper, 1, 0.01) << "Reynolds break " << at;
  }
}

TEST(Ptc10LimitsTest, ReynoldsRatioFollowsFigure35) {
  // At 9e4: X = 0.009^0.3 = 0.24337, 100^X = 10^0.48674 = 3.067, 0.01^X = 0.3260.
  // At 3e5: X = 0.03^0.3 = 0.34925, 100^X = 10^0.69850 = 4.995, 0.01^X = 0.2002.
  // At 3e6: X = 0.3^0.3 = 0.69685, 100^X = 10^1.39369 = 24.76, lower on its level 0.1.
  const FigureCase cases[] = {
      {9e4, 0.3260, 3.067}, {3e5, 0.2002, 4.995}, {3e6, 0.1, 24.76},
      {1e7, 0.1, 100},      {1e9, 0.1, 100},
  };
  for (const FigureCase& c : cases) {
    const Limits l = ReynoldsRatioLimits(c.specified);
    EXPECT_TRUE(l.inFigure) << c.specified;
    EXPECT_NEAR(l.lower / c.lower, 1, 5e-4) << "Rem,sp " << c.specified;
    EXPECT_NEAR(l.upper / c.upper, 1, 5e-4) << "Rem,sp " << c.specified;
  }
  EXPECT_FALSE(ReynoldsRatioLimits(8.9e4).inFigure);
  EXPECT_FALSE(ReynoldsRatioLimits(0).inFigure);
}

// One specified operation and tests that differ from it in one group each.
Operation Specified() {
  Operation op;
  op.volumeRatio = 2.0;
  op.flowCoefficient = 0.05;
  op.machNumber = 0.5;   // departures allowed: -0.138 .. +0.161
  op.reynoldsNumber = 3e5;  // ratios allowed: 0.2002 .. 4.995
  return op;
}

struct VerdictCase {
  std::string name;
  void (*change)(Operation&);
  const Check Similarity::*check;
  Verdict verdict;
};

TEST(Ptc10LimitsTest, EachGroupPassesWithinItsLimitAndFailsBeyond) {
  const VerdictCase cases[] = {
      {"volume ratio 95.5 %", [](Operation& o) { o.volumeRatio = 1.91; },
       &Similarity::volumeRatio, Verdict::kPass},
      {"volume ratio 94.5 %", [](Operation& o) { o.volumeRatio = 1.89; },
       &Similarity::volumeRatio, Verdict::kFail},
      {"volume ratio 104.5 %", [](Operation& o) { o.volumeRatio = 2.09; },
       &Similarity::volumeRatio, Verdict::kPass},
      {"volume ratio 105.5 %", [](Operation& o) { o.volumeRatio = 2.11; },
       &Similarity::volumeRatio, Verdict::kFail},
      // 96-104 %: tighter than the volume ratio's band.
      {"flow coefficient 96.4 %", [](Operation& o) { o.flowCoefficient = 0.0482; },
       &Similarity::flowCoefficient, Verdict::kPass},
      {"flow coefficient 95.6 %", [](Operation& o) { o.flowCoefficient = 0.0478; },
       &Similarity::flowCoefficient, Verdict::kFail},
      {"flow coefficient 103.6 %", [](Operation& o) { o.flowCoefficient = 0.0518; },
       &Similarity::flowCoefficient, Verdict::kPass},
      {"flow coefficient 104.4 %", [](Operation& o) { o.flowCoefficient = 0.0522; },
       &Similarity::flowCoefficient, Verdict::kFail},
      {"Mach 0.13 below", [](Operation& o) { o.machNumber = 0.37; }, &Similarity::machNumber,
       Verdict::kPass},
      {"Mach 0.15 below", [](Operation& o) { o.machNumber = 0.35; }, &Similarity::machNumber,
       Verdict::kFail},
      {"Mach 0.15 above", [](Operation& o) { o.machNumber = 0.65; }, &Similarity::machNumber,
       Verdict::kPass},
      {"Mach 0.17 above", [](Operation& o) { o.machNumber = 0.67; }, &Similarity::machNumber,
       Verdict::kFail},
      {"Reynolds 0.21 of", [](Operation& o) { o.reynoldsNumber = 6.3e4; },
       &Similarity::reynoldsNumber, Verdict::kPass},
      {"Reynolds 0.19 of", [](Operation& o) { o.reynoldsNumber = 5.7e4; },
       &Similarity::reynoldsNumber, Verdict::kFail},
      {"Reynolds 4.9 times", [](Operation& o) { o.reynoldsNumber = 1.47e6; },
       &Similarity::reynoldsNumber, Verdict::kPass},
      {"Reynolds 5.1 times", [](Operation& o) { o.reynoldsNumber = 1.53e6; },
       &Similarity::reynoldsNumber, Verdict::kFail},
      {"no test Reynolds number", [](Operation& o) { o.reynoldsNumber = 0; },
       &Similarity::reynoldsNumber, Verdict::kNotAsked},
  };
  for (const VerdictCase& c : cases) {
    Operation test = Specified();
    c.change(test);
    const Similarity s = JudgeSimilarity(test, Specified());
    EXPECT_EQ(VerdictName((s.*c.check).verdict), std::string(VerdictName(c.verdict))) << c.name;
    // The other groups are those of the specified operation and pass (or are not asked).
    const bool others = c.verdict == Verdict::kPass || c.verdict == Verdict::kNotAsked;
    EXPECT_EQ(s.Passes(), others) << c.name;
  }
}

TEST(Ptc10LimitsTest, ChecksCarryTheirMeasureAndLimits) {
  Operation test = Specified();
  test.machNumber = 0.42;
  test.reynoldsNumber = 1.5e5;
  const Similarity s = JudgeSimilarity(test, Specified());
  EXPECT_NEAR(s.machNumber.measure, -0.08, 1e-12);  // a departure, not a ratio
  EXPECT_NEAR(s.machNumber.limits.lower, -0.138, 1e-3);
  EXPECT_NEAR(s.reynoldsNumber.measure, 0.5, 1e-12);
  EXPECT_NEAR(s.reynoldsNumber.limits.upper, 4.995, 1e-3);
  EXPECT_NEAR(s.volumeRatio.measure, 1, 1e-12);
}

// A specified Reynolds number below the figure's range gives no limit, and the test is not
// said to pass on it.
TEST(Ptc10LimitsTest, SpecifiedReynoldsNumberBelowTheFigureIsNotPassed) {
  Operation specified = Specified();
  specified.reynoldsNumber = 5e4;
  const Similarity s = JudgeSimilarity(specified, specified);
  EXPECT_EQ(s.reynoldsNumber.verdict, Verdict::kOutsideFigure);
  EXPECT_FALSE(s.Passes());
  EXPECT_STREQ(VerdictName(s.reynoldsNumber.verdict), "outside the figure");
}

}  // namespace
}  // namespace velox::ptc10
