// The compressor design against the worked two-stage case and the stage rule.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/Compressibility.h"
#include "calc/Design.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace testkit;

CaseRecord WorkedCase() {
  return testkit::WorkedDesignCase();
}

// A record whose stage slots all hold a marker, to show which slots a run leaves alone.
constexpr double kMarker = -12345.5;
void MarkStageSlots(CaseRecord& rec) {
  for (auto* table :
       {&rec.stageSuctP, &rec.stageSuctTR, &rec.stageDischP, &rec.stageDischTR, &rec.stageSuctZ,
        &rec.stageDischZ, &rec.stageAvgZ, &rec.stageHead, &rec.stageGasHP}) {
    table->fill(kMarker);
  }
  rec.stageSuctACFM.fill(kMarker);
  rec.stageDischACFM.fill(kMarker);
  rec.stageCount = 4;
  rec.totalHead = kMarker;
  rec.totalGasHP = kMarker;
}

struct StageFigures {
  int stage;
  double suctP, dischP;        // psia, 3 decimals
  double dischTR;              // R, 1 decimal
  double suctZ, dischZ;        // 4 decimals, 0 when not given
  double avgZ;                 // 4 decimals
  double suctACFM, dischACFM;  // 1 decimal
  double head;                 // ft, whole
  double gasHP;                // 1 decimal
};

// Parameters print as their values in the test list (not as bytes with addresses).
void PrintTo(const StageFigures& f, std::ostream* os) { *os << "stage " << f.stage; }

class WorkedDesignTest : public ::testing::TestWithParam<StageFigures> {
 protected:
  void SetUp() override {
    rec_ = WorkedCase();
    MarkStageSlots(rec_);
    DesignCalc(rec_);
  }
  CaseRecord rec_;
};

TEST_P(WorkedDesignTest, StageMatchesFigures) {
  const StageFigures& f = GetParam();
  const int s = f.stage;
  EXPECT_NEAR(rec_.stageSuctP[s], f.suctP, 5e-4);
  EXPECT_NEAR(rec_.stageDischP[s], f.dischP, 5e-4);
  EXPECT_DOUBLE_EQ(rec_.stageSuctTR[s], 519.69);
  EXPECT_NEAR(rec_.stageDischTR[s], f.dischTR, 0.05);
  if (f.suctZ != 0) {
    EXPECT_NEAR(rec_.stageSuctZ[s], f.suctZ, 5e-5);
    EXPECT_NEAR(rec_.stageDischZ[s], f.dischZ, 5e-5);
  }
  EXPECT_NEAR(rec_.stageAvgZ[s], f.avgZ, 5e-5);
  EXPECT_NEAR(rec_.stageSuctACFM[s], f.suctACFM, 0.05);
  EXPECT_NEAR(rec_.stageDischACFM[s], f.dischACFM, 0.05);
  EXPECT_NEAR(rec_.stageHead[s], f.head, 0.5);
  EXPECT_NEAR(rec_.stageGasHP[s], f.gasHP, 0.05);
}

INSTANTIATE_TEST_SUITE_P(TwoStages, WorkedDesignTest,
                         ::testing::Values(StageFigures{1, 14.69, 39.477, 761.2, 0.9994, 1.0003,
                                                        0.99985, 10000.0, 5455.1, 33368, 1043.1},
                                           StageFigures{2, 38.328, 100.000, 752.6, 0, 0, 0.9996,
                                                        3829.3, 2129.9, 32166, 1005.6}));

TEST(DesignCalcTest, WorkedCaseTotalsAndUntouchedSlots) {
  CaseRecord rec = WorkedCase();
  MarkStageSlots(rec);
  DesignCalc(rec);
  EXPECT_EQ(rec.stageCount, 2);
  EXPECT_NEAR(rec.flowLbMin, 763.40, 5e-3);
  EXPECT_NEAR(rec.flowSCFM, 10004.8, 0.05);
  EXPECT_NEAR(rec.totalHead, 65534, 0.5);
  EXPECT_NEAR(rec.totalGasHP, 2048.7, 0.05);
  EXPECT_DOUBLE_EQ(rec.totalHead, rec.stageHead[1] + rec.stageHead[2]);
  // Equal stage ratio 2.6091; the 3 % allowance on stage 1 only.
  EXPECT_NEAR(rec.stageSuctP[2] / rec.stageSuctP[1], 2.6091, 5e-5);
  EXPECT_DOUBLE_EQ(rec.stageDischP[1], rec.stageSuctP[2] * 1.03);
  EXPECT_DOUBLE_EQ(rec.stageSuctACFM[1], rec.inletFlow);
  for (int s = 3; s <= 5; ++s) {
    EXPECT_EQ(rec.stageSuctP[s], kMarker) << s;
    EXPECT_EQ(rec.stageHead[s], kMarker) << s;
    EXPECT_EQ(rec.stageGasHP[s], kMarker) << s;
  }
  for (int s = 3; s <= 10; ++s) EXPECT_EQ(rec.stageDischACFM[s], kMarker) << s;
  EXPECT_EQ(rec.stageSuctP[0], kMarker);
}

