// The operating point on a map: the compression path, the three operating inputs, the stable
// side of a head peak, the surge margin and warnings, the speed for a duty, the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/Design.h"
#include "calc/Map.h"
#include "calc/OperatingPoint.h"
#include "calc_map_support.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using testkit::BaseLine;
using testkit::SimilarMap;

// Air at 100 kPa, 300 K.
SuctionState Air() {
  return {100, 300, 28.96, 1, 1.4};
}

constexpr double kAirDensity = 1.161029134;  // 100 kPa x 28.96 / (8.314462618 x 300) [kg/m3]

struct PathCase {
  SuctionState suction;
  double P2;
  double eta;
  double head;  // [J/kg], by hand from H = Z R T1 / m (r^m - 1)
  double T2;    // [K], T1 r^m
};

TEST(IdealGasPath, GivesThePolytropicHeadAndItsInverse) {
  const IdealGasPolytropicPath path;
  for (const PathCase& c :
       {PathCase{Air(), 300, 0.8, 115873.40, 444.14186},
        PathCase{{2000, 320, 18, 0.95, 1.3}, 5000, 0.75, 148637.20, 424.22187}}) {
    const PathEnd r = path.Compress(c.suction, c.P2, c.eta);
    EXPECT_NEAR(r.head, c.head, 0.01) << c.P2;
    EXPECT_NEAR(r.T2, c.T2, 1e-5) << c.P2;
    const PathEnd back = path.Discharge(c.suction, c.head, c.eta);
    EXPECT_NEAR(back.P2, c.P2, 1e-6 * c.P2) << c.P2;
    EXPECT_NEAR(back.T2, c.T2, 1e-4) << c.P2;  // from the head to its two decimals
  }
}

// The design's one-stage head and discharge temperature, with the stage's mean Z as the
// path's Z and the design's gas constant, in SI.
TEST(IdealGasPath, AgreesWithTheOneStageDesign) {
  constexpr double kKPaPerPsi = 6.894757293168361;
  constexpr double kJPerKgPerFt = 0.3048 * 9.80665;
  struct Case {
    double Pd;
    double eff;
    double k;
  };
  for (const Case& c : {Case{30, 74, 1.4}, Case{100, 80, 1.3}, Case{45, 68, 1.67}}) {
    CaseRecord rec = testkit::WorkedDesignCase();
    rec.stageChoice.assign(1, '1');
    rec.outletPressure = c.Pd;
    rec.polytropicEff = c.eff;
    rec.mixK = c.k;
    DesignCalc(rec);
    const double rSI = rec.mixGasConstant * kJPerKgPerFt * 1.8;  // ft.lbf/(lb R) to J/(kg K)
    const SuctionState s{rec.inletPressure * kKPaPerPsi, rec.inletTempR / 1.8, 8314.462618 / rSI,
                         rec.stageAvgZ[1], c.k};
    const PathEnd r = IdealGasPolytropicPath().Compress(s, c.Pd * kKPaPerPsi, c.eff / 100);
    EXPECT_NEAR(r.head, rec.stageHead[1] * kJPerKgPerFt, 1e-9 * r.head) << c.Pd;
    EXPECT_NEAR(r.T2, rec.stageDischTR[1] / 1.8, 1e-9 * r.T2) << c.Pd;
  }
}

// A path that only knows Compress: the discharge pressure of a head is solved for.
class CompressOnly : public CompressionPathFn {
 public:
  PathEnd Compress(const SuctionState& s, double P2, double etaP) const override {
    return IdealGasPolytropicPath().Compress(s, P2, etaP);
  }
};

