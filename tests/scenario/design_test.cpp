// The Compressor Design routine through the whole program: project and process screens,
// the gas screens, the design, the result pages, the report and the case file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/CaseFile.h"
#include "format/NumberFormat.h"
#include "files/Host.h"
#include "scenario/Harness.h"

namespace velox::testing {
namespace {

// The real host with a known date, so that the case file's date line is known.
class DatedHost : public LinuxHost {
 public:
  std::string Today() override { return "03-15-1990"; }
};

std::vector<std::string> Items(const std::string& line) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
    items.push_back(line.substr(start, comma - start));
  items.push_back(line.substr(start));
  return items;
}

// Screen columns from..to of a row.
std::string Cols(const CellScreen& s, int row, int from, int to) {
  return Cells(s, row, from, to - from + 1);
}

// A printed line from texts at their printer columns, "|" standing for the box's edge.
std::string PrintedLine(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [col, text] : parts) {
    line.resize(static_cast<std::size_t>(col - 1), ' ');
    line += text;
  }
  std::string out;
  for (char c : line) out += c == '|' ? std::string("│") : std::string(1, c);
  return out;
}

// Esc on the project, process and composition screens, Enter on the properties window and
// on both result pages.
constexpr char kEscEverywhere[] =
    "kc{Snap:project}{Esc}{Snap:process}{Esc}{Esc}{Enter}{Snap:detail}{Enter}{Snap:summary}"
    "{Enter}{Snap:menu}";

class DesignScenarioTest : public ScenarioTest {
 protected:
  int RunDesign(const std::string& script, const std::function<void(Program&)>& setup = {}) {
    return Run(script, [setup](Program& p) {
      p.host = std::make_unique<DatedHost>();
      if (setup) setup(p);
    });
  }
  int CaseFiles() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (ext == ".VX") ++n;
    }
    return n;
  }
};

