// The sweep grid: axes parsed from NAME=FROM:TO:STEP, the points they give, and the
// usage errors of axes the process screen could not take; the text table's columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "calc/Design.h"
#include "engine/InputRules.h"
#include "cli/InputText.h"
#include "cli/Sweep.h"
#include "format/NumberFormat.h"
#include "support/WorkedCases.h"

namespace velox::cli {
namespace {

struct AxisCase {
  const char* vary;
  const char* input;
  std::vector<double> values;  // every value of the axis
};

// Parameters print as their values in the test list (not as bytes with addresses).
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.vary; }

class SweepAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(SweepAxisTest, GivesItsValues) {
  const AxisCase& c = GetParam();
  const SweepAxis axis = ParseSweepAxis(c.vary);
  EXPECT_STREQ(axis.input->name, c.input);
  ASSERT_EQ(axis.count, static_cast<std::int64_t>(c.values.size()));
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_DOUBLE_EQ(axis.Value(static_cast<std::int64_t>(i)), c.values[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, SweepAxisTest,
    ::testing::Values(
        AxisCase{"outletPressure=100:300:50", "outletPressure", {100, 150, 200, 250, 300}},
        // A step that does not divide the range stops before `to`.
        AxisCase{"outletPressure=100:950:300", "outletPressure", {100, 400, 700}},
        AxisCase{"inletTempF=60:60:10", "inletTempF", {60}},
        AxisCase{"inletTempF=60:60:0", "inletTempF", {60}},
        AxisCase{"polytropicEff=80:70:-5", "polytropicEff", {80, 75, 70}},
        // Decimal steps reach `to` although 0.1 has no exact double.
        AxisCase{"inletPressure=14:15:0.1",
                 "inletPressure",
                 {14, 14.1, 14.2, 14.3, 14.4, 14.5, 14.6, 14.7, 14.8, 14.9, 15}},
        AxisCase{"inletFlow=5000:999999.99:500000", "inletFlow", {5000, 505000}},
        AxisCase{"interstageTempF=1E2:2E2:5E1", "interstageTempF", {100, 150, 200}}));

TEST(SweepAxisTest, ThousandValuesOverTheRange) {
  const SweepAxis a = ParseSweepAxis("outletPressure=100:1099:1");
  EXPECT_EQ(a.count, 1000);
  EXPECT_EQ(a.Value(999), 1099);
}

class SweepAxisErrorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SweepAxisErrorTest, IsAUsageError) {
  EXPECT_THROW(ParseSweepAxis(GetParam()), UsageError) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Errors, SweepAxisErrorTest,
                         ::testing::Values("outletPressure", "outletPressure=100:200",
                                           "outletPressure=100:200:50:5", "outletpressure=1:2:1",
                                           "inletTempR=500:600:10", "stageCount=1:4:1",
                                           "outletPressure=100:200:0", "outletPressure=200:100:5",
                                           "outletPressure=100:200:-5", "outletPressure=-5:100:5",
                                           "outletPressure=100:10000:100",
                                           "inletFlow=1:1000000:1000", "outletPressure=a:b:c",
                                           "outletPressure=100:200:1e999", "=1:2:1",
                                           "outletPressure=100:200:1e-9"));

TEST(SweepColumns, NamesCarryTheUnits) {
  struct Named {
    const char* vary;
    UnitSystem units;
    const char* column;
  };
  for (const Named& n : {Named{"outletPressure=1:2:1", UnitSystem::kUs, "outletPressure_psia"},
                         Named{"outletPressure=1:2:1", UnitSystem::kSi, "outletPressure_kPa"},
                         Named{"inletTempF=1:2:1", UnitSystem::kUs, "inletTemp_F"},
                         Named{"inletTemp=1:2:1", UnitSystem::kSi, "inletTemp_C"},
                         Named{"interstageTempF=1:2:1", UnitSystem::kUs, "interstageTemp_F"},
                         Named{"polytropicEff=1:2:1", UnitSystem::kSi, "polytropicEff_percent"},
                         // The flow's units are a column of their own, as they vary by case.
                         Named{"inletFlow=1:2:1", UnitSystem::kUs, "inletFlow"},
                         Named{"inletFlow=1:2:1", UnitSystem::kSi, "inletFlow"}}) {
    EXPECT_EQ(SweepColumnName(*ParseSweepAxis(n.vary, n.units).input, n.units), n.column)
        << n.vary;
  }
}

// The columns where the texts of a table line end; texts are parted by two blanks or more,
// so that a title of words ("Gas HP") is one text.
std::vector<std::size_t> TextEnds(const std::string& line) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool last = i + 1 == line.size() ||
                      (line[i + 1] == ' ' && (i + 2 == line.size() || line[i + 2] == ' '));
    if (line[i] != ' ' && last) ends.push_back(i + 1);
  }
  return ends;
}

