// The real-gas method of a run: its names, the model of the case's gas (a composition, typed
// properties, gases the user added), each stage of a design along the path from the design's
// own stage states, the program's own results left as they are, and the checks: phase, dew
// point, the difference to the program's own method, GERG-2008's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/GasFile.h"
#include "engine/RealGas.h"
#include "engine/InputRules.h"
#include "engine/ReportPdf.h"
#include "engine/RoutineRun.h"
#include "engine/SweepPoints.h"
#include "engine/SweepRun.h"
#include "engine/UnitSystem.h"
#include "model/Units.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace velox::testkit;
using thermo::PropertyMethod;

TEST(RealGasOptionsTest, NamesAndTheirCombinations) {
  struct Case {
    const char* method;
    const char* path;
    bool active;
    PathMethod expected;
    const char* error;  // the input refused, or ""
  } cases[] = {
      {"", "", false, PathMethod::kStandard, ""},
      {"standard", "standard", false, PathMethod::kStandard, ""},
      {"peng-robinson", "", true, PathMethod::kSchultz, ""},
      {"gerg-2008", "multistep", true, PathMethod::kMultistep, ""},
      {"peng-robinson", "schultz", true, PathMethod::kSchultz, ""},
      {"redlich-kwong", "", false, PathMethod::kStandard, "method"},
      {"Peng-Robinson", "", false, PathMethod::kStandard, "method"},
      {"", "schultz", false, PathMethod::kStandard, "path"},
      {"standard", "multistep", false, PathMethod::kStandard, "path"},
      {"peng-robinson", "standard", false, PathMethod::kStandard, "path"},
      {"peng-robinson", "isentropic", false, PathMethod::kStandard, "path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " / " + c.path);
    if (*c.error != '\0') {
      try {
        RealGasOptionsNamed(c.method, c.path);
        ADD_FAILURE() << "accepted";
      } catch (const InputError& e) {
        EXPECT_EQ(e.input, c.error);
      }
      continue;
    }
    const RealGasOptions o = RealGasOptionsNamed(c.method, c.path);
    EXPECT_EQ(o.active(), c.active);
    EXPECT_EQ(o.path, c.expected);
  }
}

// Record numbers of the delivered database.
constexpr int kMethane = 1, kEthane = 2, kPropane = 3, kEthylene = 10, kNitrogen = 12,
              kCo2 = 14;
constexpr int kAdded = 22;  // a gas the user added (CHLORINE)

class RealGasRunTest : public TempFolderTest {
 protected:
  RunDatabase Database() {
    GasLookup lookup;
    lookup.explicitPath = (dir_ / "GASES.DTA").string();
    lookup.explicitOnly = true;
    GasTable t;
    ReadGasDatabase(t, ReadFile(DeliveredDatabase()));
    t.gases[kAdded] = {"CHLORINE", "CL2", 70.9, 1157, 751, 1.33};
    t.gasCount = kAdded;
    WriteFile(dir_ / "GASES.DTA", GasDatabaseBytes(t));
    return RunDatabase(std::make_shared<GasSource>(std::move(lookup)));
  }
  // A design of a composition (record, percent), lb/min, `stages` stages.
  static LoadedCase Case(std::initializer_list<std::pair<int, double>> gas, double p1,
                         double tF, double p2, int stages = 1, double eff = 78) {
    LoadedCase c;
    CaseRecord& r = c.rec;
    for (auto [i, pct] : gas) r.volPercent[static_cast<std::size_t>(i)] = pct;
    r.gasDataMode = "2";
    r.inletPressure = p1;
    // As a case file reads back: the process screen takes the F typed.
    r.inletTempF = r.interstageTempF = tF;
    r.inletTempR = r.interstageTempR = tF + kRankineOffsetTyped;
    r.inletFlow = 100;
    r.flowUnits = "2";
    r.outletPressure = p2;
    r.polytropicEff = eff;
    r.stageChoice = std::to_string(stages);
    c.fileGasCount = kAdded;
    return c;
  }
  static std::vector<CheckWarning> Of(const RoutineRun& run, CheckCode code) {
    std::vector<CheckWarning> w;
    for (const CheckWarning& x : run.warnings()) {
      if (x.code == code) w.push_back(x);
    }
    return w;
  }
};


// A model is built once for a gas and kept: the same gas again is the same model, and any
// change of the gas (a percentage, a typed property, the method) is a model of its own.
TEST_F(RealGasRunTest, TheModelOfAGasIsKeptAndAnotherGasGetsItsOwn) {
  RunDatabase db = Database();
  const GasTable& gas = db.Require();
  const auto pr = thermo::PropertyMethod::kPengRobinson;
  const auto gerg = thermo::PropertyMethod::kGerg2008;
  const CaseRecord a = Case({{kMethane, 90}, {kEthane, 10}}, 300, 60, 900).rec;
  const CaseRecord b = Case({{kMethane, 89}, {kEthane, 11}}, 300, 60, 900).rec;
  CaseRecord typed = a;
  typed.gasDataMode = "1";
  typed.mixMolWeight = 17.5;
  typed.mixCritTempR = 360;
  typed.mixCritPressure = 670;
  typed.mixK = 1.28;
  CaseRecord typedOtherK = typed;
  typedOtherK.mixK = 1.27;

  const auto model = [&](const CaseRecord& r, thermo::PropertyMethod m) {
    return RealGasModelOf(r, gas, m, PathMethod::kSchultz).model;
  };
  EXPECT_EQ(model(a, pr), model(a, pr));
  EXPECT_EQ(model(typed, pr), model(typed, pr));
  const std::vector<std::shared_ptr<const thermo::Model>> distinct = {
      model(a, pr), model(b, pr), model(a, gerg), model(typed, pr), model(typedOtherK, pr)};
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    for (std::size_t j = i + 1; j < distinct.size(); ++j) {
      EXPECT_NE(distinct[i], distinct[j]) << i << " and " << j;
      // k changes the heat capacity, the composition and the method Z as well.
      const thermo::State x = distinct[i]->AtTP(300, 5000), y = distinct[j]->AtTP(300, 5000);
      EXPECT_TRUE(x.Z != y.Z || x.cp != y.cp) << i << " and " << j;
    }
  }
}