TEST_F(DesignScenarioTest, EscapeEverywhereGivesTheWorkedTwoStageAirCaseAndItsFile) {
  RunDesign(kEscEverywhere);
  const CellScreen& detail = Snap("detail");
  EXPECT_NE(Row(detail, 10).find(" RESULTS, Detail Report "), std::string::npos);
  EXPECT_NE(Row(detail, 24).find(" Press Any Key to Continue "), std::string::npos);
  // Stage columns at 33 and 45, the stage numbers in the general format five columns on.
  struct Line {
    int row;
    const char* stage1;
    const char* stage2;
  } lines[] = {
      {11, " 1 ", " 2 "},           {12, "    14.7", "    38.3"},
      {13, "    60.0", "    60.0"}, {14, "     0.999", "     0.999"},
      {15, " 10000.0", "  3829.3"}, {16, "    39.5", "   100.0"},
      {17, "   301.5", "   292.9"}, {18, "     1.000", "     1.001"},
      {19, "  5455.1", "  2129.9"}, {20, "     1.000", "     1.000"},
      {21, " 33368.0", " 32166.2"}, {22, "  1043.1", "  1005.6"},
  };
  for (const Line& l : lines) {
    const int w1 = static_cast<int>(std::strlen(l.stage1));
    const int at = l.row == 11 ? 38 : 33;
    EXPECT_EQ(Cols(detail, l.row, at, at + w1 - 1), l.stage1) << "row " << l.row;
    EXPECT_EQ(Cols(detail, l.row, at + 12, at + 12 + w1 - 1), l.stage2) << "row " << l.row;
  }
  EXPECT_EQ(Cols(detail, 12, 4, 31), "Suction Pressure [psia]    =");
  EXPECT_EQ(Cols(detail, 12, 57, 79), std::string(23, ' '));  // no third stage
  EXPECT_EQ(detail.RowText(25).substr(48, 8), "7PRINT  ");

  const CellScreen& summary = Snap("summary");
  EXPECT_NE(Row(summary, 10).find(" RESULTS, Summary Report "), std::string::npos);
  EXPECT_EQ(Cols(summary, 12, 16, 44), "Flow Rate [SCFM]            =");
  EXPECT_EQ(Cols(summary, 12, 50, 55), " 10005");
  EXPECT_EQ(Cols(summary, 13, 50, 55), "   763");
  EXPECT_EQ(Cols(summary, 14, 54, 56), " 2 ");
  EXPECT_EQ(Cols(summary, 15, 50, 55), " 65534");
  EXPECT_EQ(Cols(summary, 16, 50, 55), "  2049");
  EXPECT_TRUE(Has(Snap("menu"), "[ MAIN MENU ]"));
  EXPECT_EQ(Snap("menu").RowText(25).substr(8, 16), "2AddGas 3DelGas ");
  EXPECT_EQ(Snap("menu").RowText(25).substr(48, 8), "7       ");

  // The case file: the lines of the case, in their order.
  const std::vector<std::string> file = CrLfLines(ReadFile(dir_ / "COMPR.VX"));
  ASSERT_EQ(file.size(), 38u);
  EXPECT_EQ(file[0], "\"COMPR\"");
  EXPECT_EQ(file[1], "\"\",\"\",\"\",\"\",\"\",\"03-15-1990\"");
  EXPECT_EQ(file[2], "21");
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(file[2 + i], i == 15 ? "100" : "0") << "gas " << i;
  EXPECT_EQ(file[24], "547,238.4,28.96,1.4,53.34944751381215");  // Air, R = 1545 / 28.96
  EXPECT_EQ(file[25], "14.69,519.69,10000,\"1\",100,\"2\"");
  EXPECT_EQ(file[26], "74,\"A\",519.69,2");
  // The results as the worked design gives them, to the digits it gives; 0 marks an item
  // whose value is not given there (checked for its form only).
  struct Expect {
    double value, tolerance;
  };
  const std::vector<std::vector<Expect>> results = {
      {{14.69, 1e-12}, {519.69, 1e-12}, {39.477, 5e-4}, {761.2, 0.05}},
      {{0.9994, 5e-5}, {1.0003, 5e-5}, {0.99985, 1e-4}, {33368, 0.5}, {1043.1, 0.05}},
      {{10000.0, 0.05}, {5455.1, 0.05}},
      {{38.328, 5e-4}, {519.69, 1e-12}, {100, 1e-9}, {752.6, 0.05}},
      {{0, 0}, {0, 0}, {0, 0}, {32166, 0.5}, {1005.6, 0.05}},
      {{3829.3, 0.05}, {2129.9, 0.05}},
      {{763.40, 0.005}, {10004.8, 0.05}},
      {{65534, 0.5}, {2048.7, 0.05}},
  };
  for (std::size_t l = 0; l < results.size(); ++l) {
    const std::vector<std::string> items = Items(file[27 + l]);
    ASSERT_EQ(items.size(), results[l].size()) << "line " << 28 + l;
    for (std::size_t i = 0; i < items.size(); ++i) {
      double v = 0;
      ASSERT_TRUE(ParseNumber(items[i], v)) << items[i];
      EXPECT_EQ(NumberText(v), items[i]);  // written as number text
      if (results[l][i].tolerance > 0) {
        EXPECT_NEAR(v, results[l][i].value, results[l][i].tolerance) << "line " << 28 + l;
      } else {
        EXPECT_NEAR(v, 1, 0.01) << "line " << 28 + l;  // a compressibility
      }
    }
  }
  EXPECT_EQ(file[35], "0,0,0,0,0,0,0,0");
  EXPECT_EQ(file[36], "0,0,0,0");
  EXPECT_EQ(file[37], "0");
  EXPECT_EQ(CaseFiles(), 1);
}

TEST_F(DesignScenarioTest, ACaseIsReloadedByItsNameInAnyCase) {
  RunDesign(kEscEverywhere);
  const std::string saved = ReadFile(dir_ / "COMPR.VX");
  // A fresh program: the name typed in small letters loads COMPR.VX.
  RunDesign(
      "kc{Up}compr{Esc}{Snap:process}{Esc}{Snap:composition}{Esc}{Enter}{Enter}{Enter}"
      "{Snap:menu}");
  const CellScreen& process = Snap("process");
  EXPECT_EQ(Cols(process, 8, 34, 42), "    14.69");
  EXPECT_EQ(Cols(process, 9, 34, 42), "    60.00");  // the stored 519.69 R
  EXPECT_EQ(Cols(process, 10, 34, 42), " 10000.00");
  EXPECT_EQ(Cols(process, 11, 39, 39), "1");
  EXPECT_EQ(Cols(process, 16, 39, 39), "2");
  EXPECT_EQ(Cols(process, 20, 39, 39), "A");
  EXPECT_EQ(Cols(process, 21, 34, 42), "    60.00");
  EXPECT_NE(Row(Snap("composition"), 22).find("AIR, AIR               100.0"), std::string::npos);
  EXPECT_TRUE(Has(Snap("menu"), "[ MAIN MENU ]"));
  // Saved again under the name typed, which matched the file: no second file.
  EXPECT_EQ(program_->rec.caseFileName, "compr");
  EXPECT_EQ(CaseFiles(), 1);
  EXPECT_EQ(ReadFile(dir_ / "COMPR.VX").substr(0, 8), "\"compr\"\r");
  EXPECT_EQ(ReadFile(dir_ / "COMPR.VX").substr(8), saved.substr(8));
}

