// The command line in-process over the fixture cases: every sweep row is the design the
// routine computes for those inputs.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "calc/Design.h"
#include "cli/CaseRun.h"
#include "cli/CommandLine.h"
#include "engine/InputRules.h"
#include "engine/Steps.h"
#include "format/NumberFormat.h"
#include "support/VeloxTest.h"

namespace velox::cli {
namespace {

class CommandTest : public testkit::TempFolderTest {
 protected:
  void SetUp() override {
    CopyDelivered();
    const auto cases = std::filesystem::path(VELOX_SOURCE_DIR) / "tests" / "cli" / "cases";
    for (const auto& e : std::filesystem::directory_iterator(cases)) {
      std::filesystem::copy_file(e.path(), dir_ / e.path().filename());
    }
  }
  int Run(std::vector<const char*> args) {
    args.insert(args.begin(), "velox");
    out_.str("");
    err_.str("");
    return RunCommandLine(static_cast<int>(args.size()), args.data(), out_, err_);
  }
  std::ostringstream out_, err_;
};

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
         start = comma + 1) {
      fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

double Number(const std::string& text) {
  double v = 0;
  EXPECT_TRUE(ParseNumber(text, v)) << text;
  return v;
}

TEST_F(CommandTest, EverySweepRowIsTheDesignOfItsInputs) {
  ASSERT_EQ(Run({"sweep", "MIXED.VX", "--vary", "outletPressure=0:600:150", "--vary",
                 "inletTempF=0:150:50", "--csv"}),
            kExitDone)
      << err_.str();
  const auto rows = CsvRows(out_.str());
  ASSERT_EQ(rows.size(), 1u + 5 * 4);
  EXPECT_EQ(rows[0][0], "outletPressure_psia");
  EXPECT_EQ(rows[0][1], "inletTemp_F");
  GasDatabase db;
  // The case as the routine would compute it with those two inputs typed.
  auto designAt = [&](double outletPressure, double inletTempF) {
    LoadedCase c = ReadCase("MIXED.VX", db);
    InputsAsTheyStand steps([&db]() -> const GasTable& { return db.Require(); },
                            c.fileGasCount);
    DesignInputSteps(c.rec, steps);
    c.rec.outletPressure = outletPressure;
    c.rec.inletTempF = inletTempF;
    ApplyProcessDefaults(c.rec);
    DesignCalc(c.rec);
    return c.rec;
  };
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The first axis outermost; a 0 shows as the default it became.
    const double p = 150.0 * static_cast<double>((i - 1) / 4);
    const double t = 50.0 * static_cast<double>((i - 1) % 4);
    EXPECT_EQ(Number(rows[i][0]), p == 0 ? 100 : p);
    EXPECT_EQ(Number(rows[i][1]), t == 0 ? 60 : t);
    const CaseRecord rec = designAt(p, t);
    EXPECT_EQ(rows[i][2], std::to_string(rec.stageCount)) << i;
    // The stage count, the actual, standard and mass flows, the head and the power.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Number(rows[i][6])),
              std::bit_cast<std::uint64_t>(rec.totalHead))
        << i;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Number(rows[i][7])),
              std::bit_cast<std::uint64_t>(rec.totalGasHP))
        << i;
  }
  // A typed 0 is the screen's default: 100 psia, 60 F.
  auto gasHPAt = [&](double outletPressure, double inletTempF) {
    return std::bit_cast<std::uint64_t>(designAt(outletPressure, inletTempF).totalGasHP);
  };
  auto rowGasHP = [&](int p, int t) {
    return std::bit_cast<std::uint64_t>(Number(rows[static_cast<std::size_t>(1 + p * 4 + t)][7]));
  };
  EXPECT_EQ(rowGasHP(0, 1), gasHPAt(100, 50));
  EXPECT_EQ(rowGasHP(1, 0), gasHPAt(150, 60));
}

