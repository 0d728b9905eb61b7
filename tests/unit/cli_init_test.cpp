// `velox init`: the delivered database is found from the running program and copied byte
// for byte, and never over a VELOX4.DTA of any letter case.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/Init.h"
#include "support/VeloxTest.h"

namespace velox::cli {
namespace {

using testkit::ReadFile;
using testkit::WriteFile;

class InitTest : public testkit::TempFolderTest {};

TEST_F(InitTest, TheBuildTreeTakesTheSourceTreesDatabase) {
  // The test programs run from the build tree, as the program does there.
  const std::string from = DeliveredGasDatabase();
  ASSERT_FALSE(from.empty());
  EXPECT_TRUE(std::filesystem::equivalent(from, testkit::DeliveredDatabase()));
}

TEST_F(InitTest, CopiesTheDatabaseWhole) {
  const InitOutcome o = InitGasDatabase(testkit::DeliveredDatabase().string());
  EXPECT_TRUE(o.copied) << o.message;
  EXPECT_EQ(ReadFile(dir_ / "VELOX4.DTA"), ReadFile(testkit::DeliveredDatabase()));
  // Nothing but the database is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(InitTest, NeverReplacesADatabaseInAnyLetterCase) {
  for (const char* name : {"VELOX4.DTA", "velox4.dta", "Velox4.Dta"}) {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e);
    WriteFile(dir_ / name, "my own gases\r\n");
    const InitOutcome o = InitGasDatabase(testkit::DeliveredDatabase().string());
    EXPECT_FALSE(o.copied) << name;
    EXPECT_NE(o.message.find(name), std::string::npos) << o.message;
    EXPECT_EQ(ReadFile(dir_ / name), "my own gases\r\n") << name;
    if (std::string(name) != "VELOX4.DTA") {
      EXPECT_FALSE(std::filesystem::exists(dir_ / "VELOX4.DTA"));
    }
  }
}

TEST_F(InitTest, AMissingSourceIsAnErrorAndLeavesNoFile) {
  testkit::ExpectRunTimeError(kErrFileNotFound,
                              [&] { InitGasDatabase((dir_ / "nowhere" / "VELOX4.DTA").string()); });
  EXPECT_FALSE(std::filesystem::exists(dir_ / "VELOX4.DTA"));
}

TEST_F(InitTest, AFolderThatCannotBeWrittenIsAnError) {
  testkit::ExpectRunTimeError(kErrPathAccess, [&] {
    InitGasDatabase(testkit::DeliveredDatabase().string(), (dir_ / "missing").string());
  });
}

}  // namespace
}  // namespace velox::cli