TEST(CompressionPath, SolvesForTheDischargePressureOfAHead) {
  const CompressOnly solved;
  const IdealGasPolytropicPath closed;
  for (double head : {50.0, 2000.0, 60000.0, 400000.0, 3e6}) {
    const PathEnd a = solved.Discharge(Air(), head, 0.78);
    const PathEnd b = closed.Discharge(Air(), head, 0.78);
    EXPECT_NEAR(a.P2, b.P2, 1e-9 * b.P2) << head;
    EXPECT_NEAR(a.head, head, 1e-9 * head) << head;
    EXPECT_NEAR(a.T2, b.T2, 1e-9 * b.T2) << head;
  }
  EXPECT_THROW(solved.Discharge(Air(), 0, 0.78), MapError);
}

OperatingRequest Request(double speed, OperatingInput given, double value) {
  OperatingRequest q;
  q.suction = Air();
  q.speed = speed;
  q.given = given;
  q.value = value;
  return q;
}

// At a point of the 8000 rpm line (the base point at 3 m3/s: 2.4 m3/s, 37120 J/kg, 0.815)
// each input gives the same point.
TEST(OperatingPoint, EachInputGivesTheSamePoint) {
  const CompressorMap map(SimilarMap());
  const IdealGasPolytropicPath path;
  const OperatingPoint byFlow =
      OperatingPointOn(map, path, Request(8000, OperatingInput::kInletFlow, 2.4));
  EXPECT_TRUE(byFlow.onMap);
  EXPECT_NEAR(byFlow.head, 37120, 1e-6);
  EXPECT_NEAR(byFlow.eff, 0.815, 1e-12);
  EXPECT_NEAR(byFlow.massFlow, 2.4 * kAirDensity, 1e-8);
  EXPECT_NEAR(byFlow.gasPower, 2.4 * kAirDensity * 37120 / 0.815, 1e-3);
  const PathEnd d = path.Discharge(Air(), 37120, 0.815);
  EXPECT_NEAR(byFlow.dischargeP, d.P2, 1e-9 * d.P2);
  EXPECT_NEAR(byFlow.dischargeT, d.T2, 1e-9 * d.T2);
  EXPECT_GT(byFlow.dischargeP, 100);

  const OperatingPoint byMass =
      OperatingPointOn(map, path, Request(8000, OperatingInput::kMassFlow, 2.4 * kAirDensity));
  EXPECT_NEAR(byMass.inletFlow, 2.4, 1e-8);
  EXPECT_NEAR(byMass.head, byFlow.head, 1e-4);

  for (double speed : {7200.0, 8000.0, 9333.0, 10800.0}) {
    for (double position : {0.02, 0.3, 0.5, 0.77, 0.99}) {
      const double flow =
          map.SurgeFlow(speed) + position * (map.StonewallFlow(speed) - map.SurgeFlow(speed));
      const OperatingPoint a =
          OperatingPointOn(map, path, Request(speed, OperatingInput::kInletFlow, flow));
      const OperatingPoint b = OperatingPointOn(
          map, path, Request(speed, OperatingInput::kDischargePressure, a.dischargeP));
      EXPECT_NEAR(b.inletFlow, flow, 1e-9 * flow) << speed << " " << position;
      EXPECT_NEAR(b.head, a.head, 1e-7 * a.head) << speed << " " << position;
      EXPECT_NEAR(b.dischargeT, a.dischargeT, 1e-7 * a.dischargeT) << speed << " " << position;
      EXPECT_EQ(b.dischargeP, a.dischargeP);
    }
  }
}

// A head that peaks before surge: a discharge pressure the line gives twice is met on the
// stable side, at the higher flow.
TEST(OperatingPoint, MeetsAPressureOnTheStableSideOfAHeadPeak) {
  MapData m;
  m.lines.push_back({10000,
                     {{2.0, 50000, 0.8},
                      {2.5, 56000, 0.8},
                      {3.0, 58000, 0.8},
                      {3.5, 55000, 0.8},
                      {4.0, 47000, 0.8},
                      {4.5, 36000, 0.8}}});
  const CompressorMap map(m);
  const IdealGasPolytropicPath path;
  const double P2 = path.Discharge(Air(), 52000, 0.8).P2;
  const OperatingPoint p =
      OperatingPointOn(map, path, Request(10000, OperatingInput::kDischargePressure, P2));
  EXPECT_GT(p.inletFlow, 3.5);
  EXPECT_LT(p.inletFlow, 4.0);
  EXPECT_NEAR(p.head, 52000, 1e-6);
}

