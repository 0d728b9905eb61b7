// The map of a case's performance curve: its lines and their heads against the worked
// conversion, the points in order of flow, the map's conditions, and the curves refused by
// the point at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/Performance.h"
#include "engine/MapFile.h"
#include "engine/MapFromCase.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

constexpr double kFt = 0.3048 * 9.80665;  // J/kg per foot of head
constexpr double kCfm = 0.028316846592 / 60;

// The worked performance case with its three points, converted to `actualSpeed`.
CaseRecord Converted(double actualSpeed, std::vector<std::pair<double, double>> points = {
                                             {10000, 40}, {12000, 38}, {14000, 35}}) {
  CaseRecord rec = testkit::SameColumnsCase();
  rec.actualSpeed = actualSpeed;
  for (std::size_t i = 0; i < points.size(); ++i) {
    rec.designCurve[i + 1][CaseRecord::kCurveFlow] = points[i].first;
    rec.designCurve[i + 1][CaseRecord::kCurvePressure] = points[i].second;
  }
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  return rec;
}

struct LineCase {
  const char* name;
  double actualSpeed;
  std::vector<double> speeds;
  std::vector<std::vector<double>> heads;  // [ft], the worked conversion's, to 0.1 ft
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MapFromCaseLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MapFromCaseLines, HeadsAreTheConversions) {
  const LineCase& c = GetParam();
  const MapFile m = MapFromCase(Converted(c.actualSpeed), 78);
  ASSERT_EQ(m.data.lines.size(), c.speeds.size());
  for (std::size_t l = 0; l < c.speeds.size(); ++l) {
    const SpeedLine& line = m.data.lines[l];
    EXPECT_EQ(line.speed, c.speeds[l]);
    ASSERT_EQ(line.points.size(), 3u);
    const double flows[] = {10000, 12000, 14000};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(line.points[i].flow / kCfm, flows[i], 1e-9);
      EXPECT_NEAR(line.points[i].head / kFt, c.heads[l][i], 0.05) << "line " << l << " point " << i;
      EXPECT_EQ(line.points[i].eff, 0.78);
    }
  }
  // The design column's conditions in the map's units.
  const MapConditions& k = m.data.conditions;
  EXPECT_NEAR(k.P, 14.69 * 6.894757293168361, 1e-9);
  EXPECT_NEAR(k.T, (60 + 459.67) / 1.8, 1e-9);
  EXPECT_EQ(k.molarMass, 17.34);
  EXPECT_EQ(k.Z, 1);
  EXPECT_EQ(k.k, 1.31);
  EXPECT_TRUE(m.gas.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Worked, MapFromCaseLines,
    ::testing::Values(LineCase{"OneSpeed", 6000, {6000}, {{54348.7, 51140.7, 46101.9}}},
                      LineCase{"TwoSpeeds",
                               6600,
                               {6000, 6600},
                               {{54348.7, 51140.7, 46101.9}, {65761.9, 61880.3, 55783.3}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MapFromCase, PointsAreTakenInOrderOfFlow) {
  const MapFile m = MapFromCase(Converted(6600, {{14000, 35}, {10000, 40}, {12000, 38}}), 80);
  for (const SpeedLine& line : m.data.lines) {
    ASSERT_EQ(line.points.size(), 3u);
    EXPECT_LT(line.points[0].flow, line.points[1].flow);
    EXPECT_LT(line.points[1].flow, line.points[2].flow);
    EXPECT_GT(line.points[0].head, line.points[2].head);
  }
  const MapFile same = MapFromCase(Converted(6600), 80);
  for (std::size_t l = 0; l < 2; ++l) {
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(m.data.lines[l].points[i].head, same.data.lines[l].points[i].head);
    }
  }
}

struct Refusal {
  const char* name;
  std::function<CaseRecord()> rec;
  double eff;
  const char* where;
  const char* words;  // a part of the message
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class MapFromCaseRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(MapFromCaseRefusals, NamesThePlace) {
  const Refusal& c = GetParam();
  try {
    MapFromCase(c.rec(), c.eff);
    FAIL() << "not refused";
  } catch (const MapFileError& e) {
    EXPECT_EQ(e.where, c.where);
    EXPECT_NE(e.message().find(c.words), std::string::npos) << e.message();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, MapFromCaseRefusals,
    ::testing::Values(
        Refusal{"EfficiencyZero", [] { return Converted(6000); }, 0, "efficiency", "above 0"},
        Refusal{"EfficiencyAbove100", [] { return Converted(6000); }, 100.01, "efficiency", "at most 100"},
        Refusal{"EfficiencyNaN", [] { return Converted(6000); }, std::nan(""), "efficiency", "above 0"},
        Refusal{"OnePoint", [] { return Converted(6000, {{10000, 40}}); }, 78, "", "at least two points"},
        Refusal{"NoCurve", [] { return Converted(6000, {}); }, 78, "", "at least two points"},
        // A discharge pressure below the inlet pressure is a head below zero.
        Refusal{"PressureBelowInlet", [] { return Converted(6000, {{10000, 40}, {12000, 10}}); }, 78, "point 2",
                "the head must be above 0"},
        Refusal{"FlowZero", [] { return Converted(6000, {{10000, 40}, {0, 38}}); }, 78, "point 2",
                "the flow must be above 0"},
        Refusal{"SameFlow", [] { return Converted(6600, {{12000, 40}, {10000, 39}, {12000, 38}}); }, 78,
                "point 3", "the flow of point 1"},
        Refusal{"NoDesignSpeed",
                [] {
                  CaseRecord r = Converted(6000);
                  r.designSpeed = r.actualSpeed = 0;
                  return r;
                },
                78, "", "speed"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velox