// The program's own results are the same to the bit with a real-gas method, and each stage
// of the path starts from the design's own stage state: stage 1 from the inlet, stage 2 from
// the interstage temperature at the design's suction pressure after the interstage loss.
TEST_F(RealGasRunTest, EachStageStartsFromTheDesignsStageStateAndTheOwnResultsStay) {
  RunDatabase db = Database();
  LoadedCase c = Case({{kMethane, 80}, {kEthane, 15}, {kNitrogen, 5}}, 300, 90, 1800, 2);
  c.rec.interstageTempF = 110;
  const RoutineRun standard = RunRoutine(Routine::kCompressorDesign, c, db, {});
  for (const char* method : {"peng-robinson", "gerg-2008"}) {
    SCOPED_TRACE(method);
    const RoutineRun run =
        RunRoutine(Routine::kCompressorDesign, c, db, {}, RealGasOptionsNamed(method, ""));
    EXPECT_TRUE(run.rec == standard.rec);
    ASSERT_TRUE(run.design->realGas);
    const RealGasDesign& d = *run.design->realGas;
    ASSERT_EQ(d.stages.size(), 2u);
    EXPECT_FALSE(standard.design->realGas);
    for (int s = 1; s <= 2; ++s) {
      const RealGasStage& st = d.stages[static_cast<std::size_t>(s - 1)];
      ASSERT_TRUE(st.ok()) << st.error;
      const double typedF = s == 1 ? 90 : 110;
      EXPECT_NEAR(st.result.suction.T, (typedF + 459.67) / 1.8, 1e-9);
      EXPECT_NEAR(st.result.suction.P, run.rec.stageSuctP[s] * kKpaPerPsi, 1e-9);
      EXPECT_NEAR(st.result.discharge.P, run.rec.stageDischP[s] * kKpaPerPsi, 1e-9);
      // The power is the mass flow of the design times the enthalpy rise.
      EXPECT_NEAR(st.result.gasPower, 100 * kKgPerLb / 60 * st.result.enthalpyRise,
                  1e-9 * st.result.gasPower);
      EXPECT_NEAR(st.result.enthalpyRise * 0.78, st.result.head, 1e-9 * st.result.head);
    }
    ASSERT_TRUE(d.totalHead_J_kg);
    EXPECT_NEAR(*d.totalHead_J_kg, d.stages[0].result.head + d.stages[1].result.head, 1e-6);
  }
}

