// The Performance Analysis and Testing Performance routines through the whole program:
// the worked checks typed through the screens, the default curve, the test screen's data
// move, the saved case and the rebuilt main screen at the end.
#include <algorithm>
#include <filesystem>

#include "scenario/Harness.h"

namespace velox::testing {
namespace {

// Keys of the project information screen: left at once, nothing loaded.
const std::string kProject = "{Esc}";
// A key on the result screen and one on the plot.
const std::string kResultsAndPlot = "x{Snap:plot}x";
// The results and the plot, then the main menu again, and the program ends.
const std::string kToTheEnd = kResultsAndPlot + "{Snap:menu}q";

// The actual column of the worked example of the performance analysis (the design column on
// its defaults): 12 psia, 90 F, MW 19, k 1.28, Z 0.98; the speeds stay 6000.
const std::string kWorkedConditions = "{Right}12{Down}90{Down}19{Down}1.28{Down}.98{Esc}";
const std::string kWorkedCurve = "10000{Enter}40{Enter}12000{Enter}38{Enter}14000{Enter}35{Esc}";

class CurveScenarioTest : public ScenarioTest {
 protected:
  // True when the plot snapshot shows `text`, as the terminal shows it.
  bool PlotShows(const std::string& text) {
    const VirtualConsole::Snapshot& s = con_.snap("plot");
    if (!s.picture) return false;
    for (int r = 1; r <= kScreenRows; ++r)
      if (VirtualConsole::ShownRowUtf8(s, r).find(text) != std::string::npos) return true;
    return false;
  }
  // The saved case, from the line of curvePointCount on: the count, the design-curve lines
  // and the test-curve lines.
  std::string SavedCurves(const std::string& name = "COMPR.VX") {
    const std::string file = ReadFile(dir_ / name);
    // The curve count follows the line of the four speed and compressibility values.
    const std::string speeds = "\r\n" + std::to_string(static_cast<int>(program_->rec.designSpeed));
    const std::size_t at = file.find(speeds + ",");
    if (at == std::string::npos) return {};
    const std::size_t next = file.find("\r\n", at + 2);
    return next == std::string::npos ? std::string{} : file.substr(next + 2);
  }
};

using PerformanceScenarioTest = CurveScenarioTest;

TEST_F(PerformanceScenarioTest, WorkedPerformanceAnalysisIsShownAndTheMainScreenRebuilt) {
  Run("k{Snap:menu0}p" + kProject + "{Snap:conditions}" + kWorkedConditions + "{Snap:curve}" +
      kWorkedCurve + "{Snap:results}" + kToTheEnd);
  EXPECT_TRUE(Has(Snap("conditions"), " OPERATING CONDITIONS INPUT "));
  EXPECT_TRUE(Has(Snap("conditions"), "VXPERF calculates new operating conditions"));
  EXPECT_TRUE(Has(Snap("curve"), " PERFORMANCE CURVE DATA "));
  // F2 and F3 are off while the routine runs.
  EXPECT_EQ(Snap("curve").RowText(25).substr(8, 16), "2       3       ");

  const CellScreen& r = Snap("results");
  EXPECT_TRUE(Has(r, " RESULTS "));
  const char* actual[] = {"   34.72", "   32.87", "   30.12"};
  const char* design[] = {"   40.00", "   38.00", "   35.00"};
  const char* flows[] = {"  10000", "  12000", "  14000"};
  for (int i = 0; i < 3; ++i) {
    ExpectCells(r, 13 + i, 30, flows[i]);
    ExpectCells(r, 13 + i, 45, design[i]);
    ExpectCells(r, 13 + i, 60, actual[i]);
  }
  ExpectCells(r, 16, 2, std::string(78, ' '));
  ExpectCells(r, 25, 49, "7PRINT ");

  // The plot of both curves follows, then the case is saved.
  EXPECT_TRUE(PlotShows("PERFORMANCE CURVE"));
  EXPECT_TRUE(PlotShows("Actual Pd [psia]"));
  const std::string curves = SavedCurves();
  EXPECT_EQ(curves.substr(0, 3), "3\r\n") << curves;
  EXPECT_EQ(curves.find("\r\n10000,40,34.71"), 1u) << curves;
  EXPECT_NE(curves.find("\r\n12000,38,32.87"), std::string::npos) << curves;
  EXPECT_NE(curves.find("\r\n14000,35,30.12"), std::string::npos) << curves;
  EXPECT_EQ(curves.substr(curves.size() - 15), "0,0\r\n0,0\r\n0,0\r\n");

  // The routine ends at the rebuild point: every window closed and the main screen drawn
  // afresh, the bar on "Compressor Design", the gas keys on and F7 off again.
  const CellScreen& menu = Snap("menu");
  EXPECT_EQ(BarRow(menu), 7);
  EXPECT_EQ(menu, Snap("menu0"));
  EXPECT_EQ(program_->rec.curvePointCount, 3);
  EXPECT_EQ(program_->activeRoutine, Routine::kPerformanceAnalysis);
  EXPECT_EQ(program_->rec.actualK, 1.28);
  EXPECT_EQ(program_->rec.actualSpeed, 6000);
}

TEST_F(PerformanceScenarioTest, F7WithPdfReportsMakesANewPdfFileEachTime) {
  WriteFile(dir_ / "REPORT01.TXT", "a text report");
  Run("kp" + kProject + kWorkedConditions + kWorkedCurve + "{F7}{Snap:print}p{F7}p" + kToTheEnd,
      [](Program& p) { p.printer = std::make_unique<PdfFilePrinter>(); });
  EXPECT_TRUE(Has(Snap("print"), "Report goes to file REPORT01.PDF"));
  const std::string pdf = ReadFile(dir_ / "REPORT01.PDF");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // The report, the plot and the inputs; the second print the same document in a file of
  // its own.
  std::size_t pages = 0;
  for (std::size_t at = 0; (at = pdf.find("/Type /Page\n", at)) != std::string::npos; ++at) ++pages;
  for (std::size_t at = 0; (at = pdf.find("/Type /Page ", at)) != std::string::npos; ++at) ++pages;
  EXPECT_EQ(pages, 3u);
  EXPECT_EQ(ReadFile(dir_ / "REPORT02.PDF"), pdf);
  EXPECT_EQ(ReadFile(dir_ / "REPORT01.TXT"), "a text report");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "REPORT02.TXT"));
}

