// Reading a compressor map: the shape-preserving cubic along a line, the checks of a map,
// the fan-law coefficients between and beyond the lines, the surge and stonewall lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/Map.h"
#include "calc/MonotoneCubic.h"
#include "calc_map_support.h"

namespace velox {
namespace {

using testkit::BaseLine;
using testkit::FanLawImage;
using testkit::kBaseSpeed;
using testkit::SimilarMap;

struct CurveCase {
  const char* name;
  std::vector<double> x;
  std::vector<double> y;
};
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class MonotoneCubicTest : public ::testing::TestWithParam<CurveCase> {};

// Through the knots; between two knots never outside their values; rising or falling with
// the data wherever the data rise or fall on both sides.
TEST_P(MonotoneCubicTest, KeepsTheShapeOfTheData) {
  const CurveCase& c = GetParam();
  const std::size_t n = c.x.size();
  std::vector<double> d(n);
  MonotoneSlopes(c.x.data(), c.y.data(), n, d.data());
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_DOUBLE_EQ(MonotoneAt(c.x.data(), c.y.data(), d.data(), n, c.x[i]), c.y[i]) << i;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double lo = std::min(c.y[i], c.y[i + 1]);
    const double hi = std::max(c.y[i], c.y[i + 1]);
    const double dir = c.y[i + 1] - c.y[i];
    double prev = c.y[i];
    for (int k = 1; k <= 200; ++k) {
      const double v = c.x[i] + (c.x[i + 1] - c.x[i]) * k / 200.0;
      const double y = MonotoneAt(c.x.data(), c.y.data(), d.data(), n, v);
      EXPECT_GE(y, lo - 1e-9 * std::fabs(hi)) << "interval " << i << " at " << v;
      EXPECT_LE(y, hi + 1e-9 * std::fabs(hi)) << "interval " << i << " at " << v;
      if (dir < 0) {
        EXPECT_LE(y, prev + 1e-9 * std::fabs(hi)) << "interval " << i << " at " << v;
      } else if (dir > 0) {
        EXPECT_GE(y, prev - 1e-9 * std::fabs(hi)) << "interval " << i << " at " << v;
      }
      prev = y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, MonotoneCubicTest,
    ::testing::Values(
        // A head curve that falls gently, then steeply towards stonewall: a natural spline
        // bulges above the flat part.
        CurveCase{"FallingHeadWithKnee",
                  {2, 2.5, 3, 3.5, 4, 4.5},
                  {62000, 61900, 61800, 61000, 47000, 20000}},
        // A step: flat, a jump, flat.
        CurveCase{"Step", {0, 1, 2, 3, 4, 5}, {1, 1, 1, 2, 2, 2}},
        // An efficiency peak between unevenly spaced points.
        CurveCase{"EfficiencyPeak", {1.0, 1.1, 2.5, 2.6, 4.0}, {0.70, 0.80, 0.82, 0.81, 0.60}},
        CurveCase{"TwoPoints", {1, 3}, {5, 2}},
        CurveCase{"RisingUnevenly", {0, 0.1, 0.2, 3, 3.1}, {0, 5, 5.1, 5.2, 9}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Straight-line data give the straight line, between and at the ends.
TEST(MonotoneCubic, ReproducesStraightLines) {
  const std::vector<double> x = {0, 0.5, 2, 2.2, 5};
  std::vector<double> y;
  for (double v : x) y.push_back(3 - 2 * v);
  std::vector<double> d(x.size());
  MonotoneSlopes(x.data(), y.data(), x.size(), d.data());
  for (double v = 0; v <= 5; v += 0.125) {
    EXPECT_NEAR(MonotoneAt(x.data(), y.data(), d.data(), x.size(), v), 3 - 2 * v, 1e-12) << v;
  }
}

struct FaultCase {
  const char* name;
  void (*spoil)(MapData&);
  const char* fault;  // part of the sentence CheckMap gives
};
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class MapCheckTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MapCheckTest, NamesTheFault) {
  MapData m = SimilarMap();
  GetParam().spoil(m);
  const std::vector<std::string> faults = CheckMap(m);
  ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
  EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
  try {
    CompressorMap map(m);
    ADD_FAILURE() << "a faulty map was prepared";
  } catch (const MapError& e) {
    EXPECT_NE(e.what.find(GetParam().fault), std::string::npos) << e.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MapCheckTest,
    ::testing::Values(
        FaultCase{"NoLine", [](MapData& m) { m.lines.clear(); }, "the map has no speed line"},
        FaultCase{"OnePoint", [](MapData& m) { m.lines[1].points.resize(1); },
                  "speed line 2 (7000 rpm): a line needs at least two points, it has 1"},
        FaultCase{"FlowsNotRising",
                  [](MapData& m) { m.lines[0].points[3].flow = m.lines[0].points[2].flow; },
                  "speed line 1 (9000 rpm), point 4: the flow 2.7 m3/s must be above the "
                  "previous point's 2.7 m3/s"},
        FaultCase{"ZeroFlow", [](MapData& m) { m.lines[0].points[0].flow = 0; },
                  "point 1: the flow must be above 0"},
        FaultCase{"ZeroHead", [](MapData& m) { m.lines[2].points[5].head = 0; },
                  "speed line 3 (10500 rpm), point 6: the head must be above 0"},
        FaultCase{"EfficiencyZero", [](MapData& m) { m.lines[0].points[0].eff = 0; },
                  "the efficiency 0 must be above 0 and at most 1"},
        FaultCase{"EfficiencyAboveOne", [](MapData& m) { m.lines[0].points[1].eff = 1.02; },
                  "the efficiency 1.02 must be above 0 and at most 1"},
        FaultCase{"SameSpeedTwice", [](MapData& m) { m.lines[3].speed = 9000; },
                  "speed line 4 (9000 rpm): the same speed as speed line 1"},
        FaultCase{"SpeedZero", [](MapData& m) { m.lines[4].speed = 0; },
                  "speed line 5 (0 rpm): the speed must be above 0"},
        FaultCase{"SurgeFlowZero",
                  [](MapData& m) {
                    m.surgeLine = {{8000, 1.7}, {9000, 0}};
                  },
                  "surge line point 2: the flow must be above 0"},
        FaultCase{"SurgeSpeedTwice",
                  [](MapData& m) {
                    m.surgeLine = {{8000, 1.7}, {8000, 1.8}};
                  },
                  "surge line point 2: the same speed as surge line point 1"},
        FaultCase{"ConditionsK", [](MapData& m) { m.conditions.k = 1; },
                  "map conditions: k must be above 1"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(MapCheck, TakesAGoodMapAndAMapOfOneLine) {
  EXPECT_TRUE(CheckMap(SimilarMap()).empty());
  EXPECT_TRUE(CheckMap(SimilarMap({9000})).empty());
  MapData noConditions = SimilarMap();
  noConditions.conditions = {};
  EXPECT_TRUE(CheckMap(noConditions).empty());
}

// The head a single line of the base gives at a flow, scaled by the fan laws to `speed`.
double FanLawHead(const CompressorMap& base, double flow, double speed) {
  const double r = speed / kBaseSpeed;
  return base.At(flow / r, kBaseSpeed).head * r * r;
}

// Lines that are fan-law images of one line: at every speed between them and beyond them
// the map is the fan-law image of that line, at its points and between them.
TEST(MapReading, FanLawImagesGiveTheFanLawsAtAnySpeed) {
  const CompressorMap map(SimilarMap());
  const CompressorMap base(SimilarMap({kBaseSpeed}));
  const std::vector<MapPoint> line = BaseLine();
  for (double speed : {6800.0, 7000.0, 7350.0, 8000.0, 8999.0, 9500.0, 10250.0, 10500.0, 11000.0}) {
    const double r = speed / kBaseSpeed;
    for (const MapPoint& p : line) {
      const MapReading at = map.At(p.flow * r, speed);
      EXPECT_EQ(at.line, LinePlace::kOnLine) << speed << " " << p.flow;
      EXPECT_NEAR(at.head, p.head * r * r, 1e-9 * p.head) << speed << " " << p.flow;
      EXPECT_NEAR(at.eff, p.eff, 1e-12) << speed << " " << p.flow;
    }
    for (double q = 2.05; q < 4.5; q += 0.1) {
      const MapReading at = map.At(q * r, speed);
      EXPECT_NEAR(at.head, FanLawHead(base, q * r, speed), 1e-9 * at.head) << speed << " " << q;
      EXPECT_NEAR(at.eff, base.At(q, kBaseSpeed).eff, 1e-12) << speed << " " << q;
    }
    EXPECT_NEAR(map.SurgeFlow(speed), 2.0 * r, 1e-12) << speed;
    EXPECT_NEAR(map.StonewallFlow(speed), 4.5 * r, 1e-12) << speed;
  }
}

// Between two lines that are not similar, the coefficients at one relative position are
// weighted linearly in N: at 8500 rpm between 8000 and 10000 rpm the weight of the upper line
// is 0.25 (in N^2 it would be 0.2).
TEST(MapReading, WeightsNeighbouringLinesLinearlyInSpeed) {
  MapData m;
  m.lines.push_back(FanLawImage(8000));
  SpeedLine upper = FanLawImage(10000);
  for (MapPoint& p : upper.points) {
    p.flow *= 1.1;  // a wider line in flow / N, at the same relative positions
    p.head *= 1.2;  // and 20 % more head coefficient
    p.eff -= 0.04;
  }
  m.lines.push_back(upper);
  const CompressorMap map(m);
  const double n = 8500;
  const double w = 0.25;
  const std::vector<MapPoint> line = BaseLine();
  for (const MapPoint& p : line) {
    // The base point's coefficients and those of the upper line at the same position.
    const double phiA = p.flow / kBaseSpeed;
    const double psiA = p.head / (kBaseSpeed * kBaseSpeed);
    const double phi = phiA * (1 + w * 0.1);
    const MapReading at = map.At(phi * n, n);
    EXPECT_NEAR(at.head, psiA * (1 + w * 0.2) * n * n, 1e-9 * p.head) << p.flow;
    EXPECT_NEAR(at.eff, p.eff - w * 0.04, 1e-12) << p.flow;
  }
  EXPECT_NEAR(map.SurgeFlow(n), 2.0 / kBaseSpeed * (1 + w * 0.1) * n, 1e-12);
  EXPECT_NEAR(map.StonewallFlow(n), 4.5 / kBaseSpeed * (1 + w * 0.1) * n, 1e-12);
}

// A flow beyond a line's ends is not read: no head, no efficiency, its place said.
TEST(MapReading, ReadsNothingBeyondTheLinesEnds) {
  const CompressorMap map(SimilarMap());
  struct Case {
    double flow;
    double speed;
    LinePlace place;
  };
  for (const Case& c :
       {Case{1.79, 9000, LinePlace::kBeyondSurge}, Case{4.06, 9000, LinePlace::kBeyondStonewall},
        Case{1.19, 6000, LinePlace::kBeyondSurge}, Case{5.0, 10800, LinePlace::kBeyondStonewall}}) {
    const MapReading at = map.At(c.flow, c.speed);
    EXPECT_EQ(at.line, c.place) << c.flow;
    EXPECT_TRUE(std::isnan(at.head)) << c.flow;
    EXPECT_TRUE(std::isnan(at.eff)) << c.flow;
    const MapReading ext = map.Extended(c.flow, c.speed);
    EXPECT_TRUE(std::isfinite(ext.head)) << c.flow;
  }
  // The extended surface is continuous at the ends.
  const MapReading end = map.At(map.SurgeFlow(9000), 9000);
  const MapReading past = map.Extended(map.SurgeFlow(9000) * (1 - 1e-9), 9000);
  EXPECT_NEAR(past.head, end.head, 1e-5 * end.head);
  EXPECT_EQ(past.eff, end.eff);
}

struct SpeedCase {
  double speed;
  SpeedPlace place;
};

TEST(MapReading, PlacesSpeedsAgainstTheExtrapolationLimit) {
  const CompressorMap map(SimilarMap());  // 7000 to 10500 rpm
  for (const SpeedCase& c :
       {SpeedCase{7000, SpeedPlace::kInside}, SpeedCase{10500, SpeedPlace::kInside},
        SpeedCase{6999, SpeedPlace::kOutside}, SpeedCase{6650, SpeedPlace::kOutside},
        SpeedCase{6649, SpeedPlace::kBeyondLimit}, SpeedCase{11025, SpeedPlace::kOutside},
        SpeedCase{11026, SpeedPlace::kBeyondLimit}}) {
    EXPECT_EQ(map.PlaceOfSpeed(c.speed), c.place) << c.speed;
    EXPECT_EQ(map.At(2.2, c.speed).speed, c.place) << c.speed;
  }
}

// A given surge line: through its points, in flow / N linearly in N between them, by the
// fan laws beyond them; the stonewall stays the lines' highest flows.
TEST(MapReading, FollowsAGivenSurgeLine) {
  MapData m = SimilarMap();
  m.surgeLine = {{10000, 2.3}, {8000, 1.76}};
  const CompressorMap map(m);
  struct Case {
    double speed;
    double surge;
  };
  for (const Case& c : {Case{8000, 1.76}, Case{10000, 2.3},
                        Case{9000, 9000 * (1.76 / 8000 + 0.5 * (2.3 / 10000 - 1.76 / 8000))},
                        Case{7000, 1.76 * 7000 / 8000}, Case{10500, 2.3 * 1.05}}) {
    EXPECT_NEAR(map.SurgeFlow(c.speed), c.surge, 1e-12) << c.speed;
    EXPECT_NEAR(map.At(3, c.speed).surgeFlow, c.surge, 1e-12) << c.speed;
    EXPECT_NEAR(map.StonewallFlow(c.speed), 4.5 * c.speed / kBaseSpeed, 1e-12) << c.speed;
  }
}

}  // namespace
}  // namespace velox