// Where the program's own method is accurate (a nearly ideal gas at low pressure) the paths
// agree with it closely, and Schultz with the multistep path within 0.5 % everywhere; where
// it is not (dense CO2) the difference is warned of.
TEST_F(RealGasRunTest, PathsAgreeWithEachOtherAndWithTheOwnMethodWhereItHolds) {
  RunDatabase db = Database();
  struct Row {
    const char* what;
    LoadedCase c;
    double ownAgreement;  // the largest relative difference to the program's own head
    bool warned;          // kHeadDiffers expected
  } rows[] = {
      {"nitrogen at low pressure", Case({{kNitrogen, 100}}, 14.7, 60, 40), 0.01, false},
      // The last stage, 660 to 1200 psia, differs by more than 2 %.
      {"natural gas, three stages", Case({{kMethane, 90}, {kEthane, 10}}, 200, 80, 1200, 3), 0.05,
       true},
      {"dense CO2, 100 to 150 bar at 40 C", Case({{kCo2, 100}}, 1450.38, 104, 2175.57), 1,
       true},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    const RoutineRun schultz = RunRoutine(Routine::kCompressorDesign, r.c, db, {},
                                          RealGasOptionsNamed("peng-robinson", "schultz"));
    const RoutineRun multi = RunRoutine(Routine::kCompressorDesign, r.c, db, {},
                                        RealGasOptionsNamed("peng-robinson", "multistep"));
    const auto& a = schultz.design->realGas->stages;
    const auto& b = multi.design->realGas->stages;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t s = 0; s < a.size(); ++s) {
      ASSERT_TRUE(a[s].ok() && b[s].ok());
      EXPECT_NEAR(a[s].result.head, b[s].result.head, 0.005 * b[s].result.head);
      const double own = schultz.rec.stageHead[s + 1];
      EXPECT_NEAR(own, a[s].result.head * kFeetPerJKg, r.ownAgreement * own);
    }
    EXPECT_EQ(!Of(schultz, CheckCode::kHeadDiffers).empty(), r.warned);
  }
}

