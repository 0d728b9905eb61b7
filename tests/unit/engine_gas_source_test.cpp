// The gas source of every front end: the one lookup order, one read kept while the file stays
// the same, another read when it changed, and one table for the whole of a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/GasFile.h"
#include "engine/GasSource.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace velox::testkit;

class GasSourceTest : public TempFolderTest {
 protected:
  void TearDown() override { ::unsetenv("VELOX_GAS_DATABASE"); }
  // Replaces the file as the gas screens do: a new file renamed over the old one.
  void Replace(const std::filesystem::path& file, int gasCount) {
    GasTable t;
    ReadGasDatabase(t, ReadFile(DeliveredDatabase()));
    t.gasCount = static_cast<std::int16_t>(gasCount);
    WriteFile(dir_ / "new.tmp", GasDatabaseBytes(t));
    std::filesystem::rename(dir_ / "new.tmp", file);
  }
};

TEST_F(GasSourceTest, TheCurrentFolderFirstThenExplicitEnvironmentDelivered) {
  struct Case {
    const char* here;  // the name of the current folder's database, or none
    const char* option;
    const char* environment;
    const char* delivered;
    const char* path;
    const char* namedBy;
  } cases[] = {
      {"VELOX4.DTA", "/opt/a.dta", "/opt/b.dta", "/usr/share/velox/VELOX4.DTA", "VELOX4.DTA", ""},
      {"velox4.dta", "/opt/a.dta", nullptr, "", "velox4.dta", ""},
      {nullptr, "/opt/a.dta", "/opt/b.dta", "/usr/share/velox/VELOX4.DTA", "/opt/a.dta",
       "--gas-database"},
      {nullptr, "", "/opt/b.dta", "/usr/share/velox/VELOX4.DTA", "/opt/b.dta",
       "VELOX_GAS_DATABASE"},
      {nullptr, "", "", "/usr/share/velox/VELOX4.DTA", "/usr/share/velox/VELOX4.DTA", "delivered"},
      {nullptr, "", nullptr, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::filesystem::remove(dir_ / "VELOX4.DTA");
    std::filesystem::remove(dir_ / "velox4.dta");
    if (c.here != nullptr) CopyDelivered(c.here);
    const FoundGasDatabase s = FindGasDatabase(c.option, c.environment, c.delivered);
    EXPECT_EQ(s.path, c.path);
    EXPECT_EQ(s.namedBy, c.namedBy);
  }
}

// The source looks the file up on every call but reads it only when it is another file or
// has changed: an add in another program is seen, an unchanged file is not read again.
TEST_F(GasSourceTest, AFileIsReadAgainOnlyWhenItChanged) {
  Replace(dir_ / "elsewhere.dta", 22);
  GasSource source({.explicitPath = (dir_ / "elsewhere.dta").string()});
  const auto first = source.Current();
  EXPECT_EQ(first->found.namedBy, "--gas-database");
  EXPECT_EQ(first->table.gasCount, 22);
  EXPECT_EQ(source.Current(), first);  // kept
  Replace(dir_ / "elsewhere.dta", 23);  // another program's F2
  const auto second = source.Current();
  EXPECT_EQ(second->table.gasCount, 23);
  EXPECT_EQ(source.Current(), second);
  Replace(dir_ / "VELOX4.DTA", 21);  // the current folder's comes first once it is there
  EXPECT_EQ(source.Current()->found.path, "VELOX4.DTA");
  EXPECT_EQ(source.Current()->table.gasCount, 21);
  std::filesystem::remove(dir_ / "VELOX4.DTA");
  ::setenv("VELOX_GAS_DATABASE", "/nonexistent/VELOX4.DTA", 1);
  GasSource fromEnvironment({});
  EXPECT_EQ(fromEnvironment.Current()->found.namedBy, "VELOX_GAS_DATABASE");
  // A missing file is looked for again on the next call.
  if (auto e = ExpectRunTimeError(kErrFileNotFound, [&] {
        if (const auto& err = fromEnvironment.Current()->error) throw *err;
      })) {
    EXPECT_EQ(e->detail(),
              "gas database /nonexistent/VELOX4.DTA (VELOX_GAS_DATABASE): file not found");
  }
  ::setenv("VELOX_GAS_DATABASE", (dir_ / "elsewhere.dta").string().c_str(), 1);
  EXPECT_EQ(fromEnvironment.Current()->table.gasCount, 23);
}

TEST_F(GasSourceTest, AnExplicitOnlyFileIsThatFileAndNoneIsAnErrorNamingTheWayOut) {
  Replace(dir_ / "VELOX4.DTA", 21);
  Replace(dir_ / "mine.dta", 25);
  GasSource only({.explicitPath = "mine.dta", .explicitName = "gases", .explicitOnly = true});
  EXPECT_EQ(only.Current()->table.gasCount, 25);
  std::filesystem::remove(dir_ / "VELOX4.DTA");
  if (auto e = ExpectRunTimeError(kErrFileNotFound, [&] {
        RunDatabase run(std::make_shared<GasSource>(GasLookup{.howToName = "gases=PATH names one"}));
        EXPECT_FALSE(run.Available());
        EXPECT_EQ(run.CountForCases(), GasTable::kCapacity);
        EXPECT_EQ(run.TableOrEmpty().gasCount, 0);
        run.Require();
      })) {
    EXPECT_EQ(e->detail(),
              "no VELOX4.DTA here and none installed ('velox init' copies one here, gases=PATH "
              "names one)");
  }
}

// One run sees one table, whatever happens to the file meanwhile; the next run sees the new.
TEST_F(GasSourceTest, ARunKeepsTheTableItTookFirst) {
  Replace(dir_ / "VELOX4.DTA", 22);
  auto source = std::make_shared<GasSource>(GasLookup{});
  int told = 0;
  RunDatabase run(source, [&](const FoundGasDatabase&) { ++told; });
  EXPECT_EQ(run.CountForCases(), 22);
  Replace(dir_ / "VELOX4.DTA", 24);
  EXPECT_EQ(run.Require().gasCount, 22);
  EXPECT_EQ(RunDatabase(source).Require().gasCount, 24);
  EXPECT_EQ(told, 0);  // the current folder's is not named
}

}  // namespace
}  // namespace velox