TEST(DesignCalcTest, SecondRunGivesTheSameResult) {
  CaseRecord first = WorkedCase();
  DesignCalc(first);
  CaseRecord again = first;
  DesignCalc(again);
  EXPECT_EQ(again.totalGasHP, first.totalGasHP);
  EXPECT_EQ(again.stageDischZ, first.stageDischZ);
}

// The worked case's flow given in LBS/MIN or in SCFM gives the same mass flow, standard flow
// and stage results as in ICFM.
struct UnitsCase {
  const char* units;
  double CaseRecord::*reference;  // result of the ICFM run that becomes the inlet flow
};

void PrintTo(const UnitsCase& c, std::ostream* os) { *os << "flow units " << c.units; }

class DesignUnitsTest : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(DesignUnitsTest, SameFlowInEveryUnit) {
  CaseRecord icfm = WorkedCase();
  DesignCalc(icfm);
  CaseRecord rec = WorkedCase();
  rec.flowUnits = GetParam().units;
  rec.inletFlow = icfm.*GetParam().reference;
  DesignCalc(rec);
  EXPECT_NEAR(rec.flowLbMin, 763.40, 5e-3);
  EXPECT_NEAR(rec.flowSCFM, 10004.8, 0.05);
  EXPECT_NEAR(rec.stageSuctACFM[1], 10000.0, 1e-8);
  EXPECT_NEAR(rec.totalGasHP, icfm.totalGasHP, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Units, DesignUnitsTest,
                         ::testing::Values(UnitsCase{"2", &CaseRecord::flowLbMin},
                                           UnitsCase{"3", &CaseRecord::flowSCFM}));

// A typed stage count: the count is taken as typed, a count that is not a number is 1.
// Stages 1 to n - 1 compress by r * 1.03 and the last by r, r = (100 / 14.69)^(1/n).
struct ChoiceCase {
  const char* name;
  const char* choice;
  int stages;
  double dischTR1;  // stage 1 discharge temperature, R, 1 decimal
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class DesignStageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DesignStageChoiceTest, TakesTheTypedCount) {
  CaseRecord rec = WorkedCase();
  rec.stageChoice = GetParam().choice;
  DesignCalc(rec);
  const int n = GetParam().stages;
  ASSERT_EQ(rec.stageCount, n);
  EXPECT_NEAR(rec.stageDischP[n], 100, 1e-9);
  EXPECT_NEAR(rec.stageDischTR[1], GetParam().dischTR1, 0.05);
  const auto ratio = [&](int s) { return rec.stageDischP[s] / rec.stageSuctP[s]; };
  double product = 1;
  for (int s = 1; s <= n; ++s) {
    product *= ratio(s);
    if (s < n) {
      EXPECT_NEAR(ratio(s), ratio(n) * 1.03, 1e-12) << s;
    }
  }
  // The whole compression plus one 3 % allowance for each stage but the last.
  EXPECT_NEAR(product, (100 / 14.69) * std::pow(1.03, n - 1), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, DesignStageChoiceTest,
    // 1089.8 R in one stage is why the automatic rule takes two.
    ::testing::Values(ChoiceCase{"One", "1", 1, 1089.8}, ChoiceCase{"Three", "3", 3, 672.8},
                      ChoiceCase{"Four", "4", 4, 632.6}, ChoiceCase{"Zero", "0", 1, 1089.8},
                      ChoiceCase{"Empty", "", 1, 1089.8}, ChoiceCase{"LowerCaseA", "a", 1, 1089.8}),
    [](const ::testing::TestParamInfo<ChoiceCase>& p) { return p.param.name; });

// m = (k - 1) / (k * eff / 100) = 1 with k = 2 and 50 %, so the single-stage trial
// temperature is exactly Ts * 2 for a pressure ratio of 2.
struct BoundaryCase {
  const char* name;
  double inletTempR;
  int stages;
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class DesignStageRuleTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(DesignStageRuleTest, StopsBelowTheLimit) {
  CaseRecord rec = WorkedCase();
  rec.mixK = 2;
  rec.polytropicEff = 50;
  rec.inletPressure = 10;
  rec.outletPressure = 20;
  rec.inletTempR = GetParam().inletTempR;
  rec.interstageTempR = GetParam().inletTempR;
  DesignCalc(rec);
  EXPECT_EQ(rec.stageCount, GetParam().stages);
}

INSTANTIATE_TEST_SUITE_P(Limit, DesignStageRuleTest,
                         ::testing::Values(BoundaryCase{"TrialExactly840AddsAStage", 420, 2},
                                           BoundaryCase{"Trial839_99Stops", 419.995, 1},
                                           BoundaryCase{"WellBelowStops", 300, 1}),
                         [](const ::testing::TestParamInfo<BoundaryCase>& p) {
                           return p.param.name;
                         });

TEST(DesignCalcTest, OutletBelowInletGivesNegativeHeadWithoutError) {
  CaseRecord rec = WorkedCase();
  rec.outletPressure = 10;
  DesignCalc(rec);
  EXPECT_EQ(rec.stageCount, 1);
  EXPECT_LT(rec.stageDischTR[1], rec.stageSuctTR[1]);
  EXPECT_LT(rec.stageHead[1], 0);
  EXPECT_LT(rec.stageGasHP[1], 0);
  EXPECT_GT(rec.stageDischACFM[1], rec.stageSuctACFM[1]);
  EXPECT_EQ(rec.totalGasHP, rec.stageGasHP[1]);
}

// Faults: the error type, where it is raised, and what is left as it was.
struct FaultCase {
  const char* name;
  void (*setUp)(CaseRecord&);
  int error;
  std::uint32_t placeFrom;  // places of the raising calculation
  int stageCountAfter;      // 4 = not yet written
  bool inletWritten;        // flowLbMin and stageSuctP(1) written before the error
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class DesignFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DesignFaultTest, RaisesAndAbandons) {
  CaseRecord rec = WorkedCase();
  MarkStageSlots(rec);
  rec.flowLbMin = 0;
  GetParam().setUp(rec);
  if (auto e = ExpectRunTimeError(GetParam().error, [&] { DesignCalc(rec); })) {
    EXPECT_GE(e->place(), GetParam().placeFrom);
    EXPECT_LT(e->place(), GetParam().placeFrom + 100);
  }
  EXPECT_EQ(rec.stageCount, GetParam().stageCountAfter);
  EXPECT_EQ(rec.totalHead, kMarker);  // totals are never reached
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(rec.stageHead[s], kMarker) << s;
  if (GetParam().inletWritten) {
    EXPECT_EQ(rec.stageSuctP[1], rec.inletPressure);
    EXPECT_GT(rec.flowLbMin, 0);
  } else {
    EXPECT_EQ(rec.stageSuctP[1], kMarker);
    EXPECT_EQ(rec.flowLbMin, 0);
  }
  if (GetParam().stageCountAfter == 4) {  // no count, so no stage pressure beyond the inlet
    EXPECT_EQ(rec.stageDischP[1], kMarker);
    for (int s = 2; s <= 5; ++s) EXPECT_EQ(rec.stageSuctP[s], kMarker) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DesignFaultTest,
    ::testing::Values(FaultCase{"KOfOneIsRefusedBeforeAnythingIsWritten",
                                [](CaseRecord& r) { r.mixK = 1; }, kErrInputOutOfRange,
                                kPlaceInputMixK, 4, false},
                      FaultCase{"CriticalPressureZero",
                                [](CaseRecord& r) { r.mixCritPressure = 0; }, kErrDivisionByZero,
                                kPlaceCompressibility, 4, false},
                      FaultCase{"SevenStagesNeeded",
                                [](CaseRecord& r) {
                                  r.inletPressure = 14.7;
                                  r.outletPressure = 3000;
                                  r.mixK = 1.67;
                                },
                                kErrTooManyStages, kPlaceDesign, 4, true},
                      FaultCase{"LimitCannotBeMet",
                                [](CaseRecord& r) {
                                  // Any count leaves at least 835 * 1.03^0.3861 = 844.6 R.
                                  r.inletTempR = 835;
                                  r.interstageTempR = 835;
                                  r.outletPressure = 15;
                                },
                                kErrTooManyStages, kPlaceDesign, 4, true},
                      FaultCase{"TypedSixStages", [](CaseRecord& r) { r.stageChoice = "6"; },
                                kErrTooManyStages, kPlaceDesign, 4, true}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return p.param.name; });

}  // namespace
}  // namespace velox