// The phase of a state and its dew point: a liquid at suction is warned of with the
// program's own method too (a Peng-Robinson phase test of the composition), a vapour within
// 5 K of its dew point with a real-gas method.
TEST_F(RealGasRunTest, LiquidsAndStatesNearTheirDewPointAreWarnedOf) {
  RunDatabase db = Database();
  struct Row {
    const char* what;
    LoadedCase c;
    const char* method;
    CheckCode code;  // expected at stage 1 suction
    bool expected;
  } rows[] = {
      {"propane at 150 psia and 60 F, own method", Case({{kPropane, 100}}, 150, 60, 300), "",
       CheckCode::kPhase, true},
      {"the same on Peng-Robinson", Case({{kPropane, 100}}, 150, 60, 300), "peng-robinson",
       CheckCode::kPhase, true},
      {"the same on GERG-2008", Case({{kPropane, 100}}, 150, 60, 300), "gerg-2008",
       CheckCode::kPhase, true},
      {"propane at 100 psia, 60 F: 2 K from its dew point", Case({{kPropane, 100}}, 100, 60, 200),
       "peng-robinson", CheckCode::kNearDewPoint, true},
      {"propane at 60 psia, 60 F: far from it", Case({{kPropane, 100}}, 60, 60, 120),
       "peng-robinson", CheckCode::kNearDewPoint, false},
      {"propane at 60 psia, own method: no liquid", Case({{kPropane, 100}}, 60, 60, 120), "",
       CheckCode::kPhase, false},
      {"methane, own method", Case({{kMethane, 100}}, 300, 60, 900), "", CheckCode::kPhase,
       false},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    const RoutineRun run =
        RunRoutine(Routine::kCompressorDesign, r.c, db, {}, RealGasOptionsNamed(r.method, ""));
    bool found = false;
    for (const CheckWarning& w : Of(run, r.code)) {
      if (w.stage == 1 && w.place == StagePlace::kSuction) {
        found = true;
        EXPECT_NEAR(w.value, 60, 1e-9);
        EXPECT_NE(WarningText(w, UnitSystem::kUs).find("60.0 F"), std::string::npos);
      }
    }
    EXPECT_EQ(found, r.expected);
  }
}

// GERG-2008's range: a discharge above 450 K is outside the normal range, above 700 K outside
// the range of the equation; Peng-Robinson says nothing of either.
TEST_F(RealGasRunTest, GergRangeIsWarnedOfWhereItEnds) {
  RunDatabase db = Database();
  struct Row {
    const char* what;
    LoadedCase c;
    const char* method;
    CheckCode code;
    bool expected;
  } rows[] = {
      {"CO2 14.7 to 100 psia: 509 K", Case({{kCo2, 100}}, 14.7, 60, 100), "gerg-2008",
       CheckCode::kOutsideNormalRange, true},
      {"methane from 400 F at a ratio of 10", Case({{kMethane, 100}}, 50, 400, 500), "gerg-2008",
       CheckCode::kOutsideEquationRange, true},
      {"the same on Peng-Robinson", Case({{kMethane, 100}}, 50, 400, 500), "peng-robinson",
       CheckCode::kOutsideEquationRange, false},
      {"methane 300 to 900 psia", Case({{kMethane, 100}}, 300, 60, 900), "gerg-2008",
       CheckCode::kOutsideNormalRange, false},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    const RoutineRun run =
        RunRoutine(Routine::kCompressorDesign, r.c, db, {}, RealGasOptionsNamed(r.method, ""));
    const auto w = Of(run, r.code);
    EXPECT_EQ(!w.empty(), r.expected);
    for (const CheckWarning& x : w) EXPECT_EQ(x.place, StagePlace::kDischarge);
  }
}