TEST_F(PerformanceScenarioTest, EscapeOnEveryScreenConvertsTheDefaultCurve) {
  Run("kp" + kProject + "{Esc}{Esc}{Snap:results}" + kToTheEnd);
  const CellScreen& r = Snap("results");
  // Both columns on their defaults: the converted curve is the design curve.
  const char* pressures[] = {"1000.00", " 995.00", " 985.00", " 970.00", " 950.00",
                             " 925.00", " 895.00", " 860.00", " 820.00", " 775.00"};
  for (int i = 1; i <= 10; ++i) {
    ExpectCells(r, 12 + i, 11,
                "Point #" + std::string(i < 10 ? " " : " 1") + std::to_string(i % 10));
    ExpectCells(r, 12 + i, 30, (i < 10 ? "    " : "   ") + std::to_string(100 * i));
    ExpectCells(r, 12 + i, 46, pressures[i - 1]);
    ExpectCells(r, 12 + i, 61, pressures[i - 1]);
  }
  EXPECT_EQ(BarRow(Snap("menu")), 7);
}

TEST_F(PerformanceScenarioTest, PointsTypedWithGapsAreAllConverted) {
  // Points 1, 2 and 5: the third typed point would drop out behind the empty rows 3 and 4.
  Run("kp" + kProject + kWorkedConditions +
      "10000{Enter}40{Enter}12000{Enter}38{Down}{Down}{Down}{Left}14000{Enter}35{Esc}"
      "{Snap:results}" +
      kToTheEnd);
  const CellScreen& r = Snap("results");
  ExpectCells(r, 15, 11, "Point # 3");
  ExpectCells(r, 15, 30, "  14000");
  ExpectCells(r, 15, 60, "   30.12");
  ExpectCells(r, 16, 2, std::string(78, ' '));
  EXPECT_EQ(program_->rec.curvePointCount, 3);
}

