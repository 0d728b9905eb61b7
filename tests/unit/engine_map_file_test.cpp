// The map file and the operating point of a map run: the units of a file's keys converted to
// the map's (one map in each set of units reads the same), mass and standard flows brought to
// the actual inlet flow at the map's conditions, the refusals naming their place, the real-gas
// path against the ideal gas where the gas is nearly ideal, and a sweep's points the single
// points of their inputs on any number of threads.
#include <cstdio>
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/MapFile.h"
#include "engine/MapRun.h"
#include "engine/UnitSystem.h"

namespace velox {
namespace {

using Json = nlohmann::ordered_json;

std::string Num4(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.4g", v);
  return t;
}

MapInputs Inputs(double speed, OperatingInput given, double value) {
  MapInputs in;
  in.speed = speed;
  in.given = given;
  in.value = value;
  return in;
}

// A two-line map of a gas given by its molecular weight, Z and k, in US units.
Json UsMap() {
  return Json::parse(R"({
    "suctionPressure_psia": 100, "suctionTemp_F": 60,
    "molecularWeight": 20, "Z": 0.98, "k": 1.25,
    "lines": [
      {"speed_rpm": 9000, "flow_ICFM": [1000, 1500, 2000], "head_ft": [20000, 18000, 14000],
       "efficiency_percent": [75, 80, 74]},
      {"speed_rpm": 10000, "flow_ICFM": [1100, 1650, 2200], "head_ft": [24500, 22000, 17000],
       "efficiency_percent": [75, 80, 74]}
    ]})");
}

constexpr double kFt = 0.3048 * 9.80665;               // J/kg per ft of head
constexpr double kCfm = 0.028316846592 / 60;            // m3/s per CFM
constexpr double kRankineToKelvin = 1 / 1.8;

TEST(MapFile, TheSameMapInEachUnitsReadsTheSame) {
  const MapFile us = MapFromJson(UsMap());
  // The same map with SI keys, its numbers converted by hand.
  Json si = UsMap();
  si.erase("suctionPressure_psia");
  si.erase("suctionTemp_F");
  si["suctionPressure_kPa"] = 100 * 6.894757293168361;
  si["suctionTemp_C"] = (60 + 459.67) * kRankineToKelvin - 273.15;
  for (Json& l : si["lines"]) {
    Json flows = Json::array(), heads = Json::array();
    for (const Json& f : l["flow_ICFM"]) flows.push_back(f.get<double>() * kCfm * 3600);
    for (const Json& h : l["head_ft"]) heads.push_back(h.get<double>() * kFt / 1000);
    l.erase("flow_ICFM");
    l.erase("head_ft");
    l["flow_m3_h"] = flows;
    l["head_kJ_kg"] = heads;
  }
  const MapFile m = MapFromJson(si);
  EXPECT_NEAR(m.data.conditions.P, us.data.conditions.P, 1e-9);
  EXPECT_NEAR(m.data.conditions.T, 288.7055555555556, 1e-9);
  ASSERT_EQ(m.data.lines.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      const MapPoint &a = us.data.lines[i].points[j], &b = m.data.lines[i].points[j];
      EXPECT_NEAR(a.flow, b.flow, 1e-12 * a.flow);
      EXPECT_NEAR(a.head, b.head, 1e-9 * a.head);
      EXPECT_DOUBLE_EQ(a.eff, b.eff);
    }
  }
  EXPECT_NEAR(us.data.lines[0].points[0].flow, 1000 * kCfm, 1e-12);
  EXPECT_NEAR(us.data.lines[0].points[0].head, 20000 * kFt, 1e-9);
}

