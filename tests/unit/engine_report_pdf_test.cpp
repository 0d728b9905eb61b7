// The PDF report: the paper of the locale, page one's lines, the inputs page, the pages of
// each routine, and the plot drawn as vectors in the line style of each part.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "calc/Design.h"
#include "calc/Performance.h"
#include "engine/InputRules.h"
#include "engine/Report.h"
#include "engine/ReportPdf.h"
#include "engine/VectorPlot.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace testkit;

// The environment variables of the locale, set for the life of the object and put back.
class ScopedLocale {
 public:
  ScopedLocale(const char* lcAll, const char* lcPaper, const char* lang) {
    Set("LC_ALL", lcAll);
    Set("LC_PAPER", lcPaper);
    Set("LANG", lang);
  }
  ~ScopedLocale() {
    for (auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

int Pages(const std::string& pdf) {
  static const std::regex page(R"(/Type /Page\b(?!s))");
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

int CountStarting(const std::vector<std::string>& lines, const std::string& start) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(start, 0) == 0;
  return n;
}

// Thirty gases with names and formulas as long as the database holds them.
GasTable ThirtyGases() {
  GasTable gas;
  gas.gasCount = GasTable::kCapacity;
  for (int i = 1; i <= GasTable::kCapacity; ++i) {
    GasRecord& g = gas.gases[static_cast<std::size_t>(i)];
    g.name = "GAS NUMBER " + std::to_string(100 + i) + "X";  // 15 characters
    g.formula = "C" + std::to_string(10 + i) + "H" + std::to_string(20 + i) + "OX";  // 8
    g.molWeight = 1000.125 + i;
    g.critPressure = 10000.5 + i;
    g.critTempR = 1999.75 + i;
    g.k = 1.2345678;
  }
  return gas;
}

CaseRecord MixedDesign() {
  CaseRecord rec = WorkedDesignCase();
  rec.gasDataMode = "2";
  rec.caseFileName = "COMPR";
  rec.mixMolWeight = 28.96;
  for (int i = 1; i <= GasTable::kCapacity; ++i) rec.volPercent[i] = i == 7 ? 0 : 100.0 / 29;
  DesignCalc(rec);
  return rec;
}

CaseRecord Curve(bool test) {
  CaseRecord rec = SameColumnsCase();
  rec.actualInletP = 12;
  rec.actualSpeed = 6600;
  for (int i = 1; i <= 3; ++i) {
    rec.designCurve[i][1] = 8000 + 2000 * i;
    rec.designCurve[i][2] = 42 - 2 * i;
    rec.testCurve[i][1] = 800 + 200 * i;
    rec.testCurve[i][2] = 28 - 3 * i;
  }
  PerformanceCalc(rec, test ? Column::kActual : Column::kDesign,
                  test ? Column::kDesign : Column::kActual);
  if (test) MoveTestPressures(rec);
  return rec;
}

TEST(PaperTest, TheTerritoryOfTheLocaleChoosesThePaper) {
  struct Case {
    const char* locale;
    Paper paper;
  } cases[] = {
      {"en_US.UTF-8", Paper::kLetter}, {"en_CA", Paper::kLetter},
      {"fr_CA.ISO-8859-1", Paper::kLetter}, {"es_MX@euro", Paper::kLetter},
      {"en_PH.UTF-8", Paper::kLetter}, {"es_CL.UTF-8", Paper::kLetter},
      {"en_us.utf8", Paper::kLetter},  {"en_GB.UTF-8", Paper::kA4},
      {"de_DE.UTF-8", Paper::kA4},     {"es_ES", Paper::kA4},
      {"en_AU.UTF-8", Paper::kA4},     {"C", Paper::kA4},
      {"C.UTF-8", Paper::kA4},         {"POSIX", Paper::kA4},
      {"", Paper::kA4},                {"en_USA", Paper::kA4},
      {"US", Paper::kA4},
  };
  for (const Case& c : cases) EXPECT_EQ(PaperOfLocale(c.locale), c.paper) << c.locale;
  EXPECT_EQ(PaperPoints(Paper::kLetter).width, 612);
  EXPECT_EQ(PaperPoints(Paper::kLetter).height, 792);
  EXPECT_NEAR(PaperPoints(Paper::kA4).width, 210 / 25.4 * 72, 1e-3);
  EXPECT_NEAR(PaperPoints(Paper::kA4).height, 297 / 25.4 * 72, 1e-3);
}

TEST(PaperTest, LcAllThenLcPaperThenLangDecide) {
  struct Case {
    const char *lcAll, *lcPaper, *lang;
    Paper paper;
  } cases[] = {
      {nullptr, nullptr, nullptr, Paper::kA4},
      {nullptr, nullptr, "en_US.UTF-8", Paper::kLetter},
      {nullptr, "en_GB.UTF-8", "en_US.UTF-8", Paper::kA4},
      {nullptr, "en_CA.UTF-8", "de_DE.UTF-8", Paper::kLetter},
      {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Paper::kA4},
      {"es_MX", "de_DE", nullptr, Paper::kLetter},
      {"", "", "en_US", Paper::kLetter},  // empty is not set
  };
  for (const Case& c : cases) {
    ScopedLocale locale(c.lcAll, c.lcPaper, c.lang);
    EXPECT_EQ(PaperFromEnvironment(), c.paper)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcPaper ? c.lcPaper : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(ReportTextLinesTest, ThePrintedLinesWithoutPrinterCommandsInUnicode) {
  CaseRecord rec = MixedDesign();
  rec.company = "Caf\x82\x01!";  // code page 437: é, and a control code the printer drops
  const std::vector<std::string> lines =
      ReportTextLines(rec, ThirtyGases(), Routine::kCompressorDesign);
  ASSERT_GT(lines.size(), 10u);
  // The two set-up commands leave their lines empty; the form feed's line is left out.
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  std::string top = std::string(9, ' ') + "\u250c";
  for (int i = 0; i < 68; ++i) top += "\u2500";
  EXPECT_EQ(lines[2], top + "\u2510");
  EXPECT_EQ(lines.back(), std::string(9, ' ') + kReportFooter);
  EXPECT_TRUE(Has(lines, "COMP:  Caf\u00e9!"));
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find_first_of("\x1b\r\n\f"), std::string::npos) << l;
    EXPECT_LE(CodePoints(l), 80u) << l;
  }
  // One entry per printed line: as many as the printer stream has line ends, less the
  // form feed's.
  const std::string raw = BuildReport(rec, ThirtyGases(), Routine::kCompressorDesign);
  std::size_t ends = 0;
  for (std::size_t at = 0; (at = raw.find("\r\n", at)) != std::string::npos; at += 2) ++ends;
  EXPECT_EQ(lines.size(), ends - 1);
}

TEST(ReportInputLinesTest, EveryRoutineListsItsInputsAndFixedValues) {
  const GasTable gas = ThirtyGases();
  CaseRecord typed = WorkedDesignCase();
  typed.gasDataMode = "1";
  typed.stageChoice = "3";
  typed.flowUnits = "3";
  DesignCalc(typed);
  struct Case {
    const char* what;
    CaseRecord rec;
    Routine routine;
    std::vector<std::string> shows, hides;
    std::string rowStart;  // the rows of stages or points
    int rows;
  } cases[] = {
      {"mixed design", MixedDesign(), Routine::kCompressorDesign,
       {"Inputs of the run: Compressor Design", "Case: COMPR", "Inlet pressure",
        "14.69 psia", "519.69 R (60 F typed)", "10000 ICFM", "1 (ICFM)", "74 %",
        "A (automatic, discharge limit 840 R)", "2 (composition)",
        "GAS NUMBER 101X, C11H21OX", "1545 / MW", "14.7 psia, 520 R", "x 1.03",
        "F + 459.69", "R - 459.67", "Overall, outlet / inlet"},
       {"GAS NUMBER 107X"},
       "  Stage ",
       2},
      {"typed design", typed, Routine::kCompressorDesign,
       {"3 (SCFM)", "3 (typed)", "1 (properties typed)", "Gas properties (typed)",
        "1544 / MW"},
       {"GAS NUMBER", "composition"},
       "  Stage ",
       3},
      {"performance", Curve(false), Routine::kPerformanceAnalysis,
       {"Inputs of the run: Performance Analysis", "DESIGN", "ACTUAL", "0.77 (both columns)",
        "F + 460 R", "1545 ft.lbf/(lb-mol.R)", "1.1000 (head x ratio^2)",
        "3 points, from the design to the actual conditions"},
       {"TEST", "14.69 psia, 60 F"},
       "      ",
       3},
      {"test", Curve(true), Routine::kTestingPerformance,
       {"Inputs of the run: Testing Performance", "TEST", "0.77 (both columns)",
        "14.69 psia, 60 F", "psig + 14.69 = psia", "Test points: 3"},
       {"ACTUAL"},
       "      ",
       3},
      {"gas", MixedDesign(), Routine::kGasMixture,
       {"Inputs of the run: Gas Mixture Properties", "GAS NUMBER 130X", "1545 / MW",
        "R - 459.67"},
       {"GAS NUMBER 107X", "Process inputs", "Stage 1"},
       "  GAS NUMBER ",
       29},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = ReportInputLines(c.rec, gas, c.routine);
    for (const std::string& s : c.shows) EXPECT_TRUE(Has(lines, s)) << c.what << ": " << s;
    for (const std::string& s : c.hides) EXPECT_FALSE(Has(lines, s)) << c.what << ": " << s;
    EXPECT_EQ(CountStarting(lines, c.rowStart), c.rows) << c.what;
    for (const std::string& l : lines) EXPECT_LE(CodePoints(l), 80u) << c.what << ": [" << l << "]";
  }
}

TEST(ReportPdfTest, EachRoutineHasItsPages) {
  const GasTable gas = ThirtyGases();
  CaseRecord noPoints = Curve(false);
  noPoints.curvePointCount = 0;
  struct Case {
    const char* what;
    CaseRecord rec;
    Routine routine;
    int pages;  // the text, the plot where there is one, the inputs
  } cases[] = {
      {"design", MixedDesign(), Routine::kCompressorDesign, 2},
      {"performance", Curve(false), Routine::kPerformanceAnalysis, 3},
      {"test", Curve(true), Routine::kTestingPerformance, 3},
      {"gas", MixedDesign(), Routine::kGasMixture, 2},
      {"performance without points", noPoints, Routine::kPerformanceAnalysis, 2},
  };
  ReportPdf all(Paper::kLetter);
  int total = 0;
  for (const Case& c : cases) {
    const std::string pdf = BuildReportPdf(c.rec, gas, c.routine, Paper::kA4);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << c.what;
    EXPECT_EQ(Pages(pdf), c.pages) << c.what;
    all.Add(c.rec, gas, c.routine);
    total += c.pages;
  }
  const std::string pdf = all.Finish();
  EXPECT_EQ(Pages(pdf), total);
  EXPECT_EQ(pdf.find("841.8898"), std::string::npos);  // every page Letter
}

TEST(ReportPdfTest, TheTitleBlockNamesWhatTheCaseHas) {
  CaseRecord full = Curve(false);
  full.company = "ACME";
  full.projectTitle = "PLANT 7";
  full.compressorTitle = "K-101";
  full.caseFileName = "PERF";
  full.caseDate = "03-15-1990";
  CaseRecord bare = full;
  bare.company = bare.projectTitle = bare.compressorTitle = bare.caseFileName = "";
  struct Case {
    const char* what;
    CaseRecord rec;
    std::vector<std::string> lines;
  } cases[] = {
      {"every field", full,
       {"Company: ACME   Project: PLANT 7   Compressor: K-101",
        "Case: PERF   Performance Analysis   Date of the run: 03-15-1990"}},
      {"no texts and no file", bare, {"Performance Analysis   Date of the run: 03-15-1990"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportTitleLines(c.rec, Routine::kPerformanceAnalysis), c.lines) << c.what;
  }
  EXPECT_EQ(PageNumberText(2, 3), "page 2 of 3");
}

TEST(ReportPdfTest, AReportThatFailsAddsNoPage) {
  CaseRecord huge = Curve(false);
  huge.designCurve[1][1] = -std::numeric_limits<double>::max();
  huge.designCurve[2][1] = std::numeric_limits<double>::max();  // the range overflows
  ReportPdf pdf(Paper::kA4);
  pdf.Add(Curve(false), GasTable{}, Routine::kPerformanceAnalysis);
  if (auto e = ExpectRunTimeError(kErrOverflow, [&] {
        pdf.Add(huge, GasTable{}, Routine::kPerformanceAnalysis);
      })) {
    EXPECT_EQ(e->place(), kPlacePlotScale);
  }
  EXPECT_EQ(Pages(pdf.Finish()), 3);
}

TEST(ReportPdfTest, WithoutItsFontThereIsNoReport) {
  if (auto e = ExpectRunTimeError(kErrPathAccess, [] {
        BuildReportPdf(MixedDesign(), GasTable{}, Routine::kCompressorDesign, Paper::kA4,
                       "/no/such/font.ttf");
      })) {
    EXPECT_EQ(e->place(), kPlacePrinter);
  }
}

TEST(VectorPlotTest, EachPartHasItsLineStyleAndTheMarkersAreSolid) {
  CaseRecord rec = Curve(false);
  const std::string svg =
      VectorPlotPicture(VectorFormat::kSvg, 800, 600, rec.designCurve,
                        PerformancePlotLabels(rec), rec.curvePointCount);
  int grid = 0, dashed = 0, closed = 0, closedDashed = 0;
  static const std::regex path(R"re(<path style="fill:none;([^"]*)" d="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator();
       ++it) {
    const std::string style = (*it)[1], d = (*it)[2];
    const bool dash = style.find("stroke-dasharray") != std::string::npos;
    grid += style.find("stroke:rgb(60%,60%,60%)") != std::string::npos;
    dashed += dash;
    closed += d.find('Z') != std::string::npos;
    closedDashed += dash && d.find('Z') != std::string::npos;
  }
  EXPECT_EQ(grid, 18);         // nine lines each way
  EXPECT_EQ(dashed, 2);        // the second curve's two segments
  EXPECT_EQ(closed, 6);        // three circles and three squares
  EXPECT_EQ(closedDashed, 0);  // the squares of the dashed curve are solid
  EXPECT_EQ(PlotLayerPen(PlotLayer::kSecondCurve).dash, 3);
  EXPECT_EQ(PlotLayerPen(PlotLayer::kFirstCurve).dash, 0);
}

// The vector plot's y labels show each grid line's value to the decimals the axis needs,
// where the screen's mask rounds them all to whole numbers.
TEST(VectorPlotTest, AxisValuesShowTheDecimalsTheyNeed) {
  struct Case {
    double min, step;
    std::string first, second, last;
  } cases[] = {
      {0, 100, "0", "100", "1000"},                 // whole numbers stay whole
      {30, 1, "30", "31", "40"},
      {100, 0.1, "100.0", "100.1", "101.0"},       // one decimal, not two
      {100, 2.5, "100.0", "102.5", "125.0"},
      {40, 0.25, "40.00", "40.25", "42.50"},
      {30.12, 0.988, "30.12", "31.11", "40.00"},   // no exact decimals: the step to two digits
      {-1, 0.2, "-1.0", "-0.8", "1.0"},
      {-0.1, 0.01, "-0.10", "-0.09", "0.00"},      // no "-0.00"
      {1e-12, 1e-12, "1e-12", "2e-12", "1.1e-11"},  // beyond nine decimals
      {5e15, 1e15, "5e+15", "6e+15", "1.5e+16"},    // too long for its digits
  };
  for (const Case& c : cases) {
    std::array<double, 11> values{};
    for (int k = 0; k <= 10; ++k) values[static_cast<std::size_t>(k)] = c.min + c.step * k;
    const std::array<std::string, 11> t = AxisValueTexts(values);
    EXPECT_EQ(t[0], c.first) << c.min << " by " << c.step;
    EXPECT_EQ(t[1], c.second) << c.min << " by " << c.step;
    EXPECT_EQ(t[10], c.last) << c.min << " by " << c.step;
  }
}

}  // namespace
}  // namespace velox