TEST_F(PerformanceScenarioTest, ArrowKeysWrapOnBothScreens) {
  // Conditions: the up arrow on field 1 reaches the design speed (field 11); Enter goes on
  // to the actual speed (field 12), where the down arrow reaches the actual inlet pressure
  // (field 2).
  // Curve: the left arrow on the flow of point 1 reaches the pressure of point 10, the down
  // arrow there the pressure of point 1, and Enter on the pressure of point 10 the flow of
  // point 1.
  Run("kp" + kProject + "{Up}9000{Enter}{Down}12{Esc}" +
      "{Left}775{Down}40{Left}{Left}{Enter}10000{Esc}{Snap:results}" + kToTheEnd);
  const CaseRecord& rec = program_->rec;
  EXPECT_EQ(rec.designSpeed, 9000);
  EXPECT_EQ(rec.actualSpeed, 9000);  // left at 0: the design value
  EXPECT_EQ(rec.actualInletP, 12);
  EXPECT_EQ(rec.designInletP, 14.69);
  EXPECT_EQ(rec.designCurve[1][1], 10000);
  EXPECT_EQ(rec.designCurve[1][2], 40);
  // Point 10 had a pressure alone: a point, moved up to point 2 when the gaps closed.
  EXPECT_EQ(rec.designCurve[2][1], 0);
  EXPECT_EQ(rec.designCurve[2][2], 775);
  EXPECT_EQ(rec.designCurve[10][2], 0);
  EXPECT_EQ(rec.curvePointCount, 2);
  ExpectCells(Snap("results"), 14, 30, "      0");
  ExpectCells(Snap("results"), 14, 45, "  775.00");
  EXPECT_EQ(BarRow(Snap("menu")), 7);
}

// A k at or below 1 in either column is the user's input: the error window says so and
// names the value, and asks for no report; nothing is saved.
TEST_F(PerformanceScenarioTest, AKAtOrBelowOneIsAnInputErrorAndSavesNothing) {
  const struct {
    const char* keys;  // from the design column's inlet pressure
    const char* detail;
  } cases[] = {
      {"{Right}{Down}{Down}{Down}1", "the actual (test) conditions' k is 1; k must be above 1"},
      {"{Down}{Down}{Down}.9", "the design conditions' k is 0.9; k must be above 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    con_ = VirtualConsole();
    Run("kp" + kProject + c.keys + "{Esc}{Esc}{Snap:error}x{Snap:title}");
    const CellScreen& e = Snap("error");
    EXPECT_TRUE(Has(e, "An Error of Type  93"));
    EXPECT_TRUE(Has(e, "Not a program fault: an input value"));
    EXPECT_FALSE(Has(e, "Please tell the VELOX maintainers"));
    EXPECT_FALSE(Has(e, "(Press [F4] for address/phone)."));
    EXPECT_TRUE(Has(e, "INPUT OUT OF RANGE"));
    EXPECT_EQ(ErrorDetail(e), c.detail);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "COMPR.VX"));
    // Any error but file-not-found restarts the program: the title screen again.
    EXPECT_TRUE(Has(Snap("title"), "Press Any Key to Continue"));
  }
}

TEST_F(PerformanceScenarioTest, APointWithAFlowButNoPressureAtAnotherSpeedIsNamedInTheErrorWindow) {
  // Actual speed 6600 (field 12); point 2 has its flow alone.
  Run("kp" + kProject + "{Up}{Enter}6600{Esc}10000{Enter}40{Enter}12000{Esc}{Snap:error}x");
  const CellScreen& e = Snap("error");
  EXPECT_TRUE(Has(e, "An Error of Type  5"));
  EXPECT_TRUE(Has(e, "has occurred at address  6910"));
  // The curve as typed is the user's to mend: no report is asked for.
  EXPECT_TRUE(Has(e, "Not a program fault: an input value"));
  EXPECT_FALSE(Has(e, "(Press [F4] for address/phone)."));
  // The detail on the window's last two rows, under the error's name.
  EXPECT_NE(Row(e, 12).find("ILLEGAL FUNCTION CALL"), std::string::npos) << Row(e, 12);
  EXPECT_NE(Row(e, 13).find("point 2 has a flow but no discharge"), std::string::npos) << Row(e, 13);
  EXPECT_NE(Row(e, 14).find(" pressure "), std::string::npos) << Row(e, 14);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "COMPR.VX"));
}

using TestingScenarioTest = CurveScenarioTest;

// Test conditions 10 psia, 100 F, Z 0.98 (design column on its defaults).
const std::string kTestConditions = "{Right}10{Down}100{Down}{Down}{Down}.98{Esc}";