// Every title and unit ends where a column of the rows ends, one title to a column: the
// numbers stand under their titles.
TEST(SweepTable, TitlesAndUnitsStandOverTheirNumbers) {
  CaseRecord base = testkit::WorkedDesignCase();
  base.inletTempF = base.interstageTempF = 60;
  for (const std::vector<const char*>& varies :
       {std::vector<const char*>{"outletPressure=100:1000:300"},
        std::vector<const char*>{"inletTempF=40:100:30", "inletFlow=5000:20000:5000"},
        std::vector<const char*>{"polytropicEff=70:80:10"}}) {
    std::vector<SweepAxis> axes;
    for (const char* v : varies) axes.push_back(ParseSweepAxis(v));
    std::ostringstream out;
    ASSERT_EQ(RunSweep(base, axes, ApplyProcessDefaults, Format::kTable, out), 0);
    std::istringstream in(out.str());
    std::string titles, units, row;
    std::getline(in, titles);
    std::getline(in, units);
    int rows = 0;
    while (std::getline(in, row)) {
      ++rows;
      const std::vector<std::size_t> cells = TextEnds(row);
      EXPECT_EQ(TextEnds(titles), cells) << titles << "\n" << row;
      const std::set<std::size_t> cellEnds(cells.begin(), cells.end());
      for (std::size_t end : TextEnds(units)) {
        EXPECT_TRUE(cellEnds.count(end)) << units << "\n" << row;
      }
    }
    EXPECT_GT(rows, 1);
  }
}

// The numbers of the column `name` of a CSV text without quoted fields.
std::vector<double> CsvColumn(const std::string& csv, const std::string& name) {
  auto split = [](const std::string& line) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) f.push_back(cell);
    return f;
  };
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = split(line);
  const auto at = static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                           header.begin());
  EXPECT_LT(at, header.size()) << "no column " << name;
  std::vector<double> values;
  while (std::getline(in, line)) {
    const std::vector<std::string> row = split(line);
    double v = 0;
    EXPECT_TRUE(at < row.size() && ParseNumber(row[at], v)) << line;
    values.push_back(v);
  }
  return values;
}

// The values of an axis are FROM + i x STEP at the decimals typed: the last of 0:0.3:0.1
// is the double of 0.3 (not 0.30000000000000004), and its text is "0.3".
TEST(SweepAxisTest, ValuesAtTheDecimalsTyped) {
  struct Exact {
    const char* vary;
    std::int64_t index;
    double value;
  };
  for (const Exact& e : {Exact{"inletPressure=0:0.3:0.1", 3, 0.3},
                         Exact{"inletPressure=14.6:15:0.1", 3, 14.9},
                         Exact{"outletPressure=100.05:101:0.15", 5, 100.8},
                         Exact{"polytropicEff=70:80:2.5", 3, 77.5}}) {
    const SweepAxis a = ParseSweepAxis(e.vary);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Value(e.index)), std::bit_cast<std::uint64_t>(e.value))
        << e.vary;
  }
  std::ostringstream out;
  CaseRecord base = testkit::WorkedDesignCase();
  base.inletTempF = base.interstageTempF = 60;
  ASSERT_EQ(RunSweep(base, {ParseSweepAxis("inletPressure=14.4:14.7:0.1")}, ApplyProcessDefaults,
                     Format::kCsv, out),
            0);
  EXPECT_NE(out.str().find("\n14.7,"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("000000"), std::string::npos) << out.str();
}