// The gas a method cannot take is an input error that names it; gases estimated for
// Peng-Robinson are warned of by name.
TEST_F(RealGasRunTest, GasesAMethodCannotTakeAreRefusedByName) {
  RunDatabase db = Database();
  LoadedCase typed;
  typed.rec = Case({}, 300, 90, 900).rec;
  typed.rec.gasDataMode = "1";
  typed.rec.mixMolWeight = 18.5;
  typed.rec.mixCritTempR = 370;
  typed.rec.mixCritPressure = 670;
  typed.rec.mixK = 1.27;
  struct Row {
    const char* what;
    LoadedCase c;
    const char* method;
    const char* refused;    // a text of the InputError, or "" when accepted
    const char* estimated;  // the gas warned of as estimated, or ""
  } rows[] = {
      {"ethylene on GERG-2008", Case({{kMethane, 50}, {kEthylene, 50}}, 300, 90, 900),
       "gerg-2008", "ETHYLENE", ""},
      {"ethylene on Peng-Robinson", Case({{kMethane, 50}, {kEthylene, 50}}, 300, 90, 900),
       "peng-robinson", "", ""},
      {"an added gas on GERG-2008", Case({{kMethane, 90}, {kAdded, 10}}, 300, 90, 900),
       "gerg-2008", "CHLORINE", ""},
      {"an added gas on Peng-Robinson", Case({{kMethane, 90}, {kAdded, 10}}, 300, 90, 900),
       "peng-robinson", "", "CHLORINE"},
      {"typed properties on GERG-2008", typed, "gerg-2008", "properties", ""},
      {"typed properties on Peng-Robinson", typed, "peng-robinson", "", kTypedGas},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    const RealGasOptions opt = RealGasOptionsNamed(r.method, "");
    if (*r.refused != '\0') {
      try {
        RunRoutine(Routine::kCompressorDesign, r.c, db, {}, opt);
        ADD_FAILURE() << "accepted";
      } catch (const InputError& e) {
        EXPECT_EQ(e.input, "method");
        EXPECT_NE(std::string(e.what()).find(r.refused), std::string::npos) << e.what();
      }
      continue;
    }
    const RoutineRun run = RunRoutine(Routine::kCompressorDesign, r.c, db, {}, opt);
    ASSERT_TRUE(run.design->realGas);
    for (const RealGasStage& s : run.design->realGas->stages) EXPECT_TRUE(s.ok()) << s.error;
    const auto w = Of(run, CheckCode::kEstimatedComponent);
    ASSERT_EQ(w.size(), *r.estimated != '\0' ? 1u : 0u);
    if (!w.empty()) {
      EXPECT_EQ(w[0].subject, r.estimated);
      EXPECT_NE(WarningText(w[0], UnitSystem::kUs).find(r.estimated), std::string::npos);
    }
  }
}

// The curve routines take no real-gas method, before anything is computed.
TEST_F(RealGasRunTest, CurveRoutinesRefuseARealGasMethod) {
  RunDatabase db = Database();
  for (Routine routine : {Routine::kPerformanceAnalysis, Routine::kTestingPerformance,
                          Routine::kGasMixture}) {
    try {
      RunRoutine(routine, LoadedCase{}, db, {}, RealGasOptionsNamed("peng-robinson", ""));
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.input, "method");
    }
  }
}

}  // namespace
}  // namespace velox

namespace velox {
namespace {

// Every point of a real-gas sweep is the design of that point's inputs along the path, on
// one model shared by every thread, whatever the number of threads: nothing of one point
// leaks into the next.
class RealGasSweepSink : public SweepSink {
 public:
  explicit RealGasSweepSink(std::int64_t n) : heads(static_cast<std::size_t>(n)) {}
  void Point(int, const SweepPoint& p) override {
    auto& h = heads[static_cast<std::size_t>(p.index)];
    h.clear();
    if (p.realGas == nullptr) return;
    for (const RealGasStage& s : p.realGas->stages) h.push_back(s.ok() ? s.result.head : -1);
  }
  bool Chunk(int, std::int64_t, std::int64_t) override { return true; }
  std::vector<std::vector<double>> heads;
};

TEST_F(RealGasRunTest, ASweepPointIsTheDesignOfItsInputsAlongThePath) {
  RunDatabase db = Database();
  const LoadedCase c = Case({{kMethane, 85}, {kEthane, 10}, {kCo2, 5}}, 300, 80, 900, 0);
  const SweepPlan plan({{"outletPressure", 600, 3000, 600, -1}, {"inletTempF", 40, 120, 20, -1}}, {},
                       UnitSystem::kUs, RealGasOptionsNamed("gerg-2008", "multistep"));
  InputsAsTheyStand steps([&db]() -> const GasTable& { return db.Require(); }, c.fileGasCount);
  CaseRecord base = c.rec;
  base.stageChoice = "A";
  base = plan.Base(base, steps);
  const std::optional<RealGasModel> model = plan.RealGasModelFor(base, db.Require());
  ASSERT_TRUE(model);
  const SweepPoints points(base, plan.axes(), ApplyProcessDefaults, UnitSystem::kUs, &*model);
  ASSERT_TRUE(points.layout().realGas);
  std::vector<std::vector<double>> first;
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    RealGasSweepSink sink(points.count());
    SweepRunOptions options;
    options.jobs = jobs;
    RunSweepPoints(points, sink, options);
    if (first.empty()) first = sink.heads;
    EXPECT_EQ(sink.heads, first);
  }
  // Points of one and of several stages, each the design run of its own inputs.
  std::set<std::size_t> stageCounts;
  for (std::int64_t p = 0; p < points.count(); p += 3) {
    CaseRecord rec;
    double values[2];
    ASSERT_FALSE(points.Compute(p, rec, values));
    LoadedCase one = c;
    one.rec.stageChoice = "A";
    const RoutineRun run = RunRoutine(
        Routine::kCompressorDesign, one, db,
        {NumberSetting("outletPressure", values[0], UnitSystem::kUs),
         NumberSetting("inletTempF", values[1], UnitSystem::kUs)},
        RealGasOptionsNamed("gerg-2008", "multistep"));
    const auto& stages = run.design->realGas->stages;
    ASSERT_EQ(stages.size(), first[static_cast<std::size_t>(p)].size());
    stageCounts.insert(stages.size());
    for (std::size_t s = 0; s < stages.size(); ++s) {
      EXPECT_DOUBLE_EQ(stages[s].result.head, first[static_cast<std::size_t>(p)][s]);
    }
  }
  EXPECT_GT(stageCounts.size(), 1u);
}

}  // namespace
}  // namespace velox