TEST_F(TestingScenarioTest, WorkedTestPointIsShownMovedAndTheMainScreenRebuilt) {
  Run("k{Snap:menu0}t" + kProject + "{Snap:conditions}" + kTestConditions + "{Snap:curve}" +
      "1000{Enter}20{Esc}{Snap:results}" + kToTheEnd);
  const CellScreen& c = Snap("conditions");
  EXPECT_TRUE(Has(c, "VXTEST converts field performance test data"));
  EXPECT_TRUE(Has(c, "Design Cond.   Test Cond."));
  EXPECT_TRUE(Has(Snap("curve"), " TEST PERFORMANCE CURVE DATA "));

  const CellScreen& r = Snap("results");
  EXPECT_TRUE(Has(r, " PERFORMANCE TEST RESULTS "));
  ExpectCells(r, 13, 8, "Point # 1");
  ExpectCells(r, 13, 27, "   1000");
  ExpectCells(r, 13, 39, "   1550");
  ExpectCells(r, 13, 51, "   20.00");
  ExpectCells(r, 14, 2, std::string(78, ' '));

  const CaseRecord& rec = program_->rec;
  EXPECT_EQ(rec.curvePointCount, 1);
  EXPECT_NEAR(rec.designCurve[1][1], 1550.36, 0.005);
  // The data move: column 2 holds the design-case pressure, column 3 is 0.
  // 34.69 psia at the test conditions is 53.935 psia at the design conditions.
  EXPECT_NEAR(rec.designCurve[1][2], 53.9355, 0.0005);
  EXPECT_EQ(rec.designCurve[1][3], 0);
  ExpectCells(r, 13, 65, "   53.94");

  // The test plot, then the save: the converted point with its design-case pressure in
  // column 2, column 3 empty, and the test point as typed.
  EXPECT_TRUE(PlotShows("TEST PERFORMANCE CURVE"));
  EXPECT_TRUE(PlotShows("Test Pd [psia]"));
  const std::string curves = SavedCurves();
  const std::string head = "1\r\n1550.36,53.935452878", tail = ",0,0,0\r\n1000,20\r\n";
  EXPECT_EQ(curves.substr(0, head.size()), head) << curves;
  EXPECT_EQ(curves.substr(curves.size() - tail.size()), tail) << curves;

  EXPECT_EQ(BarRow(Snap("menu")), 7);
  EXPECT_EQ(Snap("menu"), Snap("menu0"));
}

TEST_F(TestingScenarioTest, F7OnTheResultsPrintsTheTestTableWithTheDesignCasePressures) {
  Run("kt" + kProject + kTestConditions + "1000{Enter}20{Esc}{F7}p{Snap:printed}" + kToTheEnd);
  EXPECT_TRUE(Has(Snap("printed"), " PERFORMANCE TEST RESULTS "));
  const std::string report = ReadFile(dir_ / "REPORT01.TXT");
  // Point 1: 1000 SCFM, 1550 ICFM, 20 psig, 53.94 psia at the design conditions.
  EXPECT_NE(report.find("  Point # 1           1000      1550      20.00     53.94"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("Point # 2"), std::string::npos);
  EXPECT_EQ(Snap("menu").RowText(25).substr(48, 8), "7       ");
}

TEST_F(TestingScenarioTest, AnEarlierManufacturersCurveIsNotTakenForTestPoints) {
  // A Performance Analysis leaves the ten-point default curve; the test has two points.
  Run("kp" + kProject + "{Esc}{Esc}" + kResultsAndPlot + "t" + kProject + "{Esc}" +
      "1000{Enter}20{Enter}1200{Enter}18{Esc}{Snap:results}" + kToTheEnd);
  const CellScreen& r = Snap("results");
  ExpectCells(r, 14, 8, "Point # 2");
  ExpectCells(r, 15, 2, std::string(78, ' '));
  const CaseRecord& rec = program_->rec;
  EXPECT_EQ(rec.curvePointCount, 2);
  // Rows 3 to 10 of the manufacturer's curve the analysis left are not test points: not
  // converted, not moved by the test screen, not kept.
  for (int i = 3; i <= 10; ++i) {
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(rec.designCurve[i][c], 0) << "row " << i << ", " << c;
  }
  // The save holds the two test points alone.
  const std::string curves = SavedCurves();
  EXPECT_EQ(curves.substr(0, 3), "2\r\n") << curves;
  EXPECT_EQ(std::count(curves.begin(), curves.end(), '\n'), 5) << curves;
  EXPECT_EQ(curves.substr(curves.size() - 18), "1000,20\r\n1200,18\r\n");
  EXPECT_EQ(BarRow(Snap("menu")), 7);
}

TEST_F(TestingScenarioTest, ALoadedCaseGivesItsConditionsAndItsCurveIsNotTakenForTestPoints) {
  Run("kp" + kProject + kWorkedConditions + kWorkedCurve + kToTheEnd);
  ASSERT_TRUE(std::filesystem::exists(dir_ / "COMPR.VX"));
  // The file holds the three points of the curve.
  const std::string loaded = SavedCurves();
  ASSERT_EQ(loaded.substr(0, 3), "3\r\n") << loaded;
  ASSERT_NE(loaded.find("\r\n12000,38,"), std::string::npos) << loaded;
  ASSERT_NE(loaded.find("\r\n14000,35,"), std::string::npos) << loaded;
  // A fresh program: the file name alone on the project screen loads the case.
  Run("kt{Up}compr{Esc}{Snap:conditions}{Esc}1000{Enter}20{Esc}{Snap:results}" + kToTheEnd);
  const CellScreen& c = Snap("conditions");
  ExpectCells(c, 14, 55, "   12.00");
  ExpectCells(c, 17, 55, "    1.28");
  const CellScreen& r = Snap("results");
  ExpectCells(r, 13, 27, "   1000");
  ExpectCells(r, 14, 2, std::string(78, ' '));
  const CaseRecord& rec = program_->rec;
  EXPECT_EQ(rec.curvePointCount, 1);
  // The loaded curve's points 2 and 3 are not test points: the test leaves them empty, as in
  // the file it saved.
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(rec.designCurve[i][1], 0) << "row " << i;
    EXPECT_EQ(rec.designCurve[i][2], 0) << "row " << i;
  }
  EXPECT_EQ(SavedCurves().substr(0, 3), "1\r\n");
}