// The file list shows COMPR.VX: typed as it is shown, it loads the case COMPR, and the case
// is saved again as the same file.
TEST_F(DesignScenarioTest, ANameTypedAsTheListShowsItLoadsTheCase) {
  RunDesign(kEscEverywhere);
  const std::string saved = ReadFile(dir_ / "COMPR.VX");
  RunDesign(
      "kc{Up}COMPR.VX{Down}{Snap:left}{Esc}{Snap:process}{Esc}{Esc}{Enter}{Enter}{Enter}"
      "{Snap:menu}");
  EXPECT_EQ(Cols(Snap("left"), 13, 22, 29), "COMPR   ");  // the field holds the case name
  EXPECT_TRUE(Has(Snap("process"), "PROCESS INFORMATION"));
  EXPECT_EQ(Cols(Snap("process"), 10, 34, 42), " 10000.00");
  EXPECT_TRUE(Has(Snap("menu"), "[ MAIN MENU ]"));
  EXPECT_EQ(program_->rec.caseFileName, "COMPR");
  EXPECT_EQ(CaseFiles(), 1);
  EXPECT_EQ(ReadFile(dir_ / "COMPR.VX"), saved);
  // Other dots are no case name still.
  RunDesign("kc{Up}COMPR.V{Esc}{Snap:error}");
  EXPECT_NE(Snap("error").RowText(6).find("An Error of Type  52"), std::string::npos);
}

// A field that has been left is plain window text, whether or not the name it holds was cut
// from a typed extension; only the field being edited is in the editing colours.
TEST_F(DesignScenarioTest, ALeftFileNameFieldIsPlainTextWithOrWithoutItsExtension) {
  for (const char* typed : {"b.vx", "b"}) {
    SCOPED_TRACE(typed);
    RunDesign(std::string("kc{Up}") + typed + "{Down}{Snap:left}");
    const CellScreen& s = Snap("left");
    EXPECT_EQ(Cols(s, 13, 22, 29), "b       ");
    for (int col = 22; col <= 29; ++col) EXPECT_EQ(s.Get(13, col).attr, colour::kNormal) << col;
    EXPECT_EQ(s.Get(6, 22).attr, ColourAttr(1, 7));  // the company field, entered again
  }
}