namespace velox {
namespace {

std::string Fixed1(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The PDF's inputs page names a design's methods, the program's own when no other was asked
// for, and with a real-gas method each stage's own head and discharge temperature beside
// the path's with their differences.
TEST_F(RealGasRunTest, TheInputsPageNamesTheMethodsAndTheDifference) {
  RunDatabase db = Database();
  const LoadedCase c = Case({{kMethane, 90}, {kEthane, 10}}, 200, 80, 1200, 3);
  auto has = [](const std::vector<std::string>& lines, const std::string& s) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(s) != std::string::npos; });
  };
  const RoutineRun standard = RunRoutine(Routine::kCompressorDesign, c, db, {});
  const std::vector<std::string> plain =
      ReportInputLines(standard.rec, db.Require(), Routine::kCompressorDesign);
  EXPECT_TRUE(has(plain, "standard (the program's own)"));
  EXPECT_FALSE(has(plain, "own / real gas"));
  for (const char* method : {"peng-robinson", "gerg-2008"}) {
    SCOPED_TRACE(method);
    const RoutineRun run = RunRoutine(Routine::kCompressorDesign, c, db, {},
                                      RealGasOptionsNamed(method, "multistep"));
    const RealGasDesign& d = *run.design->realGas;
    const std::vector<std::string> lines =
        ReportInputLines(run.rec, db.Require(), Routine::kCompressorDesign, &d);
    EXPECT_TRUE(has(lines, d.modelName + " (" + method + ")"));
    EXPECT_TRUE(has(lines, "multistep (multistep)"));
    EXPECT_FALSE(has(lines, "standard (the program's own)"));
    for (const RealGasStage& s : d.stages) {
      const double head = s.result.head * kFeetPerJKg;
      const double own = run.rec.stageHead[s.stage];
      bool found = false;
      for (const std::string& l : lines) {
        found = found || (l.find(Fixed1(own)) != std::string::npos &&
                          l.find(Fixed1(head)) != std::string::npos &&
                          l.find(Fixed1(s.result.discharge.T * 1.8 - 459.67)) != std::string::npos);
      }
      EXPECT_TRUE(found) << "stage " << s.stage;
    }
    for (const std::string& l : lines) EXPECT_LE(l.size(), 80u) << l;
  }
}

}  // namespace
}  // namespace velox