// The curve a test leaves is the one it saved: an analysis after it, with no case loaded,
// converts the three test points alone, not the rest of the ten-point curve before them.
TEST_F(TestingScenarioTest, AnAnalysisAfterATestTakesTheTestPointsAlone) {
  const std::string project = "ACME{Esc}";  // a company: no case is loaded
  Run("kp" + project + "{Esc}{Esc}" + kResultsAndPlot + "t" + project + "{Esc}" +
      "1000{Enter}20{Enter}1200{Enter}18{Enter}1400{Enter}15{Esc}" + kResultsAndPlot + "p" +
      project + "{Esc}{Esc}{Snap:results}" + kToTheEnd);
  const CellScreen& r = Snap("results");
  ExpectCells(r, 15, 11, "Point # 3");
  ExpectCells(r, 15, 30, "   1400");
  ExpectCells(r, 16, 2, std::string(78, ' '));
  EXPECT_EQ(program_->rec.curvePointCount, 3);
  EXPECT_EQ(SavedCurves().substr(0, 3), "3\r\n");
}

// A case loaded after a routine that left ten points in both curve tables brings its own
// points alone: the results and the save hold the file's three points.
TEST_F(TestingScenarioTest, ACaseLoadedAfterADefaultRunBringsItsOwnPointsAlone) {
  const std::filesystem::path fixtures =
      std::filesystem::path(VELOX_SOURCE_DIR) / "tests" / "cli" / "cases";
  struct Case {
    const char* routine;  // the menu key
    const char* file;
  } cases[] = {{"p", "PERF"}, {"t", "FIELD"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = std::string(c.file) + ".VX";
    std::filesystem::copy_file(fixtures / file, dir_ / file,
                               std::filesystem::copy_options::overwrite_existing);
    con_ = VirtualConsole();
    // Defaults everywhere saves COMPR with ten points; the name is then replaced by the case's.
    Run(std::string("k") + c.routine + "{Esc}{Esc}{Esc}" + kResultsAndPlot + c.routine +
        "{Up}{BS}{BS}{BS}{BS}{BS}" + c.file + "{Esc}{Esc}{Esc}{Snap:results}" + kToTheEnd);
    EXPECT_EQ(program_->rec.curvePointCount, 3);
    ExpectCells(Snap("results"), 16, 2, std::string(78, ' '));
    EXPECT_EQ(SavedCurves(file).substr(0, 3), "3\r\n");
  }
}

TEST_F(TestingScenarioTest, OperatingConditionsOfOneRoutineAreTheStartOfTheOther) {
  Run("kp" + kProject + kWorkedConditions + "{Esc}" + kResultsAndPlot + "t" + kProject +
      "{Snap:conditions}{Esc}{Esc}" + kToTheEnd);
  const CellScreen& c = Snap("conditions");
  ExpectCells(c, 14, 55, "   12.00");
  ExpectCells(c, 15, 55, "   90.00");
  ExpectCells(c, 18, 55, "    0.98");
  ExpectCells(c, 19, 40, " 6000.00");
}

}  // namespace
}  // namespace velox::testing
