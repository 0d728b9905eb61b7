// The one routine run of the front ends: a case held in memory is the case its saved file
// reads back as, and a run gives the routine's result, the screens' notices and the
// warnings as values, with the run's inputs set before the steps and the database read
// only by the routines that mix a gas.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CaseFile.h"
#include "engine/CaseJson.h"
#include "engine/GasFile.h"
#include "engine/RoutineRun.h"
#include "engine/UnitSystem.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace velox::testkit;

class RoutineRunTest : public TempFolderTest {
 protected:
  // The database of `gasCount` of the delivered gases (-1: none at all), and nothing else.
  RunDatabase Database(int gasCount) {
    GasLookup lookup;
    lookup.explicitPath = (dir_ / "GASES.DTA").string();
    lookup.explicitOnly = true;
    std::filesystem::remove(dir_ / "GASES.DTA");
    if (gasCount >= 0) {
      GasTable t;
      ReadGasDatabase(t, ReadFile(DeliveredDatabase()));
      t.gasCount = static_cast<std::int16_t>(gasCount);
      WriteFile(dir_ / "GASES.DTA", GasDatabaseBytes(t));
    }
    return RunDatabase(std::make_shared<GasSource>(std::move(lookup)));
  }
  static LoadedCase Fixture(const std::string& name, RunDatabase& db) {
    const auto path = std::filesystem::path(VELOX_SOURCE_DIR) / "tests" / "cli" / "cases" / name;
    LoadedCase c;
    c.fileGasCount = ReadCaseFile(ReadFile(path), name, db.CountForCases(), c.rec);
    return c;
  }
};

CaseRecord CaseOfJson(const char* json) { return CaseFromJson(ParseCaseJson(json)).rec; }

// Whatever a front end holds, the run takes the record its file would be read back as: the
// percentages of the gases both have, the tables within their counts, the F of the R held,
// every number as the file writes it, and the file's gas count (the database's for a case
// never saved).
TEST_F(RoutineRunTest, AHeldCaseIsTheCaseItsFileReadsBackAs) {
  CaseRecord many;  // percentages beyond the gases of the database
  many.volPercent[1] = 50;
  many.volPercent[22] = 50;
  CaseRecord stale = WorkedDesignCase();  // rows beyond the counts
  stale.stageCount = 1;
  stale.stageSuctP[3] = 5;
  stale.stageDischACFM[7] = 9;
  stale.curvePointCount = 2;
  stale.designCurve[5][1] = 7;
  stale.testCurve[3][2] = 8;
  stale.inletTempF = 12;
  struct Case {
    const char* what;
    CaseRecord rec;
    std::optional<int> fileGasCount;
    int databaseGases;  // -1: no database
  } cases[] = {
      {"a file of 22 gases on 21", many, 22, 21},
      {"a file of 10 gases on 21", many, 10, 21},
      {"never saved: the database's count", many, std::nullopt, 21},
      {"never saved, no database", many, std::nullopt, -1},
      {"no database: every percentage kept", many, 25, -1},
      {"tables beyond their counts", stale, 21, 21},
      {"numbers of 17 digits and an F given",
       CaseOfJson(R"({"outletPressure": 0.30000000000000004, "inletTempF": 60.1,
                      "interstageTempF": 100.07, "polytropicEff": 74.00000000000001,
                      "designK": 1.2999999999999998})"),
       std::nullopt, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunDatabase db = Database(c.databaseGases);
    const LoadedCase held = HeldCase(c.rec, c.fileGasCount, db, "HELD");
    CaseRecord saved = c.rec;
    saved.caseFileName = "HELD";
    CaseRecord back;
    back.caseFileName = "HELD";
    const int count = ReadCaseFile(
        CaseFileBytes(saved, c.fileGasCount.value_or(db.CountForCases())), "HELD.VX",
        db.CountForCases(), back);
    EXPECT_EQ(held.fileGasCount, count);
    EXPECT_TRUE(held.rec == back);
    EXPECT_EQ(held.rec.outletPressure, back.outletPressure);
    EXPECT_EQ(held.rec.inletTempR, back.inletTempR);
  }
}