// A sweep in SI takes its values in SI and gives the same design as the US sweep at the
// same pressures: kPa divided by the exact factor, the results converted back.
TEST(SweepRun, SiValuesComputeTheSameDesign) {
  CaseRecord base = testkit::WorkedDesignCase();
  base.inletTempF = base.interstageTempF = 60;
  std::ostringstream us, si;
  ASSERT_EQ(RunSweep(base, {ParseSweepAxis("outletPressure=100:200:100")}, ApplyProcessDefaults,
                     Format::kCsv, us),
            0);
  const double kpa = 100 * 6.894757293168361;
  const std::string vary = "outletPressure=" + NumberText(kpa) + ":" + NumberText(2 * kpa) + ":" +
                           NumberText(kpa);
  ASSERT_EQ(RunSweep(base, {ParseSweepAxis(vary, UnitSystem::kSi)}, ApplyProcessDefaults,
                     Format::kCsv, si, UnitSystem::kSi),
            0);
  const std::vector<double> hp = CsvColumn(us.str(), "totalGasHP_hp");
  const std::vector<double> kw = CsvColumn(si.str(), "totalGasHP_kW");
  const std::vector<double> pressures = CsvColumn(si.str(), "outletPressure_kPa");
  ASSERT_EQ(hp.size(), 2u);
  ASSERT_EQ(kw.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(kw[i], hp[i] * 0.74569987158227, 1e-9 * kw[i]) << i;
  }
  EXPECT_NEAR(pressures[1], 2 * kpa, 1e-9);
  const std::vector<double> c = CsvColumn(si.str(), "stage1_dischargeTemp_C");
  const std::vector<double> f = CsvColumn(us.str(), "stage1_dischargeTemp_F");
  EXPECT_NEAR(c[0], (f[0] - 32) * 5 / 9, 1e-9);
}

// An interstage temperature left at 0 takes each point's inlet temperature, as the process
// screen's rule gives it, not the inlet temperature of the first point.
TEST(SweepRun, InterstageLeftAtZeroFollowsTheInletOfEachPoint) {
  CaseRecord base = testkit::WorkedDesignCase();
  base.inletTempF = 60;
  base.interstageTempF = 0;
  base.stageChoice = "3";
  std::ostringstream out;
  ASSERT_EQ(RunSweep(base, {ParseSweepAxis("inletTempF=60:140:80")}, ApplyProcessDefaults,
                     Format::kCsv, out),
            0);
  const std::vector<double> gasHP = CsvColumn(out.str(), "totalGasHP_hp");
  ASSERT_EQ(gasHP.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    CaseRecord typed = base;
    typed.inletTempF = k == 0 ? 60 : 140;
    ApplyProcessDefaults(typed);
    ASSERT_EQ(typed.interstageTempF, typed.inletTempF);
    DesignCalc(typed);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(gasHP[k]), std::bit_cast<std::uint64_t>(typed.totalGasHP))
        << "point " << k;
  }
}

// Standard output that takes `room` bytes and then fails, as a full disk or a closed pipe.
class FullAfter : public std::streambuf {
 public:
  explicit FullAfter(std::size_t room) : room_(room) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    const auto taken = std::min<std::streamsize>(n, static_cast<std::streamsize>(room_));
    room_ -= static_cast<std::size_t>(taken);
    return taken;
  }

 private:
  std::size_t room_;
};

std::int64_t pointsComputed = 0;
void CountedProcessRule(CaseRecord& rec) {
  ++pointsComputed;
  ApplyProcessDefaults(rec);
}

// Once the output fails, the rest of the grid would be computed for nobody: a sweep of a
// million points into a full output stops within the rows its last write held.
TEST(SweepRun, StopsWhenTheOutputFails) {
  for (const Format format : {Format::kCsv, Format::kJson, Format::kTable}) {
    FullAfter full(1000);
    std::ostream out(&full);
    pointsComputed = 0;
    RunSweep(
        testkit::WorkedDesignCase(),
        {ParseSweepAxis("outletPressure=100:1000:0.0009"), ParseSweepAxis("inletFlow=1000:1000:0")},
        CountedProcessRule, format, out);
    EXPECT_TRUE(out.fail());
    // The CSV rows are written 64 KiB at a time, each row under 200 bytes.
    EXPECT_LT(pointsComputed, 1000) << static_cast<int>(format);
  }
}

}  // namespace
}  // namespace velox::cli