// Typed gas properties the design cannot take are the user's input: the error window says
// so and asks for no report, whichever fault they give.
TEST_F(DesignScenarioTest, TypedGasPropertiesTheDesignCannotTakeAreInputErrors) {
  const struct {
    const char* properties;  // molecular weight, critical temperature and pressure, k
    const char* type;
    const char* name;
    const char* detail;  // the window's rows 8 and 9 (or 9 alone), joined by a blank
  } cases[] = {
      {"{Esc}", "An Error of Type  11", "DIVISION BY ZERO", "molecular weight 0: no gas constant"},
      {"28.96{Down}238.4{Down}547{Down}1{Esc}", "An Error of Type  93", "INPUT OUT OF RANGE",
       "the gas's specific heat ratio k is 1; k must be above 1"},
      {"28.96{Down}238.4{Down}547{Down}.9{Esc}", "An Error of Type  93", "INPUT OUT OF RANGE",
       "the gas's specific heat ratio k is 0.9; k must be above 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.properties);
    con_ = VirtualConsole();
    // Gas data mode 1 (field 6 of the process screen): typed properties.
    RunDesign(std::string("kc{Esc}{Down}{Down}{Down}{Down}{Down}{BS}1{Esc}") + c.properties +
              "{Snap:error}");
    const CellScreen& e = Snap("error");
    EXPECT_TRUE(Has(e, c.type));
    EXPECT_TRUE(Has(e, "Not a program fault: an input value"));
    EXPECT_TRUE(Has(e, "cannot be taken. Please correct it."));
    EXPECT_FALSE(Has(e, "(Press [F4] for address/phone)."));
    EXPECT_TRUE(Has(e, c.name));
    EXPECT_EQ(ErrorDetail(e), c.detail);
    EXPECT_EQ(CaseFiles(), 0);
  }
}

// Names outside ASCII go to the system in UTF-8: a case saved under the typed name üé (code
// page 437 0x81 0x82) is the file üé.VX, listed and loaded as such; so is a UTF-8 name that
// another tool made. A name that is no UTF-8, or has no code page 437 form, is not listed.
TEST_F(DesignScenarioTest, ANameOutsideAsciiIsTheSystemsUtf8Name) {
  RunDesign("kcX{Up}\x81\x82{Esc}{Esc}{Esc}{Enter}{Enter}{Enter}{Snap:menu}");
  EXPECT_TRUE(Has(Snap("menu"), "[ MAIN MENU ]"));
  ASSERT_TRUE(std::filesystem::exists(dir_ / "\xc3\xbc\xc3\xa9.VX"));  // üé.VX
  EXPECT_EQ(CaseFiles(), 1);
  const std::string saved = ReadFile(dir_ / "\xc3\xbc\xc3\xa9.VX");
  EXPECT_EQ(saved.substr(0, 6), "\"\x81\x82\"\r\n");
  std::filesystem::copy_file(dir_ / "\xc3\xbc\xc3\xa9.VX", dir_ / "caf\xc3\xa9.vx");
  for (const char* other : {"\xff.vx", "\x81.VX", "\xe2\x82\xac.vx", "\xe6\x97\xa5.VX"})
    WriteFile(dir_ / other, saved);

  RunDesign("kc{Up}{Snap:list}\x81\x82{Esc}{Snap:process}{Esc}{Esc}{Enter}{Enter}{Enter}");
  const CellScreen& list = Snap("list");
  EXPECT_EQ(Cols(list, 17, 4, 10), "CAF\x82.VX");  // code page 437, as the screens show it
  EXPECT_EQ(Cols(list, 17, 24, 28), "\x81\x82.VX");
  EXPECT_TRUE(Has(list, "CAFé.VX") && Has(list, "üé.VX"));
  EXPECT_EQ(Cols(list, 17, 44, 79), std::string(36, ' '));  // the others left out
  EXPECT_EQ(program_->files.fileListCount, 2);
  EXPECT_TRUE(Has(Snap("process"), "PROCESS INFORMATION"));
  EXPECT_EQ(program_->rec.company, "X");

  // The UTF-8 name of the other tool loads by its listed name, and the error window names a
  // damaged file as the list does.
  RunDesign("kc{Up}CAF\x82.VX{Esc}{Snap:process}{Esc}{Esc}{Enter}{Enter}{Enter}");
  EXPECT_TRUE(Has(Snap("process"), "PROCESS INFORMATION"));
  WriteFile(dir_ / "\xc3\xbc\xc3\xa9.VX", "\"\x81\x82\"\r\n");
  RunDesign("kc{Up}\x81\x82{Esc}{Snap:error}");
  EXPECT_TRUE(Has(Snap("error"), "DAMAGED DATA FILE"));
  EXPECT_TRUE(Has(Snap("error"), "üé.VX: line 2:")) << Row(Snap("error"), 14);
}

TEST_F(DesignScenarioTest, AMissingCaseFileReportsFileNotFoundAndReturnsToTheMenu) {
  RunDesign("kc{Up}nosuch{Esc}{Snap:error}k{Snap:menu}");
  const CellScreen& e = Snap("error");
  EXPECT_NE(e.RowText(6).find("An Error of Type  53"), std::string::npos);
  EXPECT_TRUE(Has(e, "FILE NOT FOUND"));
  EXPECT_TRUE(Has(e, "Please reenter file name."));
  const CellScreen& menu = Snap("menu");
  EXPECT_TRUE(Has(menu, "[ MAIN MENU ]"));
  EXPECT_FALSE(Has(menu, "PROCESS INFORMATION"));
  EXPECT_EQ(BarRow(menu), 7);
  EXPECT_EQ(CaseFiles(), 0);  // the routine did not go on to a save
}

// A case record with values in every part, as a user would have them.
void FillRecord(CaseRecord& r) {
  r.company = "Keep Co";
  r.compressorTitle = "K-1";
  r.inletPressure = 20;
  r.inletTempF = 70;
  r.inletTempR = 529.69;
  r.inletFlow = 5000;
  r.flowUnits = "3";
  r.outletPressure = 80;
  r.gasDataMode = "1";
  r.polytropicEff = 77;
  r.stageChoice = "2";
  r.interstageTempF = 90;
  r.interstageTempR = 549.69;
  r.volPercent[1] = 60;
  r.volPercent[2] = 40;
  r.mixMolWeight = 21.65;
  r.stageCount = 2;
  r.stageHead[1] = 1234;
  r.designSpeed = 6000;
  r.curvePointCount = 1;
  r.designCurve[1][1] = 900;
}

// The file of a sound case with two stages and one curve point, as lines.
std::vector<std::string> SoundCaseLines() {
  CaseRecord r;
  FillRecord(r);
  r.company.clear();
  r.caseFileName = "COMPR";
  r.testCurve[1][1] = 10;
  return CrLfLines(CaseFileBytes(r, 21));
}

TEST_F(DesignScenarioTest, ADamagedCaseFileLeavesTheRecordAsItWas) {
  const std::vector<std::string> sound = SoundCaseLines();
  ASSERT_EQ(sound.size(), 3u + 21 + 3 + 6 + 2 + 2 + 1 + 2);
  struct Case {
    const char* what;
    std::string bytes;
    int line;  // where the fault is reported
  };
  auto with = [&](std::size_t at, const std::string& line) {
    std::vector<std::string> l = sound;
    l[at] = line;
    return JoinCrLf(l);
  };
  const std::string all = JoinCrLf(sound);
  const std::vector<Case> cases = {
      {"empty file", "", 1},
      {"cut after the texts", JoinCrLf({sound.begin(), sound.begin() + 2}), 3},
      {"cut in the percentages", JoinCrLf({sound.begin(), sound.begin() + 12}), 13},
      {"cut in the stages", JoinCrLf({sound.begin(), sound.begin() + 30}), 31},
      {"cut before the last item", all.substr(0, all.rfind(',') + 1), 40},
      {"last line missing", JoinCrLf({sound.begin(), sound.end() - 1}), 40},
      {"31 gases", with(2, "31"), 3},
      {"-1 gases", with(2, "-1"), 3},
      {"6 stages", with(26, "77,\"2\",549.69,6"), 27},
      {"11 curve points", with(37, "11"), 38},
      {"a number that is none", with(5, "1O"), 6},
      {"flow units 4", with(25, "20,529.69,5000,\"4\",80,\"1\""), 26},
      {"stage choice a", with(26, "77,\"a\",549.69,2"), 27},
      {"a negative flow", with(25, "20,529.69,-5000,\"3\",80,\"1\""), 26},
      {"more items than counted", all + "1,2\r\n", 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_ / "COMPR.VX", c.bytes);
    CaseRecord before;
    RunDesign("kc{Up}compr{Esc}{Snap:error}k{Snap:after}", [&before](Program& p) {
      FillRecord(p.rec);
      p.rec.company.clear();
      before = p.rec;
    });
    const CellScreen& e = Snap("error");
    EXPECT_NE(e.RowText(6).find("An Error of Type  90"), std::string::npos);
    EXPECT_TRUE(Has(e, "DAMAGED DATA FILE"));
    EXPECT_TRUE(Has(e, "COMPR.VX: line " + std::to_string(c.line) + ":")) << Row(e, 14);
    EXPECT_NE(Row(Snap("after"), 3).find("█"), std::string::npos);  // restarted: title screen
    // Everything as before but what the project screen itself set.
    before.caseDate = "03-15-1990";
    before.caseFileName = "compr";
    EXPECT_EQ(CaseFileBytes(program_->rec, 21), CaseFileBytes(before, 21));
    EXPECT_EQ(program_->rec.inletTempF, 70);
    EXPECT_EQ(program_->rec.interstageTempF, 90);
  }
}

TEST_F(DesignScenarioTest, ProjectTextsHeadTheResultsAndTheReport) {
  RunDesign(
      "kcNorthfield Gas, Inc.{Enter}J. Smith{Enter}Booster 2{Enter}K-101{Enter}Air"
      "{Esc}{Esc}{Esc}{Enter}{Snap:detail}{F7}k{Enter}{Enter}");
  const CellScreen& d = Snap("detail");
  EXPECT_EQ(Cols(d, 6, 3, 29), "Comp:  Northfield Gas, Inc.");
  EXPECT_EQ(Cols(d, 7, 3, 17), "Engr:  J. Smith");
  EXPECT_EQ(Cols(d, 8, 3, 18), "Proj:  Booster 2");
  EXPECT_EQ(Cols(d, 6, 43, 54), "Cmpr:  K-101");
  EXPECT_EQ(Cols(d, 7, 43, 52), "Gas :  Air");
  EXPECT_EQ(Cols(d, 8, 43, 59), "Date:  03-15-1990");

  const std::vector<std::string> report = CrLfLines(ReadFile(dir_ / "REPORT01.TXT"));
  auto has = [&](std::initializer_list<std::pair<int, std::string>> parts) {
    const std::string line = PrintedLine(parts);
    EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
  };
  has({{10, "| COMP:  Northfield Gas, Inc."}, {45, "CMPR:  K-101"}, {79, "|"}});
  has({{10, "| ENGR:  J. Smith"}, {45, " GAS:  Air"}, {79, "|"}});
  has({{10, "| PROJ:  Booster 2"}, {45, "DATE:     03-15-1990"}, {79, "|"}});
  // The design body with the values of the case: stages at columns 35 and 47.
  has({{10, "|  Stage:"}, {40, " 1 "}, {52, " 2 "}, {79, "|"}});
  has({{10, "|  Inlet Press [psia]:"}, {35, "    14.7"}, {47, "    38.3"}, {79, "|"}});
  has({{10, "|  Inlet Temp [F]:"}, {35, "    60.0"}, {47, "    60.0"}, {79, "|"}});
  has({{10, "|  Inlet Z:"}, {35, "  0.9994"}, {47, "  0.9985"}, {79, "|"}});
  has({{10, "|  Inlet Flow [ACFM]:"}, {35, " 10000.0"}, {47, "  3829.3"}, {79, "|"}});
  has({{10, "|  Outlet Temp [F]:"}, {35, "   301.5"}, {47, "   292.9"}, {79, "|"}});
  has({{10, "|  Polytropic Head [ft]:"}, {35, " 33368.0"}, {47, " 32166.2"}, {79, "|"}});
  has({{10, "|  Gas Horsepower:"}, {35, "  1043.1"}, {47, "  1005.6"}, {79, "|"}});
  has({{10, "|    AIR, AIR"}, {45, "100.00"}, {79, "|"}});
  has({{10, "|    Critical Temperature [F]:"}, {50, "-221.27"}, {79, "|"}});
  has({{10, "|  Std. Volumetric Flow [SCFM]:"}, {45, " 10004.8"}, {79, "|"}});
  has({{10, "|  Weight Flow Rate [lb/min]:"}, {45, "   763.4"}, {79, "|"}});
  has({{10, "|  Number of Stages:"}, {50, " 2 "}, {79, "|"}});
  has({{10, "|  Total Polytropic Head [ft]:"}, {45, " 65534.1"}, {79, "|"}});
  has({{10, "|  Total Gas Horsepower:"}, {45, "  2048.7"}, {79, "|"}});
}

TEST_F(DesignScenarioTest, AFifthStageHasADetailPageOfItsOwn) {
  // 14.69 to 2000 psia needs five stages to stay below 840 R.
  RunDesign(
      "kc{Esc}{Down}{Down}{Down}{Down}2000{Esc}{Esc}{Enter}{Snap:page1}{Enter}{Snap:page2}"
      "{Enter}{Snap:summary}{Enter}");
  const CellScreen& p1 = Snap("page1");
  EXPECT_EQ(Cols(p1, 11, 74, 76), " 4 ");
  EXPECT_EQ(p1.Get(11, 80).ch, 186);  // the frame is whole
  const CellScreen& p2 = Snap("page2");
  EXPECT_NE(Row(p2, 10).find(" RESULTS, Detail Report "), std::string::npos);
  EXPECT_EQ(Cols(p2, 11, 4, 8), "Stage");
  EXPECT_EQ(Cols(p2, 11, 38, 40), " 5 ");
  EXPECT_EQ(Cols(p2, 16, 33, 40), "  2000.0");  // the last discharge pressure
  EXPECT_EQ(Cols(p2, 16, 41, 79), std::string(39, ' '));
  EXPECT_EQ(Cols(Snap("summary"), 14, 54, 56), " 5 ");
  const std::vector<std::string> file = CrLfLines(ReadFile(dir_ / "COMPR.VX"));
  EXPECT_EQ(file[26], "74,\"A\",519.69,5");
  EXPECT_EQ(file.size(), 38u + 3 * 3);
}

TEST_F(DesignScenarioTest, ExitNotConfirmedOnAResultPageLeavesNoPrintKey) {
  RunDesign("kc{Esc}{Esc}{Esc}{Enter}{F10}n{Enter}{Snap:title}k{Snap:menu}");
  EXPECT_TRUE(Has(Snap("title"), "Press Any Key to Continue"));
  EXPECT_EQ(Snap("menu").RowText(25).substr(48, 8), "7       ");
  EXPECT_EQ(CaseFiles(), 0);
}

TEST_F(DesignScenarioTest, APrinterFaultOnAResultPageLeavesNoPrintKey) {
  Run("kc{Esc}{Esc}{Esc}{Enter}{F7}p{Snap:error}k{Snap:title}k{Snap:menu}", [](Program& p) {
    p.host = std::make_unique<DatedHost>();
    p.printer = std::make_unique<CommandPrinter>("exit 3");
  });
  EXPECT_NE(Snap("error").RowText(6).find("An Error of Type  57"), std::string::npos);
  EXPECT_EQ(Snap("menu").RowText(25).substr(48, 8), "7       ");
}

TEST_F(DesignScenarioTest, AStoredTemperatureOfZeroIsNotEnteredAndGetsItsDefault) {
  std::vector<std::string> lines = SoundCaseLines();
  lines[25] = "20,0,5000,\"3\",80,\"2\"";  // inlet 0 R, as a case saved before any design
  lines[26] = "77,\"2\",0,2";
  WriteFile(dir_ / "COMPR.VX", JoinCrLf(lines));
  RunDesign("kc{Up}COMPR{Esc}{Snap:process}{Esc}{Esc}{Enter}{Snap:detail}{Enter}{Enter}");
  EXPECT_EQ(Cols(Snap("process"), 9, 34, 42), "     0.00");
  EXPECT_EQ(program_->rec.inletTempR, 519.69);
  EXPECT_EQ(program_->rec.interstageTempR, 519.69);
  EXPECT_EQ(Cols(Snap("detail"), 13, 33, 40), "    60.0");
}

TEST_F(DesignScenarioTest, ACopyIsSavedUnderItsOwnName) {
  RunDesign(kEscEverywhere);
  const std::string compr = ReadFile(dir_ / "COMPR.VX");
  std::filesystem::copy_file(dir_ / "COMPR.VX", dir_ / "PUMP2.VX");
  RunDesign("kc{Up}PUMP2{Esc}{Esc}{Esc}{Enter}{Enter}{Enter}");
  EXPECT_EQ(ReadFile(dir_ / "COMPR.VX"), compr);
  EXPECT_EQ(ReadFile(dir_ / "PUMP2.VX").substr(0, 9), "\"PUMP2\"\r\n");
}

TEST_F(DesignScenarioTest, ACaseSavedWithOtherGasesIsTakenWithAWarning) {
  std::vector<std::string> lines = SoundCaseLines();
  // Saved while the database held 22 gases: one more percentage line.
  lines[2] = "22";
  lines[3] = "50";
  lines[4] = "0";
  lines.insert(lines.begin() + 24, "50");
  WriteFile(dir_ / "COMPR.VX", JoinCrLf(lines));
  RunDesign("kc{Up}compr{Esc}{Snap:warning}{Enter}{Snap:process}");
  const CellScreen& w = Snap("warning");
  EXPECT_TRUE(Has(w, "This case was saved with 22 gases;"));
  EXPECT_TRUE(Has(w, "VELOX4.DTA now holds 21."));
  EXPECT_TRUE(Has(Snap("process"), " PROCESS INFORMATION "));
  EXPECT_EQ(program_->gas.gasCount, 21);
  EXPECT_EQ(program_->rec.volPercent[1], 50);
  EXPECT_EQ(program_->rec.volPercent[22], 0);
}

TEST_F(DesignScenarioTest, ANameTheFolderCannotHoldIsRefusedBeforeAnythingIsOpened) {
  std::filesystem::create_directory(dir_ / "a");
  WriteFile(dir_ / "a" / "B.VX", "x");
  RunDesign("kc{Up}a/b{Esc}{Snap:load}");  // a load
  EXPECT_NE(Snap("load").RowText(6).find("An Error of Type  52"), std::string::npos);
  RunDesign("kcX{Up}..{Esc}{Esc}{Esc}{Enter}{Enter}{Enter}{Snap:save}");  // a save
  EXPECT_NE(Snap("save").RowText(6).find("An Error of Type  52"), std::string::npos);
  EXPECT_EQ(CaseFiles(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "...VX"));
}

// The save at the end of the routine refuses, in the error window, a name that leads to the
// gas database and a name with two extensions; nothing is written.
TEST_F(DesignScenarioTest, ASaveOverTheGasDatabaseOrUnderTwoExtensionsIsRefused) {
  const std::string database = ReadFile(dir_ / "VELOX4.DTA");
  std::filesystem::create_symlink("VELOX4.DTA", dir_ / "L.VX");
  WriteFile(dir_ / "B.VX", "the case B");
  struct Case {
    const char* name;
    const char* error;
    const char* shown;
    const char* detail;
  } cases[] = {
      {"L", "An Error of Type  70", "PERMISSION DENIED", "Cannot write L.VX: it is the gas"},
      {"B.VX.VX", "An Error of Type  52", "BAD FILE NAME", "\"B.VX.VX\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunDesign(std::string("kcX{Up}") + c.name + "{Esc}{Esc}{Esc}{Enter}{Enter}{Enter}{Snap:save}");
    EXPECT_NE(Snap("save").RowText(6).find(c.error), std::string::npos);
    EXPECT_TRUE(Has(Snap("save"), c.shown));
    EXPECT_TRUE(Has(Snap("save"), c.detail));
  }
  EXPECT_EQ(ReadFile(dir_ / "VELOX4.DTA"), database);
  EXPECT_EQ(ReadFile(dir_ / "B.VX"), "the case B");
}

TEST_F(DesignScenarioTest, AFailedSaveShowsTheErrorAndKeepsThePreviousFileWhole) {
  WriteFile(dir_ / "COMPR.VX", "the previous case");
  {
    FileSizeLimit full(200);
    RunDesign("kcX{Esc}{Esc}{Esc}{Enter}{Enter}{Enter}{Snap:error}");
  }
  EXPECT_NE(Snap("error").RowText(6).find("An Error of Type  61"), std::string::npos);
  EXPECT_TRUE(Has(Snap("error"), "DISK FULL"));
  EXPECT_EQ(ReadFile(dir_ / "COMPR.VX"), "the previous case");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // VELOX4.DTA and COMPR.VX: no temporary file left
}

// The list of case files on the project screen, from the real folder.
class FileListScenarioTest : public DesignScenarioTest {
 protected:
  void Touch(const std::string& name) { WriteFile(dir_ / name, "x"); }
  // The names of the list window, row by row from row 17.
  std::vector<std::string> Listed(const CellScreen& s) {
    std::vector<std::string> names;
    for (int r = 17; r <= 23; ++r)
      for (int c : {4, 24, 44, 64}) {
        std::string cell = Cols(s, r, c, c + 11);
        cell.erase(cell.find_last_not_of(' ') + 1);
        if (!cell.empty()) names.push_back(cell);
      }
    return names;
  }
};

TEST_F(FileListScenarioTest, NoCaseFilesLeaveTheListEmpty) {
  Touch("notes.txt");
  RunDesign("kc{Snap:company}{Up}{Snap:list}");
  EXPECT_FALSE(Has(Snap("company"), " Available Data Files "));
  const CellScreen& list = Snap("list");
  EXPECT_TRUE(Has(list, " Available Data Files "));
  EXPECT_TRUE(Listed(list).empty());
  EXPECT_FALSE(Has(list, "Invalid"));
}

TEST_F(FileListScenarioTest, FiveFilesAreListedInUpperCaseAndSortedLongNamesLeftOut) {
  for (const char* n : {"pump2.vx", "COMPR.VX", "Mixed.Vx", "a.vx", "b1.VX", "longername.vx",
                        "two.dots.vx", "c.vxx", "compr"})
    Touch(n);
  std::filesystem::create_directory(dir_ / "dir.vx");
  RunDesign("kc{Up}{Snap:list}");
  EXPECT_EQ(Listed(Snap("list")),
            (std::vector<std::string>{"A.VX", "B1.VX", "COMPR.VX", "MIXED.VX", "PUMP2.VX"}));
  EXPECT_EQ(Cols(Snap("list"), 17, 4, 7), "A.VX");
  EXPECT_EQ(Cols(Snap("list"), 17, 64, 71), "MIXED.VX");
  EXPECT_EQ(Cols(Snap("list"), 18, 4, 11), "PUMP2.VX");
}

TEST_F(FileListScenarioTest, FortyFilesShowTwentyThree) {
  for (int i = 0; i < 40; ++i) Touch("case" + std::to_string(10 + i) + ".vx");
  RunDesign("kc{Up}{Snap:list}");
  const std::vector<std::string> names = Listed(Snap("list"));
  ASSERT_EQ(names.size(), 23u);
  EXPECT_EQ(names.front(), "CASE10.VX");
  EXPECT_EQ(names.back(), "CASE32.VX");
  EXPECT_EQ(program_->files.fileListCount, 23);
}

TEST_F(FileListScenarioTest, AKeyTypedWhileTheListIsMadeEndsItAndIsLost) {
  for (const char* n : {"a.vx", "b.vx", "c.vx"}) Touch(n);
  RunDesign("kc{Ahead}z{Snap:company}{Up}{Snap:list}");
  EXPECT_TRUE(Listed(Snap("list")).empty());
  EXPECT_EQ(Cols(Snap("company"), 6, 22, 22), " ");  // the z did not reach the field
}

}  // namespace
}  // namespace velox::testing