struct RefusalCase {
  const char* name;
  OperatingRequest request;
  const char* says;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class OperatingRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OperatingRefusalTest, SaysWhy) {
  const CompressorMap map(SimilarMap());
  try {
    OperatingPointOn(map, IdealGasPolytropicPath(), GetParam().request);
    ADD_FAILURE() << "no refusal";
  } catch (const MapError& e) {
    EXPECT_NE(e.what.find(GetParam().says), std::string::npos) << e.what;
  }
}

OperatingRequest WithControlMargin(double margin) {
  OperatingRequest q = Request(8000, OperatingInput::kInletFlow, 2.4);
  q.controlMargin = margin;
  return q;
}

OperatingRequest WithSuction(SuctionState s) {
  OperatingRequest q = Request(8000, OperatingInput::kInletFlow, 2.4);
  q.suction = s;
  return q;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, OperatingRefusalTest,
    ::testing::Values(
        // 8000 rpm: 39680 J/kg at surge, 23040 J/kg at stonewall.
        RefusalCase{"PressureBeyondSurge",
                    Request(8000, OperatingInput::kDischargePressure,
                            IdealGasPolytropicPath().Discharge(Air(), 39800, 0.74).P2),
                    "lies beyond surge at 8000 rpm"},
        RefusalCase{"PressureBeyondStonewall",
                    Request(8000, OperatingInput::kDischargePressure,
                            IdealGasPolytropicPath().Discharge(Air(), 22000, 0.70).P2),
                    "lies beyond stonewall at 8000 rpm"},
        RefusalCase{"PressureBelowSuction", Request(8000, OperatingInput::kDischargePressure, 99),
                    "the discharge pressure 99 kPa must be above the suction pressure 100 kPa"},
        RefusalCase{"NoFlow", Request(8000, OperatingInput::kInletFlow, 0),
                    "the inlet flow must be above 0"},
        RefusalCase{"NoMassFlow", Request(8000, OperatingInput::kMassFlow, -1),
                    "the mass flow must be above 0"},
        RefusalCase{"NoSpeed", Request(0, OperatingInput::kInletFlow, 2.4),
                    "the speed must be above 0 rpm"},
        RefusalCase{"KOne", WithSuction({100, 300, 28.96, 1, 1}), "k must be above 1"},
        RefusalCase{"NoTemperature", WithSuction({100, 0, 28.96, 1, 1.4}),
                    "the suction temperature must be above 0 K"},
        RefusalCase{"NoZ", WithSuction({100, 300, 28.96, 0, 1.4}),
                    "the suction compressibility Z must be above 0"},
        RefusalCase{"NegativeControlMargin", WithControlMargin(-1),
                    "the surge control margin must be 0 % or more"}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct WarningCase {
  double speed;
  double flow;
  double controlMargin;
  double margin;  // (Q - Qsurge) / Q x 100, by hand
  std::uint8_t warnings;
  bool onMap;
};

constexpr std::uint8_t Bits(std::initializer_list<MapWarning> ws) {
  std::uint8_t b = 0;
  for (MapWarning w : ws) b |= static_cast<std::uint8_t>(w);
  return b;
}

// The 8000 rpm line runs from 1.6 to 3.6 m3/s; the lines from 7000 to 10500 rpm.
TEST(OperatingPoint, GivesTheSurgeMarginAndWarnings) {
  const CompressorMap map(SimilarMap());
  using W = MapWarning;
  for (const WarningCase& c : {
           WarningCase{8000, 2.0, 10, 20, 0, true},
           WarningCase{8000, 1.7, 10, 100.0 / 17, Bits({W::kNearSurge}), true},
           WarningCase{8000, 1.6, 10, 0, Bits({W::kNearSurge}), true},
           WarningCase{8000, 1.5, 10, -100.0 / 15, Bits({W::kBeyondSurge}), false},
           WarningCase{8000, 3.6, 10, 2000.0 / 36, 0, true},
           WarningCase{8000, 3.7, 10, 2100.0 / 37, Bits({W::kBeyondStonewall}), false},
           WarningCase{8000, 2.0, 25, 20, Bits({W::kNearSurge}), true},
           WarningCase{8000, 2.0, 0, 20, 0, true},
           WarningCase{10900, 3.27, 10, 100.0 / 3, Bits({W::kOffSpeedRange}), true},
           WarningCase{11500, 3.45, 10, 100.0 / 3, Bits({W::kOffSpeedRange, W::kBeyondSpeedLimit}),
                       true},
           WarningCase{6000, 1.25, 10, 4,
                       Bits({W::kOffSpeedRange, W::kBeyondSpeedLimit, W::kNearSurge}), true},
       }) {
    OperatingRequest q = Request(c.speed, OperatingInput::kInletFlow, c.flow);
    q.controlMargin = c.controlMargin;
    const OperatingPoint p = OperatingPointOn(map, IdealGasPolytropicPath(), q);
    EXPECT_NEAR(p.surgeMargin, c.margin, 1e-9) << c.speed << " " << c.flow;
    EXPECT_EQ(p.warnings.bits, c.warnings) << c.speed << " " << c.flow;
    EXPECT_EQ(p.onMap, c.onMap) << c.speed << " " << c.flow;
    EXPECT_EQ(std::isnan(p.head), !c.onMap) << c.speed << " " << c.flow;
    EXPECT_EQ(std::isnan(p.dischargeP), !c.onMap) << c.speed << " " << c.flow;
    EXPECT_EQ(std::isnan(p.gasPower), !c.onMap) << c.speed << " " << c.flow;
    EXPECT_NEAR(p.massFlow, c.flow * kAirDensity, 1e-8) << c.speed << " " << c.flow;
  }
}

// A given surge line to the right of a line's first point: the point between is read, and
// warned of as beyond surge.
TEST(OperatingPoint, WarnsBeyondAGivenSurgeLine) {
  MapData m = SimilarMap();
  m.surgeLine = {{8000, 1.8}};
  const CompressorMap map(m);
  const OperatingPoint p = OperatingPointOn(map, IdealGasPolytropicPath(),
                                            Request(8000, OperatingInput::kInletFlow, 1.7));
  EXPECT_TRUE(p.onMap);
  EXPECT_TRUE(p.warnings.Has(MapWarning::kBeyondSurge));
  EXPECT_FALSE(p.warnings.Has(MapWarning::kNearSurge));
  EXPECT_NEAR(p.surgeMargin, -100.0 / 17, 1e-9);
  EXPECT_NEAR(p.surgeFlow, 1.8, 1e-12);
}

TEST(OperatingPoint, SaysItsWarningsWithTheirFigures) {
  const CompressorMap map(SimilarMap());
  OperatingRequest q = Request(8000, OperatingInput::kInletFlow, 1.7);
  const OperatingPoint near = OperatingPointOn(map, IdealGasPolytropicPath(), q);
  EXPECT_EQ(
      MapWarningText(MapWarning::kNearSurge, near),
      "near surge: the surge margin of 5.88235 % is within the 10 % control margin at 8000 rpm");
  q.value = 1.5;
  const OperatingPoint beyond = OperatingPointOn(map, IdealGasPolytropicPath(), q);
  EXPECT_EQ(MapWarningText(MapWarning::kBeyondSurge, beyond),
            "beyond surge: the flow of 1.5 m3/s is below the surge flow of 1.6 m3/s at 8000 rpm "
            "(surge margin -6.66667 %)");
  q.value = 3.7;
  const OperatingPoint stonewall = OperatingPointOn(map, IdealGasPolytropicPath(), q);
  EXPECT_EQ(
      MapWarningText(MapWarning::kBeyondStonewall, stonewall),
      "beyond stonewall: the flow of 3.7 m3/s is above the stonewall flow of 3.6 m3/s at 8000 rpm");
}

// The speed for a duty: a duty made at a known speed gives that speed back.
TEST(SpeedForDuty, FindsTheSpeedThatMeetsFlowAndPressure) {
  const CompressorMap map(SimilarMap());
  const IdealGasPolytropicPath path;
  for (double speed : {6700.0, 7000.0, 7777.0, 8700.0, 10000.0, 10800.0}) {
    for (double base : {2.2, 3.0, 4.3}) {
      const double flow = base * speed / testkit::kBaseSpeed;
      const OperatingPoint made =
          OperatingPointOn(map, path, Request(speed, OperatingInput::kInletFlow, flow));
      const OperatingPoint p = SpeedForFlowAndPressure(map, path, Air(), flow, made.dischargeP);
      EXPECT_NEAR(p.speed, speed, 1e-6 * speed) << speed << " " << base;
      EXPECT_EQ(p.inletFlow, flow);
      EXPECT_EQ(p.dischargeP, made.dischargeP);
      EXPECT_NEAR(p.head, made.head, 1e-7 * made.head) << speed << " " << base;
      EXPECT_EQ(p.warnings.bits, made.warnings.bits) << speed << " " << base;
    }
  }
}

struct DutyCase {
  const char* name;
  double flow;
  double head;  // the head the discharge pressure needs at efficiency 0.8
  const char* says;
};
void PrintTo(const DutyCase& c, std::ostream* os) {
  *os << c.name;
}

class SpeedRefusalTest : public ::testing::TestWithParam<DutyCase> {};

TEST_P(SpeedRefusalTest, SaysWhy) {
  const CompressorMap map(SimilarMap());
  const IdealGasPolytropicPath path;
  const double P2 = path.Discharge(Air(), GetParam().head, 0.8).P2;
  try {
    SpeedForFlowAndPressure(map, path, Air(), GetParam().flow, P2);
    ADD_FAILURE() << "no refusal";
  } catch (const MapError& e) {
    EXPECT_NE(e.what.find(GetParam().says), std::string::npos) << e.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SpeedRefusalTest,
    ::testing::Values(
        DutyCase{"MoreThanTheFastestLine", 3.0, 120000,
                 "needs more than the highest speed searched (6650 to 11025 rpm)"},
        DutyCase{"LessThanTheSlowestLine", 2.0, 1000, "needs less than the lowest speed searched"},
        DutyCase{"OnlyBeyondSurge", 1.5, 60000, "where the flow lies beyond surge"},
        DutyCase{"OnlyBeyondStonewall", 4.6, 20000, "where the flow lies beyond stonewall"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A published fan-law rescaling: 1000 cfm at 850 rpm is 1117.64 cfm at 950 rpm (B. Dunning's
// FileMaker custom functions, "AirflowFromRpm", sample input 1000; 850; 950 and sample output,
// https://briandunning.com/cf/2496). A one-line map whose surge point is that flow carries it
// to the other speed, the efficiency with it. The published figure is cut to two decimals
// (1117.647...).
TEST(FanLawRescaling, MatchesAPublishedExample) {
  MapData m;
  m.lines.push_back({850, {{1000, 30000, 0.71}, {1400, 24000, 0.78}}});
  const CompressorMap map(m);
  EXPECT_EQ(std::floor(map.SurgeFlow(950) * 100) / 100, 1117.64);
  EXPECT_NEAR(map.At(1117.65, 950).eff, 0.71, 1e-5);
}

}  // namespace
}  // namespace velox