// A run gives the typed result of its routine, the notices in the order the screens would
// show them and the result's warnings; only the routines that mix a gas need the database.
TEST_F(RoutineRunTest, ARunGivesItsResultNoticesAndWarnings) {
  using K = Notice::Kind;
  struct Case {
    const char* what;
    Routine routine;
    const char* file;
    int databaseGases;
    std::vector<K> notices;
    bool design, curve;
  } cases[] = {
      {"design of a composition saved with 21 gases, on 20", Routine::kCompressorDesign,
       "MIXED.VX", 20, {K::kGasCountDiffers, K::kNormalised}, true, false},
      {"the gas mixture of it", Routine::kGasMixture, "MIXED.VX", 20,
       {K::kGasCountDiffers, K::kNormalised}, false, false},
      {"design of the same count", Routine::kCompressorDesign, "MIXED.VX", 21, {K::kNormalised},
       true, false},
      {"design of typed properties, no database", Routine::kCompressorDesign, "TYPED.VX", -1, {},
       true, false},
      {"performance, no database", Routine::kPerformanceAnalysis, "PERF.VX", -1, {}, false, true},
      {"test, no database", Routine::kTestingPerformance, "FIELD.VX", -1, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunDatabase db = Database(c.databaseGases);
    LoadedCase loaded = Fixture(c.file, db);
    // Percentages that add up to 90: the composition screen normalises them.
    if (std::string(c.file) == "MIXED.VX") loaded.rec.volPercent[1] -= 10;
    const RoutineRun run = RunRoutine(c.routine, loaded, db, {});
    std::vector<K> kinds;
    for (const Notice& n : run.notices) kinds.push_back(n.kind);
    EXPECT_EQ(kinds, c.notices);
    EXPECT_EQ(run.design.has_value(), c.design);
    EXPECT_EQ(run.curve.has_value(), c.curve);
    if (!run.notices.empty() && kinds.front() == K::kGasCountDiffers) {
      EXPECT_EQ(run.notices.front().fileGasCount, 21);
      EXPECT_EQ(run.notices.front().databaseGasCount, 20);
    }
    if (run.design) {
      EXPECT_GT(run.rec.totalGasHP, 0);
    }
    if (c.routine == Routine::kGasMixture) {
      EXPECT_GT(run.rec.mixMolWeight, 0);
    }
  }
}

// The run's inputs are set, in their units, before the screens are left: a 0 becomes the
// screen's default, an SI pressure reaches the design in psia, and a setting the case's flow
// units cannot hold is refused before the database is asked for.
TEST_F(RoutineRunTest, SettingsAreTheInputsOfTheSteps) {
  RunDatabase db = Database(21);
  const LoadedCase c = Fixture("MIXED.VX", db);
  const RoutineRun run =
      RunRoutine(Routine::kCompressorDesign, c, db,
                 {NumberSetting("outletPressure", 700, UnitSystem::kSi),
                  NumberSetting("polytropicEff", 0, UnitSystem::kUs)});
  EXPECT_EQ(run.rec.outletPressure, 700 / kKpaPerPsi);
  EXPECT_NEAR(run.rec.stageDischP[static_cast<std::size_t>(run.rec.stageCount)],
              700 / kKpaPerPsi, 1e-9);
  EXPECT_GT(run.rec.polytropicEff, 0);

  RunDatabase none = Database(-1);
  LoadedCase lbMin = c;
  lbMin.rec.flowUnits = "2";
  EXPECT_THROW(RunRoutine(Routine::kCompressorDesign, lbMin, none,
                          {NumberSetting("inletFlow", 9000, UnitSystem::kSi)}),
               InputError);
  ExpectRunTimeError(kErrFileNotFound,
                     [&] { RunRoutine(Routine::kCompressorDesign, lbMin, none, {}); });
}

// The warnings of a run are those of its result.
TEST_F(RoutineRunTest, TheWarningsAreTheResults) {
  RunDatabase db = Database(21);
  LoadedCase low{WorkedDesignCase(), 21};
  low.rec.polytropicEff = 40;
  const RoutineRun run = RunRoutine(Routine::kCompressorDesign, low, db, {});
  bool low40 = false;
  for (const CheckWarning& w : run.warnings()) {
    low40 = low40 || (w.code == CheckCode::kEfficiencyLow && w.value == 40);
  }
  EXPECT_TRUE(low40);
  EXPECT_EQ(run.warnings().size(), run.design->warnings.size());
  const RoutineRun mixture =
      RunRoutine(Routine::kGasMixture, Fixture("MIXED.VX", db), db, {});
  EXPECT_TRUE(mixture.warnings().empty());
}

}  // namespace
}  // namespace velox