// Mass and standard flows give the actual flow at the map's suction: Q = m / rho1, and
// Q = Qstd (Pstd / P1) (T1 / Tstd) Z1 with the standard of 14.7 psia and 520 R.
TEST(MapFile, MassAndStandardFlowsBecomeActualFlows) {
  const SuctionState s{100 * 6.894757293168361, (60 + 459.67) / 1.8, 20, 0.98, 1.25};
  const double rho = s.P * 1000 * s.molarMass / 1000 / (s.Z * 8.314462618 * s.T);
  const double stdToActual = (14.7 / 100) * ((60 + 459.67) / 520) * 0.98;
  struct Case {
    MapFlowUnit unit;
    double value, actual;  // [m3/s]
  } cases[] = {
      {MapFlowUnit::kIcfm, 1000, 1000 * kCfm},
      {MapFlowUnit::kM3h, 3600, 1},
      {MapFlowUnit::kKgS, 10, 10 / rho},
      {MapFlowUnit::kLbMin, 600, 600 * 0.45359237 / 60 / rho},
      {MapFlowUnit::kScfm, 1000, 1000 * kCfm * stdToActual},
      {MapFlowUnit::kSm3h, 3600, stdToActual},
      {MapFlowUnit::kMmscfd, 1, 1e6 / 1440 * kCfm * stdToActual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MapFlowSuffix(c.unit));
    EXPECT_NEAR(ActualFlowOf(c.unit, c.value, s), c.actual, 1e-12 * c.actual);
    EXPECT_NEAR(FlowInUnit(c.unit, c.actual, s), c.value, 1e-9 * c.value);
  }
  // A map in lb/min is the map in ICFM at its own density.
  Json j = UsMap();
  for (Json& l : j["lines"]) {
    Json mass = Json::array();
    for (const Json& f : l["flow_ICFM"]) mass.push_back(f.get<double>() * kCfm * rho * 60 / 0.45359237);
    l.erase("flow_ICFM");
    l["flow_lb_min"] = mass;
  }
  const MapFile m = MapFromJson(j);
  EXPECT_NEAR(m.data.lines[1].points[2].flow, 2200 * kCfm, 1e-9);
}

