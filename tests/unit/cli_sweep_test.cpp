// The sweep grid: axes parsed from NAME=FROM:TO:STEP, the points they give, and the
// usage errors of axes the process screen could not take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Sweep.h"

namespace velox::cli {
namespace {

struct AxisCase {
  const char* vary;
  const char* input;
  std::vector<double> values;  // every value of the axis
};

class SweepAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(SweepAxisTest, GivesItsValues) {
  const AxisCase& c = GetParam();
  const SweepAxis axis = ParseSweepAxis(c.vary);
  EXPECT_STREQ(axis.input->name, c.input);
  ASSERT_EQ(axis.count, static_cast<std::int64_t>(c.values.size()));
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_DOUBLE_EQ(axis.Value(static_cast<std::int64_t>(i)), c.values[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, SweepAxisTest,
    ::testing::Values(
        AxisCase{"outletPressure=100:300:50", "outletPressure", {100, 150, 200, 250, 300}},
        // A step that does not divide the range stops before `to`.
        AxisCase{"outletPressure=100:950:300", "outletPressure", {100, 400, 700}},
        AxisCase{"inletTempF=60:60:10", "inletTempF", {60}},
        AxisCase{"inletTempF=60:60:0", "inletTempF", {60}},
        AxisCase{"polytropicEff=80:70:-5", "polytropicEff", {80, 75, 70}},
        // Decimal steps reach `to` although 0.1 has no exact double.
        AxisCase{"inletPressure=14:15:0.1",
                 "inletPressure",
                 {14, 14.1, 14.2, 14.3, 14.4, 14.5, 14.6, 14.7, 14.8, 14.9, 15}},
        AxisCase{"inletFlow=5000:999999.99:500000", "inletFlow", {5000, 505000}},
        AxisCase{"interstageTempF=1E2:2E2:5E1", "interstageTempF", {100, 150, 200}}));

TEST(SweepAxisTest, ThousandValuesOverTheRange) {
  const SweepAxis a = ParseSweepAxis("outletPressure=100:1099:1");
  EXPECT_EQ(a.count, 1000);
  EXPECT_EQ(a.Value(999), 1099);
}

class SweepAxisErrorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SweepAxisErrorTest, IsAUsageError) {
  EXPECT_THROW(ParseSweepAxis(GetParam()), UsageError) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Errors, SweepAxisErrorTest,
                         ::testing::Values("outletPressure", "outletPressure=100:200",
                                           "outletPressure=100:200:50:5", "outletpressure=1:2:1",
                                           "inletTempR=500:600:10", "stageCount=1:4:1",
                                           "outletPressure=100:200:0", "outletPressure=200:100:5",
                                           "outletPressure=100:200:-5", "outletPressure=-5:100:5",
                                           "outletPressure=100:10000:100",
                                           "inletFlow=1:1000000:1000", "outletPressure=a:b:c",
                                           "outletPressure=100:200:1e999", "=1:2:1",
                                           "outletPressure=100:200:1e-9"));

TEST(SweepColumns, NamesCarryTheUnits) {
  auto named = [](const char* vary, const char* units) {
    return SweepColumnName(*ParseSweepAxis(vary).input, units);
  };
  EXPECT_EQ(named("outletPressure=1:2:1", "1"), "outletPressure_psia");
  EXPECT_EQ(named("inletTempF=1:2:1", "1"), "inletTemp_F");
  EXPECT_EQ(named("interstageTempF=1:2:1", "1"), "interstageTemp_F");
  EXPECT_EQ(named("polytropicEff=1:2:1", "1"), "polytropicEff_percent");
  EXPECT_EQ(named("inletFlow=1:2:1", "1"), "inletFlow_ICFM");
  EXPECT_EQ(named("inletFlow=1:2:1", "2"), "inletFlow_lb_min");
  EXPECT_EQ(named("inletFlow=1:2:1", "3"), "inletFlow_SCFM");
}

}  // namespace
}  // namespace velox::cli
