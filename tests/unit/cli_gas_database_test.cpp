// The gas database of the command line: the engine's lookup (engine_gas_source_test.cpp)
// with --gas-database, named on the notices when it is not the current folder's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/CaseRun.h"
#include "support/VeloxTest.h"

namespace velox::cli {
namespace {

class GasDatabaseTest : public testkit::TempFolderTest {};

// A database read from elsewhere is named on the notices, and read as the current folder's
// would be; one that is missing is an error that names it.
TEST_F(GasDatabaseTest, ADatabaseFromElsewhereIsNamedAndRead) {
  CopyDelivered("gases.dta");
  std::ostringstream notices;
  GasDatabase db((dir_ / "gases.dta").string(), &notices);
  EXPECT_EQ(db.Require().gasCount, 21);
  EXPECT_EQ(notices.str(),
            "velox: gas database " + (dir_ / "gases.dta").string() + " (--gas-database)\n");

  std::ostringstream none;
  GasDatabase missing((dir_ / "none.dta").string(), &none);
  EXPECT_FALSE(missing.Available());
  try {
    missing.Require();
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.type(), kErrFileNotFound);
    EXPECT_EQ(e.detail(),
              "gas database " + (dir_ / "none.dta").string() + " (--gas-database): file not found");
  }
  EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace velox::cli