TEST(MapFile, RefusalsNameTheirPlace) {
  struct Case {
    const char* what;
    void (*change)(Json&);
    const char* message;
  } cases[] = {
      {"no pressure", [](Json& j) { j.erase("suctionPressure_psia"); },
       "the suction pressure is missing (suctionPressure_psia or suctionPressure_kPa)"},
      {"two pressures", [](Json& j) { j["suctionPressure_kPa"] = 700; },
       "suctionPressure_kPa: given beside suctionPressure_psia: give one"},
      {"k at 1", [](Json& j) { j["k"] = 1; }, "k: k must be above 1"},
      {"head a text", [](Json& j) { j["lines"][0]["head_ft"][1] = "high"; },
       "lines[0].head_ft[1]: a number is needed"},
      {"no flows", [](Json& j) { j["lines"][1].erase("flow_ICFM"); },
       "lines[1]: the flows are missing: one of flow_ICFM, flow_m3_h, flow_lb_min, flow_kg_s, "
       "flow_SCFM, flow_Sm3_h, flow_MMSCFD"},
      {"one point", [](Json& j) {
         for (const char* k : {"flow_ICFM", "head_ft", "efficiency_percent"}) {
           j["lines"][0][k] = Json::array({j["lines"][0][k][0]});
         }
       },
       "lines[0]: a line needs at least two points, it has 1"},
      {"surge point speed", [](Json& j) { j["surgeLine"] = Json::parse(R"([{"speed_rpm": 0, "flow_ICFM": 900}])"); },
       "surgeLine[0].speed_rpm: the speed must be above 0"},
      {"negative margin", [](Json& j) { j["controlMargin_percent"] = -1; },
       "controlMargin_percent: the control margin must be 0 % or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json j = UsMap();
    c.change(j);
    try {
      MapFromJson(j);
      ADD_FAILURE() << "not refused";
    } catch (const MapFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

constexpr const char* kCsv =
    "# title: two lines\n"
    "# suctionPressure_psia: 100\n"
    "# suctionTemp_F: 60\n"
    "# molecularWeight: 20\n"
    "# Z: 0.98\n"
    "# k: 1.25\n"
    "# surgeLine: 9000 1050, 10000 1160\n"
    "efficiency_percent,speed_rpm,head_ft,flow_ICFM\n"
    "75,9000,20000,1000\n"
    "80,9000,18000,1500\n"
    "74,9000,14000,2000\n"
    "75,10000,24500,1100\n"
    "80,10000,22000,1650\n"
    "74,10000,17000,2200\n";

TEST(MapFile, TheCsvFormIsTheJsonForm) {
  const MapFile c = MapFromText(kCsv);
  Json j = UsMap();
  j["surgeLine"] = Json::parse(R"([{"speed_rpm": 9000, "flow_ICFM": 1050}, {"speed_rpm": 10000, "flow_ICFM": 1160}])");
  const MapFile m = MapFromText(j.dump());
  EXPECT_EQ(c.title, "two lines");
  ASSERT_EQ(c.data.lines.size(), m.data.lines.size());
  for (std::size_t i = 0; i < m.data.lines.size(); ++i) {
    EXPECT_EQ(c.data.lines[i].speed, m.data.lines[i].speed);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(c.data.lines[i].points[k].flow, m.data.lines[i].points[k].flow);
      EXPECT_EQ(c.data.lines[i].points[k].head, m.data.lines[i].points[k].head);
      EXPECT_EQ(c.data.lines[i].points[k].eff, m.data.lines[i].points[k].eff);
    }
  }
  ASSERT_EQ(c.data.surgeLine.size(), 2u);
  EXPECT_EQ(c.data.surgeLine[1].flow, m.data.surgeLine[1].flow);
  // The given surge line is read in flow / N, linear in N.
  EXPECT_NEAR(CompressorMap(c.data).SurgeFlow(9500), (1050.0 / 9000 + 1160.0 / 10000) / 2 * 9500 * kCfm, 1e-12);

  struct Bad {
    std::string text;
    const char* message;
  } bad[] = {
      {std::string(kCsv).replace(std::string(kCsv).find("80,10000"), 8, "80,9000"),
       "line 13: the flows of a line must rise, from the surge end on"},
      {std::string(kCsv) + "75,9000\n", "line 15: 2 fields for 4 columns"},
      {"# suctionPressure_psia: 100\n# suctionPressure_psia: 101\n",
       "line 2: suctionPressure_psia given again (first on line 1)"},
      // JSON is read strictly: a key given twice is not the last one taken, a number no double
      // holds is named by its place in the program's words.
      {R"({"title": "A", "title": "B"})", "title: the key is given twice"},
      {R"({"lines": [{"speed_rpm": 9000}, {"speed_rpm": 9500, "speed_rpm": 9600}]})",
       "lines[1].speed_rpm: the key is given twice"},
      {R"({"lines": [{"flow_ICFM": [1000, 1e400]}]})", "lines[0].flow_ICFM[1]: 1e400 is too large a number"},
      {R"({"title": )", "not JSON: a syntax error near byte 11"},
  };
  for (const Bad& b : bad) {
    try {
      MapFromText(b.text);
      ADD_FAILURE() << b.message << ": not refused";
    } catch (const MapFileError& e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

// A natural gas at low pressure is nearly ideal: Peng-Robinson's Schultz path and GERG-2008's
// multistep path give the ideal-gas point within a fraction of a percent, and the ideal-gas
// point's Z and k of the map are those Peng-Robinson gives at its conditions.
TEST(MapRun, RealGasPathsAgreeWithTheIdealGasForANearlyIdealGas) {
  Json j = UsMap();
  j.erase("molecularWeight");
  j.erase("Z");
  j.erase("k");
  j["suctionPressure_psia"] = 30;
  j["gas"] = Json::parse(R"({"METHANE": 95, "ETHANE": 5})");
  const MapFile file = MapFromJson(j);
  EXPECT_NEAR(file.data.conditions.molarMass, 0.95 * 16.043 + 0.05 * 30.07, 0.01);
  EXPECT_GT(file.data.conditions.Z, 0.99);
  const MapInputs in = Inputs(9500, OperatingInput::kInletFlow, 1500);
  const MapRun ideal(file, {});
  const OperatingPoint a = ideal.Point(in, UnitSystem::kUs);
  for (const MapMethod& m : {MapMethod{"peng-robinson", "schultz"}, MapMethod{"gerg-2008", "multistep"}}) {
    SCOPED_TRACE(m.method);
    const MapRun real(file, m);
    const OperatingPoint b = real.Point(in, UnitSystem::kUs);
    EXPECT_EQ(real.methodName(), m.method);
    EXPECT_DOUBLE_EQ(b.head, a.head);  // the map's head at the flow, whatever the path
    EXPECT_NEAR(b.dischargeP, a.dischargeP, 0.003 * a.dischargeP);
    // Within 1 K of a 35 K rise: the ideal path keeps the suction's k, the gas's heat capacity
    // rises along the real path.
    EXPECT_NEAR(b.dischargeT, a.dischargeT, 1.0);
    EXPECT_NEAR(b.massFlow, a.massFlow, 0.003 * a.massFlow);
    // The discharge pressure of the point gives the point back.
    const OperatingPoint back =
        real.Point(Inputs(9500, OperatingInput::kDischargePressure, b.dischargeP / 6.894757293168361), UnitSystem::kUs);
    EXPECT_NEAR(back.inletFlow, b.inletFlow, 1e-6 * b.inletFlow);
  }
  // A real-gas method needs the gas by its composition.
  EXPECT_THROW(MapRun(MapFromJson(UsMap()), {"gerg-2008", ""}), MapFileError);
  EXPECT_THROW(MapRun(file, {"gerg-2008", "isothermal"}), InputError);
  EXPECT_THROW(MapRun(file, {"redlich-kwong", ""}), InputError);
}

class Collect final : public MapSweepSink {
 public:
  void Point(int, const MapSweepPoint& p) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (points.size() <= static_cast<std::size_t>(p.index)) points.resize(static_cast<std::size_t>(p.index) + 1);
    Row& r = points[static_cast<std::size_t>(p.index)];
    r.seen = true;
    if (p.point != nullptr) r.point = *p.point;
    if (p.error != nullptr) r.error = *p.error;
  }
  bool Chunk(int, std::int64_t, std::int64_t) override { return true; }
  struct Row {
    bool seen = false;
    OperatingPoint point;
    std::string error;
  };
  std::vector<Row> points;

 private:
  std::mutex mutex_;
};

TEST(MapRun, ASweepsPointsAreTheSinglePointsOfTheirInputs) {
  const MapRun run(MapFromJson(UsMap()), {});
  MapInputs base;
  base.given = OperatingInput::kDischargePressure;
  base.value = 200;
  // speed outer, flow inner: 11 x 61 points, some off the map.
  const MapSweepPlan plan({{"speed", 8500, 10500, 200, 0}, {"flow", 800, 2600, 30, 0}}, base, {},
                          UnitSystem::kUs);
  ASSERT_EQ(plan.count(), 11 * 61);
  for (int jobs : {1, 5}) {
    SCOPED_TRACE(jobs);
    Collect sink;
    const SweepRunOutcome o = RunMapSweep(run, plan, sink, {.jobs = jobs, .start = {}});
    EXPECT_EQ(o.done, plan.count());
    ASSERT_EQ(sink.points.size(), static_cast<std::size_t>(plan.count()));
    int offMap = 0;
    for (std::int64_t i = 0; i < plan.count(); i += 7) {
      const Collect::Row& r = sink.points[static_cast<std::size_t>(i)];
      ASSERT_TRUE(r.seen);
      const double speed = 8500 + 200 * static_cast<double>(i / 61);
      const double flow = 800 + 30 * static_cast<double>(i % 61);
      const OperatingPoint p = run.Point(Inputs(speed, OperatingInput::kInletFlow, flow), UnitSystem::kUs);
      EXPECT_EQ(r.point.speed, speed);
      EXPECT_NEAR(r.point.inletFlow, flow * kCfm, 1e-12);
      EXPECT_EQ(r.point.onMap, p.onMap);
      EXPECT_EQ(r.point.warnings.bits, p.warnings.bits);
      if (p.onMap) {
        EXPECT_EQ(r.point.dischargeP, p.dischargeP);
      } else {
        ++offMap;
      }
    }
    EXPECT_GT(offMap, 0);
  }
  // A sweep without an operating input, or of two, is refused.
  EXPECT_THROW(MapSweepPlan({{"speed", 9000, 9500, 100, 0}}, MapInputs{}, {}, UnitSystem::kUs), InputError);
  EXPECT_THROW(MapSweepPlan({{"flow", 900, 1000, 10, 0}, {"massFlow", 1, 2, 1, 0}}, Inputs(9000, OperatingInput::kInletFlow, 0), {MapSweepInput::kSpeed},
                            UnitSystem::kUs),
               InputError);
}

// An input is given or varied, never both, and a point has one operating input: whatever a
// sweep is asked, the plan refuses it naming both rather than taking one of them.
TEST(MapRun, ASweepRefusesAnInputGivenTwice) {
  using I = MapSweepInput;
  const MapInputs base = Inputs(9500, OperatingInput::kInletFlow, 3000);
  const struct {
    std::vector<SweepRange> vary;
    std::vector<MapSweepInput> given;
    int axis;  // -1: the given inputs
    const char* input;
    std::vector<const char*> words;
  } cases[] = {
      {{{"speed", 9000, 9500, 500, 0}}, {I::kSpeed, I::kFlow}, 0, "speed", {"speed is both varied and given"}},
      {{{"suctionPressure", 300, 400, 50, 0}}, {I::kSpeed, I::kFlow, I::kSuctionPressure}, 0, "suctionPressure",
       {"suctionPressure is both varied and given"}},
      {{{"speed", 9000, 9500, 500, 0}, {"suctionTemp", 60, 80, 10, 0}}, {I::kFlow, I::kSuctionTemp}, 1,
       "suctionTemp", {"suctionTemp is both varied and given"}},
      {{{"flow", 2000, 3000, 500, 0}}, {I::kSpeed, I::kFlow}, 0, "flow", {"flow is both varied and given"}},
      {{{"flow", 2000, 3000, 500, 0}}, {I::kSpeed, I::kMassFlow}, 0, "flow", {"flow", "massFlow"}},
      {{{"speed", 9000, 9500, 500, 0}}, {I::kFlow, I::kMassFlow}, -1, "massFlow", {"massFlow", "flow"}},
      {{{"speed", 9000, 9500, 500, 0}}, {I::kFlow, I::kDischargePressure}, -1, "dischargePressure",
       {"dischargePressure", "flow"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    try {
      const MapSweepPlan plan(c.vary, base, c.given, UnitSystem::kUs);
      ADD_FAILURE() << "taken";
    } catch (const InputError& e) {
      EXPECT_EQ(e.axis, c.axis);
      EXPECT_EQ(e.input, c.input);
      for (const char* w : c.words) EXPECT_NE(std::string(e.what()).find(w), std::string::npos) << e.what();
    }
  }
  // What is given and not varied is the sweep's base.
  const MapSweepPlan plan({{"suctionPressure", 300, 400, 50, 0}}, base, {I::kSpeed, I::kFlow}, UnitSystem::kUs);
  double values[2];
  const MapInputs in = plan.InputsOf(2, values);
  EXPECT_EQ(in.speed, 9500);
  EXPECT_EQ(in.value, 3000);
  EXPECT_EQ(in.suctionP, 400);
}

// A map's errors are worded in the run's units, as its warnings are: a US run never says kPa
// or m3/s.
TEST(MapRun, ErrorsAreInTheRunsUnits) {
  const MapRun run(MapFromJson(UsMap()), {});
  const double P1 = run.file().data.conditions.P / 6.894757293168361;  // psia
  const struct {
    MapInputs in;
    std::optional<double> speedForP;  // psia: the speed for the flow of `in` and this pressure
    std::vector<std::string> words;
  } cases[] = {
      {Inputs(9000, OperatingInput::kDischargePressure, P1 / 2), std::nullopt,
       {"the discharge pressure " + Num4(P1 / 2) + " psia must be above the suction pressure " + Num4(P1) + " psia"}},
      {Inputs(9000, OperatingInput::kDischargePressure, P1 * 1.01), std::nullopt, {"beyond stonewall", "ICFM"}},
      {Inputs(9000, OperatingInput::kDischargePressure, P1 * 50), std::nullopt, {"beyond surge", "ICFM", "psia"}},
      {Inputs(1, OperatingInput::kInletFlow, 1500), P1 * 50, {"an inlet flow of 1500 ICFM at ", " psia"}},
  };
  for (const auto& c : cases) {
    try {
      if (c.speedForP) {
        run.SpeedFor(c.in, *c.speedForP, UnitSystem::kUs);
      } else {
        run.Point(c.in, UnitSystem::kUs);
      }
      ADD_FAILURE() << c.words[0] << ": no error";
    } catch (const MapError& e) {
      for (const std::string& w : c.words) EXPECT_NE(e.what.find(w), std::string::npos) << e.what;
      for (const char* si : {"kPa", "m3/s", "J/kg"}) EXPECT_EQ(e.what.find(si), std::string::npos) << e.what;
    }
  }
}

}  // namespace
}  // namespace velox