// The plot of a case that holds a curve, to a file or to standard output with -o -; a case
// without one (a design case: no point counted, none typed) is refused before anything is
// drawn or written.
TEST_F(CommandTest, PlotNeedsACurveAndWritesStandardOutputForDash) {
  struct Case {
    const char* routine;
    const char* file;
    bool plotted;
  } cases[] = {
      {"performance", "PERF.VX", true},
      {"test", "FIELD.VX", true},
      {"performance", "COMPR.VX", false},
      {"test", "TYPED.VX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " " + c.file);
    const int toFile = Run({"plot", "--routine", c.routine, "-o", "curve.png", c.file});
    const std::string fileErr = err_.str();
    const int toOut = Run({"plot", "--routine", c.routine, "-o", "-", c.file});
    EXPECT_FALSE(std::filesystem::exists("-"));
    if (c.plotted) {
      EXPECT_EQ(toFile, kExitDone) << fileErr;
      EXPECT_EQ(toOut, kExitDone) << err_.str();
      EXPECT_EQ(err_.str(), "");
      EXPECT_EQ(out_.str().substr(0, 8), "\x89PNG\r\n\x1a\n");
      EXPECT_EQ(out_.str(), testkit::ReadFile("curve.png"));
      std::filesystem::remove("curve.png");
      continue;
    }
    const std::string refused = std::string("velox: no performance curve in ") + c.file + "\n";
    EXPECT_EQ(toFile, kExitCaseFailed);
    EXPECT_EQ(fileErr, refused);
    EXPECT_FALSE(std::filesystem::exists("curve.png"));
    EXPECT_EQ(toOut, kExitCaseFailed);
    EXPECT_EQ(err_.str(), refused);
    EXPECT_EQ(out_.str(), "");
  }
}

// Curves that cannot be converted fail with their reason, one line each, and the good case
// beside them is done: a negative value in the curve is a damaged file where it stands,
// whether its flows add up to 0 (which would take the default curve) or not; a point with a
// flow but no pressure at another speed is named.
TEST_F(CommandTest, CurvesThatCannotBeConvertedNameTheirFault) {
  // The case file `from` with its line `line` (from 1) replaced.
  auto variant = [&](const char* from, std::size_t line, const std::string& text) {
    std::vector<std::string> lines = testkit::CrLfLines(testkit::ReadFile(dir_ / from));
    lines.at(line - 1) = text;
    return testkit::JoinCrLf(lines);
  };
  struct Case {
    const char* file;
    const char* from;
    std::size_t line;
    const char* text;
    const char* error;
  } cases[] = {
      {"NEGSUM.VX", "PERF.VX", 35, "-22000,35,0,0,0",
       "velox: NEGSUM.VX: line 35: a negative curve flow: damaged data file (error 90)"},
      {"NEGFLOW.VX", "PERF.VX", 33, "-5000,40,0,0,0",
       "velox: NEGFLOW.VX: line 33: a negative curve flow: damaged data file (error 90)"},
      {"NEGPRESS.VX", "PERF.VX", 34, "12000,-38,0,0,0",
       "velox: NEGPRESS.VX: line 34: a negative curve pressure: damaged data file (error 90)"},
      {"NOPRESS.VX", "SPEED.VX", 34, "12000,0,0,0,0",
       "velox: NOPRESS.VX: point 2 has a flow but no discharge pressure: illegal function call "
       "(error 5)"},  // the user's curve, no program fault: no place to report
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testkit::WriteFile(dir_ / c.file, variant(c.from, c.line, c.text));
    EXPECT_EQ(Run({"performance", c.file, "PERF.VX"}), kExitCaseFailed) << out_.str();
    EXPECT_EQ(err_.str(), std::string(c.error) + "\n");
    EXPECT_NE(out_.str().find("PERF.VX"), std::string::npos) << out_.str();
  }
}

}  // namespace
}  // namespace velox::cli
